#include "io/printable_text.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel {
namespace {

TEST(PrintableTextTest, EscapesEveryByteATerminalActsOn) {
  const struct {
    const char* name;
    std::string text;
    std::string shown;
  } cases[] = {
      {"plain", "cars.csv", "cars.csv"},
      {"line feed and tab", "a\nb\tc", "a\\nb\\tc"},
      {"carriage return", "a\rb", "a\\x0Db"},
      {"NUL", std::string("a\0b", 3), "a\\x00b"},
      {"a title-setting sequence", "\x1B]0;owned\x07", "\\x1B]0;owned\\x07"},
      {"DEL", "a\x7F", "a\\x7F"},
      {"C1: NEL and CSI", "a\xC2\x85z\xC2\x9B", "a\\xC2\\x85z\\xC2\\x9B"},
      {"the last C1 and the first letter after it", "\xC2\x9F\xC2\xA0",
       "\\xC2\\x9F\xC2\xA0"},
      {"letters beyond ASCII stay", "caf\xC3\xA9 \xE2\x80\x93",
       "caf\xC3\xA9 \xE2\x80\x93"},
      {"a lead byte at the very end", "a\xC2", "a\xC2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PrintableText(c.text, 100), c.shown) << c.name;
  }
}

TEST(PrintableTextTest, LongTextGivesWayInItsMiddle) {
  const std::string head(600, 'h');
  const std::string tail(600, 't');
  EXPECT_EQ(PrintableText(head + tail, 1024),
            head.substr(0, 510) + "..." + tail.substr(0, 510));
  EXPECT_EQ(PrintableText("abcdefgh", 8), "abcdefgh");
  EXPECT_EQ(PrintableText("abcdefghi", 8), "ab...hi");
  // The length counts the escapes, which are cut like any text.
  EXPECT_EQ(PrintableText(std::string(20, '\x01'), 10), "\\x0...x01");
}

// A cut never splits a character: a stray continuation byte after the mark
// could be a C1 control to a terminal that reads single bytes.
TEST(PrintableTextTest, CutsBetweenCharacters) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "\xC4\x85";  // U+0105, 2 bytes
  for (const std::size_t longest : {9u, 10u, 11u, 12u, 51u}) {
    const std::string shown = PrintableText(text, longest);
    EXPECT_LE(shown.size(), longest);
    const std::size_t mark = shown.find("...");
    ASSERT_NE(mark, std::string::npos);
    EXPECT_EQ(mark % 2, 0u) << longest;
    EXPECT_EQ((shown.size() - mark - 3) % 2, 0u) << longest;
    EXPECT_EQ(shown.substr(mark + 3, 2), "\xC4\x85") << longest;
  }
}

}  // namespace
}  // namespace quorvel
