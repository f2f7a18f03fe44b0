#include "io/printable_text.h"

namespace quorvel {
namespace {

constexpr std::string_view kCutMark = "...";

void AppendHexEscape(std::string& out, char c) {
  constexpr char kHex[] = "0123456789ABCDEF";
  const auto byte = static_cast<unsigned char>(c);
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0xF];
}

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

// The second byte of a C1 control's UTF-8 form (the first is 0xC2).
bool IsC1SecondByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x80 && byte <= 0x9F;
}

std::string Escaped(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      AppendHexEscape(shown, c);
    } else if (byte == 0xC2 && i + 1 < text.size() &&
               IsC1SecondByte(text[i + 1])) {
      AppendHexEscape(shown, c);
      AppendHexEscape(shown, text[++i]);
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace

std::string PrintableText(std::string_view text, std::size_t longest) {
  std::string shown = Escaped(text);
  if (shown.size() <= longest) return shown;
  // As much of the start as of the end; a cut inside a character would
  // leave stray bytes of it, so each cut moves out to a character's edge.
  std::size_t headEnd = (longest - kCutMark.size()) / 2;
  std::size_t tailStart = shown.size() - headEnd;
  while (headEnd > 0 && IsContinuationByte(shown[headEnd])) --headEnd;
  while (tailStart < shown.size() && IsContinuationByte(shown[tailStart])) {
    ++tailStart;
  }
  std::string cut = shown.substr(0, headEnd);
  cut += kCutMark;
  cut.append(shown, tailStart);
  return cut;
}

}  // namespace quorvel
