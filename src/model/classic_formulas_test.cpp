/*
 * Checks each classic rule against figures worked out by hand, compared as printed thousandths
 * through PrintedThousandths, and checks the zero-power case. RuleNamed finds a rule in
 * kClassicRules by its name.
 */
#include "model/classic_formulas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/match_figure.h"

namespace quorvel {
namespace {

struct RuleCase {
  const char* rule;
  float horsepower;
  float weightPounds;
  // As printed, in thousandths.
  std::int64_t time;
  std::int64_t speed;
};

// An unknown name records a test failure but still returns the first rule, so the calling loop
// goes on and reports its mismatching figures too.
const ClassicRule& RuleNamed(const std::string& name) {
  for (const ClassicRule& rule : kClassicRules) {
    if (rule.name == name) return rule;
  }
  ADD_FAILURE() << "no rule " << name;
  return kClassicRules[0];
}

// 3200 lb on 400 hp and 3375 lb on 125 hp have the whole cube roots 2 and
// 3; the default car's 3400 lb on 345 hp was worked out to 40 digits.
TEST(ClassicFormulasTest, RulesGiveTheirHandCheckedFigures) {
  // For example, huntington at 400 hp and 3200 lb: the cube root of 8 is 2, so the time is 6.290 ×
  // 2 = 12.580 s, stored as 12580, and the speed is 224 / 2 = 112.000 mph, stored as 112000.
  const RuleCase cases[] = {
      {"huntington", 400.0f, 3200.0f, 12580, 112000},
      {"fox", 400.0f, 3200.0f, 12538, 115000},
      {"hale", 400.0f, 3200.0f, 11650, 117000},
      {"huntington", 125.0f, 3375.0f, 18870, 74667},
      {"fox", 125.0f, 3375.0f, 18807, 76667},
      {"hale", 125.0f, 3375.0f, 17475, 78000},
      // 13.48561..., 104.47877...
      {"huntington", 345.0f, 3400.0f, 13486, 104479},
      // 13.44058..., 107.27731...
      {"fox", 345.0f, 3400.0f, 13441, 107277},
      // 12.48866..., 109.14300...
      {"hale", 345.0f, 3400.0f, 12489, 109143},
      // 6.66796..., 204.41782...
      {"hale", 1000.0f, 1500.0f, 6668, 204418},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(std::string(c.rule) + " " + std::to_string(c.horsepower) +
                 " hp " + std::to_string(c.weightPounds) + " lb");
    const ClassicQuarterMile figures =
        ApplyClassicRule(RuleNamed(c.rule), c.horsepower, c.weightPounds);
    EXPECT_EQ(PrintedThousandths(figures.time), c.time);
    EXPECT_EQ(PrintedThousandths(figures.speed), c.speed);
  }
}

// Weight over zero power is +infinity, whose cube root is infinite, so the time is infinite and
// the speed constant divided by it is 0.
TEST(ClassicFormulasTest, NoPowerGivesNoFiniteTime) {
  const ClassicQuarterMile figures =
      ApplyClassicRule(RuleNamed("hale"), 0.0f, 3400.0f);
  EXPECT_TRUE(std::isinf(figures.time));
  EXPECT_EQ(figures.speed, 0.0f);
}

}  // namespace
}  // namespace quorvel
