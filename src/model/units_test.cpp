/*
 * Checks that ColumnInUnit swaps a column's unit suffix for the metric one and renames the
 * word-named "horsepower" column for kW and PS. A column already in the program's unit comes back
 * unchanged.
 */
#include "model/units.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel {
namespace {

TEST(ColumnInUnitTest, RenamesTheUnitSuffixAndThePowerInWords) {
  const struct {
    std::string_view column;
    // A reference is enough because each unit lives in a constexpr table or constant.
    const Unit& unit;
    std::string_view expected;
  } cases[] = {
      {"weight_lb", UnitOf(Quantity::kMass, UnitSystem::kMetric), "weight_kg"},
      {"top_speed_mph", UnitOf(Quantity::kSpeed, UnitSystem::kMetric),
       "top_speed_kmh"},
      {"quarter_mile_wind_force_lb",
       UnitOf(Quantity::kForce, UnitSystem::kMetric),
       "quarter_mile_wind_force_n"},
      {"air_density_slug_ft3", UnitOf(Quantity::kDensity, UnitSystem::kMetric),
       "air_density_kg_m3"},
      {"horsepower", UnitOf(Quantity::kPower, UnitSystem::kMetric), "power_kw"},
      {"horsepower", kMetricHorsepower, "power_ps"},
      {"horsepower", UnitOf(Quantity::kPower), "horsepower"},
      {"zero_to_sixty_s", UnitOf(Quantity::kTime, UnitSystem::kMetric),
       "zero_to_sixty_s"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ColumnInUnit(c.column, c.unit), c.expected) << c.column;
  }
}

}  // namespace
}  // namespace quorvel
