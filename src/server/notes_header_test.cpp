#include "server/notes_header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel::server {
namespace {

// What the page does with the header: %HH back to bytes.
std::string Decoded(std::string_view value) {
  std::string text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '%') {
      text += static_cast<char>(
          std::stoi(std::string(value.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      text += value[i];
    }
  }
  return text;
}

TEST(NotesHeaderTest, FewNotesAreWrittenWholeALineEach) {
  const std::vector<std::string> notes = {
      "1 of 2 rows rejected", "copied: a,b 100%", "\xC3\xA9t\xC3\xA9"};
  EXPECT_EQ(NotesHeader(notes),
            "1 of 2 rows rejected%0Acopied: a,b 100%25%0A%C3%A9t%C3%A9");
  EXPECT_EQ(NotesHeader({}), "");
}

// 1 023 notes of 300 bytes once made a 265 KB header line: the header
// keeps the first notes that fit and counts the rest.
TEST(NotesHeaderTest, ManyNotesKeepTheFirstAndCountTheRest) {
  const struct {
    std::size_t count;
    std::size_t length;
    std::size_t shown;  // whole notes kept
  } cases[] = {
      {13, 300, 13},  // 13 x 300 + 12 x 3 = 3 936 bytes: within the room
      {14, 300, 13},  // the 14th would pass it
      {1023, 300, 13},
      {2, 4096, 0},  // a first note too long alone is cut
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " x " + std::to_string(c.length));
    std::vector<std::string> notes;
    for (std::size_t i = 0; i < c.count; ++i) {
      notes.push_back(std::string(c.length - 4, 'n') +
                      std::to_string(1000 + i));
    }
    const std::string header = NotesHeader(notes);
    EXPECT_LE(header.size(), kMaxNotesHeaderBytes);
    const std::string text = Decoded(header);
    std::vector<std::string> lines;
    for (std::size_t start = 0;;) {
      const std::size_t end = text.find('\n', start);
      lines.push_back(text.substr(start, end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    const std::size_t kept = c.shown == 0 ? 1 : c.shown;
    for (std::size_t i = 0; i < c.shown; ++i) EXPECT_EQ(lines[i], notes[i]);
    if (c.shown == 0) {
      EXPECT_TRUE(lines[0].ends_with("..."));
      EXPECT_TRUE(
          notes[0].starts_with(lines[0].substr(0, lines[0].size() - 3)));
    }
    const std::size_t left = c.count - kept;
    if (left == 0) {
      EXPECT_EQ(lines.size(), kept);
    } else {
      ASSERT_EQ(lines.size(), kept + 1);
      std::string count = "(";
      count += std::to_string(left);
      count += left == 1 ? " more note)" : " more notes)";
      EXPECT_EQ(lines.back(), count);
    }
  }
}

// A cut note ends between characters, so that decodeURIComponent still
// reads it: no escaped lead byte without its continuation bytes.
TEST(NotesHeaderTest, ACutNoteEndsBetweenCharacters) {
  std::string note;
  while (note.size() < 6000) note += "\xE2\x82\xAC";  // the euro sign
  const std::string header = NotesHeader(std::vector<std::string>{note});
  EXPECT_LE(header.size(), kMaxNotesHeaderBytes);
  ASSERT_TRUE(header.ends_with("..."));
  const std::string kept = Decoded(header.substr(0, header.size() - 3));
  EXPECT_EQ(kept.size() % 3, 0u);
  EXPECT_TRUE(note.starts_with(kept));
  // Nine escaped bytes a character: about 450 of them fill the header.
  EXPECT_GT(kept.size(), 1300u);
  EXPECT_LT(kept.size(), kMaxNotesHeaderBytes / 3);
}

}  // namespace
}  // namespace quorvel::server
