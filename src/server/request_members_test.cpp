#include "server/request_members.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace quorvel::server {
namespace {

using Kind = Member::Kind;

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
    ASSERT_TRUE(members.has_value()) << c.body << ": " << members.error();
    EXPECT_EQ(Describe(*members), c.members) << c.body;
  }
}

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
  };
  for (const Case& c : cases) {
    const auto members = ParseJsonMembers(c.body);
    ASSERT_FALSE(members.has_value()) << c.body;
    EXPECT_TRUE(members.error().starts_with(c.error))
        << c.body << ": " << members.error();
  }
}

TEST(ParseQueryMembers, DecodesNamesAndValues) {
  const auto members =
      ParseQueryMembers("format=json&formulas&&name=a%2Cb+c&empty=");
  ASSERT_TRUE(members.has_value());
  EXPECT_EQ(Describe(*members),
            "format=[json];formulas=true;name=[a,b c];empty=[];");
  EXPECT_EQ(Describe(*ParseQueryMembers("")), "");
}

TEST(ParseQueryMembers, RefusesBadEscapesAndRepeats) {
  EXPECT_EQ(ParseQueryMembers("a=%4").error(),
            "bad percent escape in the query '%4'");
  EXPECT_EQ(ParseQueryMembers("a=%zz").error(),
            "bad percent escape in the query '%zz'");
  EXPECT_EQ(ParseQueryMembers("format=csv&format=json").error(),
            "query parameter 'format' is given twice");
}

}  // namespace
}  // namespace quorvel::server
