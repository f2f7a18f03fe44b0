/*
 * Checks AppendJsonString byte for byte against expected escapes and by a round trip through
 * nlohmann::json's parser, and checks JsonObject's member order, commas, nesting and brace-less
 * mode.
 */
#include "formats/json_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace quorvel::formats {
namespace {

std::string Quoted(std::string_view text) {
  std::string out;
  AppendJsonString(out, text);
  return out;
}

TEST(JsonStringTest, EscapesWhatJsonCannotHoldRaw) {
  struct Case {
    std::string given;
    std::string written;
  };
  // Each written form includes the surrounding quotes; the NUL case builds its string with an
  // explicit length so the embedded zero byte is kept.
  const Case cases[] = {
      {"plain", "\"plain\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"back\\slash", "\"back\\\\slash\""},
      {"a\nb\rc\td", "\"a\\nb\\rc\\td\""},
      {std::string("nul\0x", 5), "\"nul\\u0000x\""},
      {"\x1f", "\"\\u001f\""},
      {"\x7f", "\"\x7f\""},  // DEL may stand raw
      {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
      {"caf\xe9", "\"caf\xef\xbf\xbd\""},
      // Plain runs between the characters that are not written as they are.
      {"a\"b\xc3\xa9"
       "c\xff"
       "d\x01"
       "e\\",
       "\"a\\\"b\xc3\xa9"
       "c\xef\xbf\xbd"
       "d\\u0001e\\\\\""},
  };
  for (const Case& c : cases) EXPECT_EQ(Quoted(c.given), c.written) << c.given;
}

// Every control character, each alone, gives a string a strict parser
// reads back as the same character.
TEST(JsonStringTest, EveryControlCharacterReadsBack) {
  for (int code = 0; code < 0x20; ++code) {
    const std::string given(1, static_cast<char>(code));
    const std::string written = Quoted(given);
    // No raw control byte may remain in the output, whatever escape was chosen.
    for (const char c : written) {
      EXPECT_GE(static_cast<unsigned char>(c), 0x20) << code;
    }
    EXPECT_EQ(nlohmann::json::parse(written).get<std::string>(), given) << code;
  }
}

TEST(JsonObjectTest, WritesMembersInOrderAndNests) {
  std::string out;
  JsonObject object(out);
  object.String("name", "a");
  object.Number("x", 0.29f);
  object.Integer("n", -3);
  object.Null("none");
  object.OpenNested("inner");
  object.Number("y", 3400.0f);
  object.Null("z");
  object.CloseNested();
  object.String("after", "b");
  object.Close();
  // Floats appear as the shortest text that reads back, 0.29f as 0.29 and 3400.0f as 3400, with
  // commas between members of both the outer and the nested object.
  EXPECT_EQ(out,
            "{\"name\":\"a\",\"x\":0.29,\"n\":-3,\"none\":null,"
            "\"inner\":{\"y\":3400,\"z\":null},\"after\":\"b\"}");
}

TEST(JsonObjectTest, WithoutBracesWritesTheMembersAlone) {
  std::string out;
  JsonObject object(out, JsonObject::Braces::kWithout);
  object.Integer("a", 1);
  object.Integer("b", 2);
  // Without braces Close appends nothing.
  object.Close();
  EXPECT_EQ(out, "\"a\":1,\"b\":2");
}

}  // namespace
}  // namespace quorvel::formats
