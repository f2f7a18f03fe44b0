/*
 * Tests the readers of request members. Describe flattens a member list into one string so that
 * each case compares in a single equality. Table-driven cases cover accepted JSON bodies, refused
 * ones, query strings, and the member caps at and just past their limits. Refusals go through the
 * Read wrappers so that each case can also check tooLarge, which separates a 413 from a 400.
 */
#include "server/request_members.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace quorvel::server {
namespace {

using Kind = Member::Kind;

// Each member becomes key=[text] or key=true/false/null, followed by ';', so an empty list gives
// "" and an empty text gives "key=[]". The number flag is not shown, so 300 and "300" describe
// alike.
std::string Describe(const std::vector<Member>& members) {
  std::string text;
  for (const Member& member : members) {
    text += member.key + "=";
    switch (member.kind) {
      case Kind::kText:
        text += "[" + member.text + "]";
        break;
      case Kind::kTrue:
        text += "true";
        break;
      case Kind::kFalse:
        text += "false";
        break;
      case Kind::kNull:
        text += "null";
        break;
    }
    text += ";";
  }
  return text;
}

TEST(ParseJsonMembers, KeepsNumbersAsWrittenAndDecodesStrings) {
  struct Case {
    std::string body;
    std::string members;
  };
  const Case cases[] = {
      {"{}", ""},
      {" { } ", ""},
      {R"({"horsepower":300,"weight":"3000"})",
       "horsepower=[300];weight=[3000];"},
      // The text a number is written with is what the command line reads.
      {R"({"a":0.29,"b":-3.4e3,"c":1E+2,"d":0.30000000000000004})",
       "a=[0.29];b=[-3.4e3];c=[1E+2];d=[0.30000000000000004];"},
      {R"({"formulas":true,"exact":false,"y":null})",
       "formulas=true;exact=false;y=null;"},
      {"{\n\t\"name\" : \"a\\\"b\\\\c\\/d\\n\"\r\n}", "name=[a\"b\\c/d\n];"},
      {R"({"name":"\u00e9\ud83d\ude97"})", "name=[\xC3\xA9\xF0\x9F\x9A\x97];"},
  };
  for (const Case& c : cases) {
    const auto members = ParseJsonMembers(c.body);
    // ASSERT stops the whole test at the first case that fails to parse, printing the body and the
    // parser's message.
    ASSERT_TRUE(members.has_value()) << c.body << ": " << members.error();
    EXPECT_EQ(Describe(*members), c.members) << c.body;
  }
}

// An empty array gives no member at all, so "a" is missing from the result, while each of target's
// two values gives its own member, in the order written.
TEST(ParseJsonMembers, AnArrayRepeatsItsMember) {
  const auto members = ParseJsonMembers(
      R"({"target":["quarter_mile_speed_mph=108",12.9e0],"a":[],"b":1})");
  ASSERT_TRUE(members.has_value()) << members.error();
  EXPECT_EQ(Describe(*members),
            "target=[quarter_mile_speed_mph=108];target=[12.9e0];b=[1];");
}

TEST(ParseJsonMembers, RefusesWhatIsNoFlatObject) {
  struct Case {
    std::string body;
    std::string error;  // the whole message, or its start for the
                        // library's own words on bad JSON
  };
  const Case cases[] = {
      {"[]", "bad JSON the request body is not a JSON object"},
      {"3", "bad JSON the request body is not a JSON object"},
      {R"({"a":1,"a":2})",
       "bad JSON member 'a' is given twice (a list is written as an array)"},
      {R"({"a":[],"a":1})",
       "bad JSON member 'a' is given twice (a list is written as an array)"},
      {R"({"a":{"b":1}})",
       "bad JSON member 'a' holds an object or an array of arrays; values "
       "are strings, numbers, true, false, null or an array of them"},
      {R"({"a":[[1]]})",
       "bad JSON member 'a' holds an object or an array of arrays; values "
       "are strings, numbers, true, false, null or an array of them"},
      {"", "bad JSON at byte 1: "},
      {R"({"a":1} x)", "bad JSON at byte 9: "},
      {R"({"a":1,})", "bad JSON at byte 8: "},
      {R"({"a" 1})", "bad JSON at byte 6: "},
      {R"({"a":.5})", "bad JSON at byte 6: "},
      {R"({"a":tru})", "bad JSON at byte "},
      {R"({"a":"x)", "bad JSON at byte "},
      {"{\"a\":\"\x01\"}", "bad JSON at byte "},
      {R"({"a":"\q"})", "bad JSON at byte "},
      {R"({"a":"\udc00"})", "bad JSON at byte "},
      {"{\"a\":\"\xff\"}", "bad JSON at byte "},
      // A NUL would cut the key where a C string ends.
      {R"({"a\u0000b":1})", "bad JSON member 'a\\x00b' holds a NUL byte"},
      // A raw NUL is never JSON, though nlohmann/json takes it for the
      // end of its input; after the object it is bytes after the value.
      {std::string("{\"horsepower\":300}\0", 19), "bad JSON at byte 19: "},
      {std::string("{\"a\":1} \0{\"b\":2}", 16), "bad JSON at byte 9: "},
      {std::string("{\"a\":\"x\0\"}", 10), "bad JSON at byte "},
  };
  // ReadJsonMembers is used rather than ParseJsonMembers because only MembersError carries
  // tooLarge. Every case here is malformed, never too large.
  for (const Case& c : cases) {
    const auto members = ReadJsonMembers(c.body);
    ASSERT_FALSE(members.has_value()) << c.body;
    EXPECT_FALSE(members.error().tooLarge) << c.body;
    // A prefix match, because after "at byte N: " the words come from the JSON library; the cases
    // with no byte number leave even the position unchecked.
    EXPECT_TRUE(members.error().message.starts_with(c.error))
        << c.body << ": " << members.error().message;
  }
}

TEST(ParseQueryMembers, DecodesNamesAndValues) {
  const auto members =
      ParseQueryMembers("format=json&formulas&&name=a%2Cb+c&empty=");
  ASSERT_TRUE(members.has_value());
  EXPECT_EQ(Describe(*members),
            "format=[json];formulas=true;name=[a,b c];empty=[];");
  // An empty query parses to no members; the result is dereferenced without a check, so a failure
  // here would not be reported cleanly.
  EXPECT_EQ(Describe(*ParseQueryMembers("")), "");
}

TEST(ParseQueryMembers, RefusesBadEscapesAndRepeats) {
  const struct {
    std::string query;
    std::string error;
  } cases[] = {
      {"a=%4", "bad percent escape in the query '%4'"},
      {"a=%zz", "bad percent escape in the query '%zz'"},
      {"format=csv&format=json", "query parameter 'format' is given twice"},
      // A NUL in a name would cut it: "?%00&name=secret" must not be read
      // as a name "" and an operand.
      {"%00&name=secret", "query parameter '\\x00' holds a NUL byte"},
      {"na%00me=x", "query parameter 'na\\x00me' holds a NUL byte"},
  };
  for (const auto& c : cases) {
    const auto members = ReadQueryMembers(c.query);
    ASSERT_FALSE(members.has_value()) << c.query;
    EXPECT_FALSE(members.error().tooLarge) << c.query;
    // Unlike the JSON cases, the whole message is compared, since query errors have no library
    // text. A NUL is shown as \x00.
    EXPECT_EQ(members.error().message, c.error);
  }
  // A NUL in a value is the value's, for its reader to refuse.
  EXPECT_TRUE(ParseQueryMembers("name=a%00b").has_value());
}

// The caps hold at their limits exactly, for a JSON body and a query, and
// past them refuse as too large, naming the member that went past, before
// any member is read as an option.
TEST(RequestMembersCaps, RefuseMoreMembersOrMarksThanStated) {
  // Builds {"target":[1,1,...]} with `count` values. Each array value counts as a member, so 1000
  // values pass and 1001 are refused, naming "target".
  const auto json = [](std::size_t count) {
    std::string body = R"({"target":[)";
    for (std::size_t i = 0; i < count; ++i) body += i ? ",1" : "1";
    return body + "]}";
  };
  // Builds "n0&n1&..." with `count` bare names. With 1001 names the last is n1000, the member that
  // goes past the cap and the one the error names.
  const auto query = [](std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
      text += (i ? "&n" : "n") + std::to_string(i);
    }
    return text;
  };
  // Lists `count` marks joined by commas. For example, 100 marks have 99 commas, exactly at
  // kMaxRequestMarks, and 101 marks are refused.
  const auto marks = [](std::size_t count) {
    std::string list;
    for (std::size_t i = 0; i < count; ++i) list += i ? ",60ft" : "60ft";
    return list;
  };
  const std::string members =
      "the request gives more than 1000 members, the most one request may "
      "give";
  const std::string listed =
      "--marks lists more than 100 marks, the most one request may list";
  const struct {
    std::string text;
    bool isJson;
    std::string error;  // empty: accepted
    std::string member;
  } cases[] = {
      {json(kMaxRequestMembers), true, "", ""},
      {json(kMaxRequestMembers + 1), true, members, "target"},
      {json(500'000), true, members, "target"},
      {query(kMaxRequestMembers), false, "", ""},
      {query(kMaxRequestMembers + 1), false, members, "n1000"},
      {R"({"marks":")" + marks(kMaxRequestMarks) + "\"}", true, "", ""},
      {R"({"marks":")" + marks(kMaxRequestMarks + 1) + "\"}", true, listed,
       "marks"},
      {"marks=" + marks(kMaxRequestMarks), false, "", ""},
      {"marks=" + marks(kMaxRequestMarks + 1), false, listed, "marks"},
  };
  for (const auto& c : cases) {
    // Only the first 40 characters are traced, since a case can be 500000 values long.
    SCOPED_TRACE(c.text.substr(0, 40));
    const auto read =
        c.isJson ? ReadJsonMembers(c.text) : ReadQueryMembers(c.text);
    if (c.error.empty()) {
      // The streamed message runs only when the expectation fails, that is when read holds an
      // error, so error() is never called on a value.
      EXPECT_TRUE(read.has_value()) << read.error().message;
      continue;
    }
    ASSERT_FALSE(read.has_value());
    EXPECT_TRUE(read.error().tooLarge);
    EXPECT_EQ(read.error().message, c.error);
    EXPECT_EQ(read.error().member, c.member);
  }
}

}  // namespace
}  // namespace quorvel::server
