#include "formats/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel::formats {
namespace {

TEST(Utf8Test, DecodesWellFormedCharactersAndRefusesTheRest) {
  struct Case {
    std::string bytes;
    std::optional<std::uint32_t> code;  // empty: not well formed
    std::size_t length = 0;
  };
  const Case cases[] = {
      {"", std::nullopt},
      {"A", 0x41, 1},
      {std::string("\0", 1), 0x00, 1},
      {"\x7f", 0x7F, 1},
      {"\xc2\x80", 0x80, 2},  // the smallest two-byte character
      {"\xc3\xa9tc", 0xE9, 2},
      {"\xdf\xbf", 0x7FF, 2},
      {"\xe0\xa0\x80", 0x800, 3},
      {"\xe2\x82\xac", 0x20AC, 3},
      {"\xed\x9f\xbf", 0xD7FF, 3},  // just below the surrogates
      {"\xef\xbf\xbd", 0xFFFD, 3},
      {"\xf0\x90\x80\x80", 0x10000, 4},
      {"\xf0\x9f\x98\x80", 0x1F600, 4},
      {"\xf4\x8f\xbf\xbf", 0x10FFFF, 4},
      // Not well formed.
      {"\x80", std::nullopt},  // a lone continuation byte
      {"\xbf", std::nullopt},
      {"\xc0\xaf", std::nullopt},          // overlong "/"
      {"\xc1\xbf", std::nullopt},          // overlong
      {"\xe0\x9f\xbf", std::nullopt},      // overlong three-byte
      {"\xf0\x8f\xbf\xbf", std::nullopt},  // overlong four-byte
      {"\xed\xa0\x80", std::nullopt},      // a surrogate
      {"\xed\xbf\xbf", std::nullopt},
      {"\xf4\x90\x80\x80", std::nullopt},  // above U+10FFFF
      {"\xf5\x80\x80\x80", std::nullopt},
      {"\xff", std::nullopt},
      {"\xe2\x82", std::nullopt},      // cut short
      {"\xe2\x28\xa1", std::nullopt},  // a second byte that continues nothing
      {"\xf0\x9f\x98", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<Utf8Character> decoded = DecodeUtf8(c.bytes);
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    ASSERT_EQ(decoded.has_value(), c.code.has_value());
    if (!decoded) continue;
    EXPECT_EQ(decoded->code, *c.code);
    EXPECT_EQ(decoded->length, c.length);
  }
}

}  // namespace
}  // namespace quorvel::formats
