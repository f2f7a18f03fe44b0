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

TEST(ParseJsonMembers, RefusesWhatIsNoFlatObject) {
  struct Case {
    std::string body;
    std::string error;
  };
  const Case cases[] = {
      {"", "bad JSON at byte 0: the request body is not a JSON object"},
      {"[]", "bad JSON at byte 0: the request body is not a JSON object"},
      {R"({"a":1,"a":2})", "bad JSON at byte 10: member 'a' is given twice"},
      {R"({"a":[1]})",
       "bad JSON at byte 5: member 'a' is an object or array; values are "
       "strings, numbers, true, false or null"},
      {R"({"a":1} x)", "bad JSON at byte 8: text after the object"},
      {R"({"a":1,})", "bad JSON at byte 7: a string expected"},
      {R"({"a" 1})", "bad JSON at byte 5: ':' expected"},
      {R"({"a":1 "b":2})", "bad JSON at byte 7: ',' or '}' expected"},
      {R"({"a":.5})", "bad JSON at byte 5: a value expected"},
      {R"({"a":1.})", "bad JSON at byte 5: a value expected"},
      {R"({"a":tru})", "bad JSON at byte 5: a value expected"},
      {R"({"a":"x)", "bad JSON at byte 7: the string does not end"},
      {"{\"a\":\"\x01\"}",
       "bad JSON at byte 7: a control character in a string"},
      {R"({"a":"\q"})", "bad JSON at byte 8: a bad escape"},
      {R"({"a":"\u12"})", R"(bad JSON at byte 11: a bad \u escape)"},
      {R"({"a":"\udc00"})", "bad JSON at byte 12: a lone surrogate"},
      {R"({"a":"\ud800x"})", "bad JSON at byte 12: a lone surrogate"},
  };
  for (const Case& c : cases) {
    const auto members = ParseJsonMembers(c.body);
    ASSERT_FALSE(members.has_value()) << c.body;
    EXPECT_EQ(members.error(), c.error) << c.body;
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
