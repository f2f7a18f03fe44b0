/*
 * Tests the misspelt-name matcher on column and option names like the program's own. Distances are
 * checked both ways round. The suggestion tests pin the slip allowance, the order of ties and the
 * precedence of abbreviations and case over slips.
 */
#include "values/nearest_name.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace quorvel::values {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(EditDistanceTest, CountsEachKindOfEditOnce) {
  struct Case {
    std::string_view a, b;
    int distance;
  };
  // 'make' is two replacements from 'name'. 'ca' to 'abc' is 3: after the swap to 'ac', no
  // insertion between the swapped letters is allowed.
  for (const Case& c :
       {Case{"weight", "weight", 0}, Case{"", "abc", 3}, Case{"abc", "", 3},
        Case{"horsepowr", "horsepower", 1},  // deleted
        Case{"weightt", "weight", 1},        // inserted
        Case{"weigth", "weight", 1},         // swapped
        Case{"wieght_lb", "weight_lb", 1},   // swapped
        Case{"height", "weight", 1},         // replaced
        Case{"NAME", "name", 0},             // case
        Case{"make", "name", 2}, Case{"ca", "abc", 3}}) {
    EXPECT_EQ(EditDistance(c.a, c.b), c.distance) << c.a << " / " << c.b;
    EXPECT_EQ(EditDistance(c.b, c.a), c.distance) << c.b << " / " << c.a;
  }
}

TEST(NearestNamesTest, SuggestsSlipsNearestFirstAndNothingFarther) {
  constexpr std::array<std::string_view, 5> kColumns = {
      "name", "horsepower", "weight_lb", "drag_coefficient", "year_made"};
  EXPECT_THAT(NearestNames("horsepowr", kColumns), ElementsAre("horsepower"));
  // 'wieght_lbs' is a swap plus an extra s, two edits, allowed because weight_lb has nine
  // characters.
  EXPECT_THAT(NearestNames("wieght_lbs", kColumns), ElementsAre("weight_lb"));
  // Case is folded, so 'Nmae' is one swap from 'name'.
  EXPECT_THAT(NearestNames("Nmae", kColumns), ElementsAre("name"));
  // Short names allow one slip only: "make" and "year" are columns of
  // their own, not misspelt "name".
  EXPECT_THAT(NearestNames("make", kColumns), IsEmpty());
  EXPECT_THAT(NearestNames("year", kColumns), IsEmpty());
  EXPECT_THAT(NearestNames("name", kColumns), IsEmpty());
}

TEST(NearestNamesTest, OrdersByDistanceThenByTheKnownOrder) {
  constexpr std::array<std::string_view, 4> kNames = {"abcdefgh", "abcdefgx",
                                                      "abcdefxx", "abcdefgy"};
  // abcdefgh, abcdefgx and abcdefgy are one replacement from abcdefgz and keep their listed order.
  // abcdefxx is two replacements away and comes last, although it is listed earlier.
  EXPECT_THAT(NearestNames("abcdefgz", kNames),
              ElementsAre("abcdefgh", "abcdefgx", "abcdefgy", "abcdefxx"));
}

TEST(SuggestedNamesTest, AnAbbreviationNamesItsKnownNameFirst) {
  constexpr std::array<std::string_view, 3> kOptions = {"horsepower", "weight",
                                                        "wheelspin-time"};
  constexpr Abbreviation kAbbreviations[] = {
      {"hp", "horsepower"}, {"lbs", "weight"}, {"cd", "drag-coefficient"}};
  // 'hp' is eight edits from horsepower and is reached only through its abbreviation.
  EXPECT_THAT(SuggestedNames("hp", kOptions, kAbbreviations),
              ElementsAre("horsepower"));
  // 'LBS' matches the short form 'lbs' without regard to case.
  EXPECT_THAT(SuggestedNames("LBS", kOptions, kAbbreviations),
              ElementsAre("weight"));
  // An abbreviation of a name this list lacks suggests nothing of it.
  EXPECT_THAT(SuggestedNames("cd", kOptions, kAbbreviations), IsEmpty());
  // Other names fall back on the slips.
  EXPECT_THAT(SuggestedNames("wieght", kOptions, kAbbreviations),
              ElementsAre("weight"));
  // 'hpx' is no abbreviation, and its length differs from each option's by more than one.
  EXPECT_THAT(SuggestedNames("hpx", kOptions, kAbbreviations), IsEmpty());
  // A name typed in other capitals is the name.
  EXPECT_THAT(SuggestedNames("Weight", kOptions), ElementsAre("weight"));
  // 'weight' is known, so nothing is suggested for it.
  EXPECT_THAT(SuggestedNames("weight", kOptions), IsEmpty());
}

TEST(DidYouMeanTest, JoinsTheNamesAsOneQuestion) {
  constexpr std::array<std::string_view, 3> kNames = {"a", "b", "c"};
  // first(0) is an empty span, and it gives an empty string with no question.
  EXPECT_EQ(DidYouMean(std::span(kNames).first(0)), "");
  EXPECT_EQ(DidYouMean(std::span(kNames).first(1), "--"),
            "did you mean '--a'?");
  EXPECT_EQ(DidYouMean(std::span(kNames).first(2)), "did you mean 'a' or 'b'?");
  EXPECT_EQ(DidYouMean(kNames), "did you mean 'a', 'b' or 'c'?");
}

}  // namespace
}  // namespace quorvel::values
