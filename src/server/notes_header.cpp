#include "server/notes_header.h"

namespace quorvel::server {
namespace {

constexpr std::string_view kLineBreak = "%0A";
constexpr std::string_view kCut = "...";
// Room kept for the line that counts the notes left out:
// "%0A(" + up to 20 digits + " more notes)".
constexpr std::size_t kCountRoom = 40;

bool Escaped(unsigned char byte) {
  return byte < 0x20 || byte > 0x7E || byte == '%';
}

// The most bytes of `note` whose escaped text fits in `room`, ending
// between UTF-8 characters so that the cut text still decodes.
std::size_t FittingPrefix(std::string_view note, std::size_t room) {
  std::size_t used = 0;
  std::size_t end = 0;
  while (end < note.size()) {
    const std::size_t width =
        Escaped(static_cast<unsigned char>(note[end])) ? 3 : 1;
    if (used + width > room) break;
    used += width;
    ++end;
  }
  while (end > 0 && end < note.size() &&
         (static_cast<unsigned char>(note[end]) & 0xC0) == 0x80) {
    --end;
  }
  return end;
}

}  // namespace

std::string HeaderSafe(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string safe;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (Escaped(byte)) {
      safe += '%';
      safe += kHex[byte >> 4];
      safe += kHex[byte & 0xF];
    } else {
      safe += c;
    }
  }
  return safe;
}

std::string NotesHeader(std::span<const std::string> notes) {
  constexpr std::size_t kRoom = kMaxNotesHeaderBytes - kCountRoom;
  std::string header;
  std::size_t shown = 0;
  for (const std::string& note : notes) {
    const std::string line = HeaderSafe(note);
    const std::size_t needed =
        line.size() + (shown > 0 ? kLineBreak.size() : 0);
    if (header.size() + needed > kRoom) {
      if (shown == 0) {
        header = HeaderSafe(std::string_view(note).substr(
            0, FittingPrefix(note, kRoom - kCut.size())));
        header += kCut;
        shown = 1;
      }
      break;
    }
    if (shown > 0) header += kLineBreak;
    header += line;
    ++shown;
  }
  if (const std::size_t left = notes.size() - shown; left > 0) {
    header += kLineBreak;
    header += '(';
    header += std::to_string(left);
    header += left == 1 ? " more note)" : " more notes)";
  }
  return header;
}

}  // namespace quorvel::server
