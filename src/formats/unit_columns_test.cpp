/*
 * Checks FigureColumn and ParameterColumn against fixed metric names for a sample of figures and
 * parameters. In every case the imperial system must return the table's own column unchanged.
 * Times to mph marks gain "_mph_s", while other times keep their plain "_s" name. Converted
 * quantities take their metric unit's suffix.
 */
#include "formats/unit_columns.h"

#include <gtest/gtest.h>

#include "model/command_line_parameters.h"

namespace quorvel::formats {
namespace {

// Metric renames the columns of quantities whose unit it changes, and the
// times to the report's mph marks, which name the mph; imperial keeps every
// table's name.
TEST(UnitColumnsTest, MetricRenamesTheColumnsOfConvertedQuantities) {
  const struct {
    FigureId figure;
    const char* metric;
  } figures[] = {
      {FigureId::kFrontalArea, "frontal_area_m2"},
      {FigureId::kZeroToSixty, "zero_to_sixty_mph_s"},
      {FigureId::kSixtyToEighty, "sixty_to_eighty_mph_s"},
      {FigureId::kQuarterMileTime, "quarter_mile_time_s"},
      {FigureId::kTopSpeedTime, "top_speed_time_s"},
      {FigureId::kQuarterMileSpeed, "quarter_mile_speed_kmh"},
      {FigureId::kQuarterMileWindForce, "quarter_mile_wind_force_n"},
      {FigureId::kTopSpeedDistance, "top_speed_distance_m"},
  };
  for (const auto& c : figures) {
    const Figure& figure = FigureOf(c.figure);
    EXPECT_EQ(FigureColumn(figure, UnitSystem::kMetric), c.metric);
    EXPECT_EQ(FigureColumn(figure, UnitSystem::kImperial), figure.column);
  }
  const struct {
    ParameterId parameter;
    const char* metric;
  } parameters[] = {
      {ParameterId::kHorsepower, "power_kw"},
      {ParameterId::kWeight, "weight_kg"},
      {ParameterId::kGrillArea, "grill_area_m2"},
      {ParameterId::kAirDensity, "air_density_kg_m3"},
      {ParameterId::kDrivetrainEfficiency, "drivetrain_efficiency_pct"},
      {ParameterId::kQuarterMileShifts, "quarter_mile_shifts"},
  };
  for (const auto& c : parameters) {
    const Parameter& parameter = ParameterOf(c.parameter);
    EXPECT_EQ(ParameterColumn(parameter, UnitSystem::kMetric), c.metric);
    EXPECT_EQ(ParameterColumn(parameter, UnitSystem::kImperial),
              parameter.column);
  }
}

}  // namespace
}  // namespace quorvel::formats
