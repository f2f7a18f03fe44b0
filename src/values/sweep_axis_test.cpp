/*
 * Checks ReadSweepAxis for single values, lists and start:stop:step ranges, with and without a
 * unit written at the end. Range values are compared bit for bit with the floats that reading each
 * value typed alone gives, which is what forming them exactly in decimal and converting once must
 * yield. Failures are checked by their full message, which names the option and the text at fault.
 */
#include "values/sweep_axis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "values/number_text.h"
#include "values/parameter_text.h"

namespace quorvel::values {
namespace {

// Reads every index in order, so each value of a range comes through At and its start + i * step
// formula.
std::vector<ParameterValue> Values(const SweepAxis& axis) {
  std::vector<ParameterValue> values;
  for (std::int64_t i = 0; i < axis.count(); ++i) values.push_back(axis.At(i));
  return values;
}

TEST(SweepAxisTest, RangeValuesAreTheFloatsOfTypingEach) {
  const auto axis = ReadSweepAxis(ParameterOf(ParameterId::kDragCoefficient),
                                  "0.20:0.40:0.01");
  ASSERT_TRUE(axis.has_value()) << axis.error();
  // At exponent -2 the range is 20 to 40 in steps of 1, so the count is (40 - 20) / 1 + 1 = 21.
  ASSERT_EQ(axis->count(), 21);
  for (int i = 0; i <= 20; ++i) {
    std::string typed = "0." + std::to_string(20 + i);
    if (i == 20) typed = "0.40";
    const float value = std::get<float>(axis->At(i));
    // Comparing bit patterns makes the check exact: a float one unit in the last place off still
    // fails.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(value),
              std::bit_cast<std::uint32_t>(*ReadFloat(typed)))
        << typed;
  }
}

// A unit at the end applies to every value; a range is formed exactly in
// it, each value converted once: the floats of typing each with its unit.
TEST(SweepAxisTest, AUnitAtTheEndAppliesToAll) {
  // In the last case the expected texts carry no unit, so they show that a range written in lb
  // reads the same as unitless values.
  const struct {
    ParameterId id;
    std::string text;
    std::vector<std::string> typed;
  } cases[] = {
      {ParameterId::kWeight, "1542.2140580kg", {"1542.2140580kg"}},
      {ParameterId::kWeight,
       "1000,1542.2140580 kg",
       {"1000kg", "1542.2140580kg"}},
      {ParameterId::kWeight,
       "1000:2000:0.1kg",
       {"1000kg", "1000.1kg", "1000.2kg"}},
      {ParameterId::kGrillArea, "0.5:1.5:0.5m2", {"0.5m2", "1m2", "1.5m2"}},
      {ParameterId::kHorsepower, "100:300:100 PS", {"100PS", "200PS", "300PS"}},
      {ParameterId::kWeight, "2000:4000:1000lb", {"2000", "3000", "4000"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto axis = ReadSweepAxis(ParameterOf(c.id), c.text);
    ASSERT_TRUE(axis.has_value()) << axis.error();
    const std::vector<ParameterValue> values = Values(*axis);
    // Only the first typed.size() values are checked, so the 0.1 kg range, which has many more
    // values, is checked at its first three.
    for (std::size_t i = 0; i < c.typed.size(); ++i) {
      // Each expected float is what the option reads from the text typed alone with its own unit.
      const auto typed =
          ReadParameterValue(ParameterOf(c.id), c.typed[i], Naming::kOption);
      ASSERT_TRUE(typed.has_value()) << typed.error();
      EXPECT_EQ(std::bit_cast<std::uint32_t>(std::get<float>(values.at(i))),
                std::bit_cast<std::uint32_t>(std::get<float>(typed->value)))
          << c.typed[i];
    }
  }
  // 3400 lb is exactly 1542.214058 kg: the range lands on it.
  const auto exact = ReadSweepAxis(ParameterOf(ParameterId::kWeight),
                                   "1542.214:1542.2141:0.000001kg");
  // The three parts have exponents -3, -4 and -6, so the grid uses -6: start 1542214000 and step
  // 1. Index 58 is then 1542214058e-6 kg, which must convert to exactly 3400 lb.
  ASSERT_TRUE(exact.has_value()) << exact.error();
  EXPECT_EQ(exact->At(58), ParameterValue{3400.0f});
}

TEST(SweepAxisTest, ValuesListsAndRanges) {
  const struct {
    ParameterId id;
    std::string text;
    std::vector<ParameterValue> values;
  } cases[] = {
      {ParameterId::kWeight, "3000", {3000.0f}},
      {ParameterId::kWeight, "3000,2000,3000", {3000.0f, 2000.0f, 3000.0f}},
      {ParameterId::kWeight, "2500,4000,1600", {2500.0f, 4000.0f, 1600.0f}},
      // The stop is included only when the grid lands on it.
      {ParameterId::kWeight, "1500:2000:200", {1500.0f, 1700.0f, 1900.0f}},
      {ParameterId::kWeight, "1500:1500:1", {1500.0f}},
      {ParameterId::kWeight, "1.5e3:2e3:2.5e2", {1500.0f, 1750.0f, 2000.0f}},
      {ParameterId::kAvailableShifts,
       "1:5:2",
       {std::int32_t{1}, std::int32_t{3}, std::int32_t{5}}},
  };
  // In 1500:2000:200 the count is (2000 - 1500) / 200 + 1 = 3, so the range stops at 1900.
  // 1.5e3:2e3:2.5e2 is formed at exponent 1 as 150:200:25.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto axis = ReadSweepAxis(ParameterOf(c.id), c.text);
    ASSERT_TRUE(axis.has_value()) << axis.error();
    EXPECT_EQ(Values(*axis), c.values);
    // The lists are unsorted and one repeats a value, so Lowest and Highest must scan them rather
    // than take their ends.
    EXPECT_EQ(axis->Lowest(), std::ranges::min(c.values));
    EXPECT_EQ(axis->Highest(), std::ranges::max(c.values));
  }
}

TEST(SweepAxisTest, RejectsWithTheOptionAndTheValue) {
  const struct {
    ParameterId id;
    std::string text;
    // In the 1e-40 case the exponent is within ToDecimal's limits, but lowering 1500 to exponent
    // -40 goes past Rescaled's 2^120 bound, which gives the too-many-digits refusal.
    std::string message;
  } cases[] = {
      {ParameterId::kWeight, "3000,,4000", "--weight is empty"},
      {ParameterId::kWeight, "3000,90000",
       "--weight 90000 is outside the accepted range 200 to 20000"},
      {ParameterId::kWeight, "15000:25000:5000",
       "--weight 25000 is outside the accepted range 200 to 20000"},
      {ParameterId::kWeight, "2000:1500:100",
       "--weight '2000:1500:100': the stop lies below the start"},
      {ParameterId::kWeight, "1500:2000:0",
       "--weight '1500:2000:0': the step must be above 0"},
      {ParameterId::kWeight, "1500:2000:-5",
       "--weight '1500:2000:-5': the step must be above 0"},
      {ParameterId::kWeight, "1500:2000",
       "--weight '1500:2000' is not a range start:stop:step"},
      {ParameterId::kWeight, "1500:2000:1:1",
       "--weight '1500:2000:1:1' is not a range start:stop:step"},
      {ParameterId::kWeight, "1500:2000:1e-40",
       "--weight '1500:2000:1e-40' has too many digits for a range"},
      {ParameterId::kWeight, "1500:2000:x",
       "--weight 'x' is not a plain decimal number"},
      {ParameterId::kAvailableShifts, "1:5:0.5",
       "--available-shifts '0.5' is not a whole number"},
      // Units: one, at the end, that fits; limits in the unit written.
      {ParameterId::kWeight, "1000kg,2000kg",
       "--weight '1000kg,2000kg': write the unit once, at the end of the "
       "list or range (1000,2000kg or 1000:2000:100kg)"},
      {ParameterId::kWeight, "1000kg:2000:100",
       "--weight '1000kg:2000:100': write the unit once, at the end of the "
       "list or range (1000,2000kg or 1000:2000:100kg)"},
      {ParameterId::kWeight, "1000:2000:100kW",
       "--weight '1000:2000:100kW': kW is a unit of power; a weight takes lb "
       "or kg"},
      {ParameterId::kDragCoefficient, "0.2,0.3kg",
       "--drag-coefficient '0.2,0.3kg': write the number alone, without a "
       "unit"},
      {ParameterId::kWeight, "50:1000:50kg",
       "--weight 50kg is outside the accepted range 90.718474 to 9071.847 kg"},
      {ParameterId::kWeight, "1000,50 kg",
       "--weight 50kg is outside the accepted range 90.718474 to 9071.847 kg"},
      {ParameterId::kWeight, "1000,,2000kg", "--weight is empty"},
      {ParameterId::kWeight, "1000:2000:xkg",
       "--weight 'xkg' is not a plain decimal number"},
  };
  // ASSERT_FALSE ends the case before error() would be read from an axis that parsed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto axis = ReadSweepAxis(ParameterOf(c.id), c.text);
    ASSERT_FALSE(axis.has_value());
    EXPECT_EQ(axis.error(), c.message);
  }
}

}  // namespace
}  // namespace quorvel::values
