#include "model/figures.h"

#include <gtest/gtest.h>

#include <string>

#include "model/command_line_parameters.h"
#include "model/estimate.h"
#include "model/match_figure.h"
#include "model/testing/sample_vehicles.h"

namespace quorvel {
namespace {

using testing::LightVehicle;
using testing::SlowestVehicle;

// A figure as printed, or a marker for no value.
std::string Printed(const Estimate& estimate, FigureId id) {
  const std::optional<float> value = FigureValue(estimate, id);
  if (!value) return "none";
  return std::to_string(PrintedThousandths(*value).value_or(-1));
}

// The vehicle with `id` moved from its value to one limit of its range,
// keeping the shift pair acceptable.
VehicleSpec Moved(VehicleSpec vehicle, ParameterId id, bool toHighest) {
  const Parameter& parameter = ParameterOf(id);
  SetParameter(vehicle, id, toHighest ? parameter.highest : parameter.lowest);
  if (id == ParameterId::kAvailableShifts) {
    // One available shift leaves no quarter-mile shift that fits.
    vehicle.availableShifts = toHighest ? 5 : 2;
    vehicle.quarterMileShifts = 1;
  }
  if (id == ParameterId::kQuarterMileShifts) vehicle.availableShifts = 5;
  return vehicle;
}

// What the table says of each figure holds in the arithmetic: a parameter
// outside the figure's movedBy leaves its printed value alone, and each
// parameter inside it moves it for one of the sample vehicles.
TEST(FigureTableTest, ParametersMoveExactlyTheFiguresThatSayTheyDo) {
  const VehicleSpec samples[] = {DefaultVehicle(), SlowestVehicle(),
                                 LightVehicle(1), LightVehicle(4)};
  for (const Figure& figure : kFigures) {
    for (const Parameter& parameter : kParameters) {
      SCOPED_TRACE(std::string(figure.column) + " by " +
                   std::string(parameter.column));
      bool moved = false;
      for (const VehicleSpec& sample : samples) {
        for (const bool toHighest : {false, true}) {
          const VehicleSpec base = Moved(sample, parameter.id, !toHighest);
          const VehicleSpec other = Moved(sample, parameter.id, toHighest);
          ASSERT_FALSE(Validate(base).has_value());
          ASSERT_FALSE(Validate(other).has_value());
          const std::string before = Printed(EstimateVehicle(base), figure.id);
          const std::string after = Printed(EstimateVehicle(other), figure.id);
          if (!figure.movedBy.Has(parameter.id)) {
            EXPECT_EQ(before, after);
          }
          moved = moved || before != after;
        }
      }
      if (figure.movedBy.Has(parameter.id)) {
        EXPECT_TRUE(moved);
      }
    }
  }
}

// The same for the command line's own parameters: the fixed values and a
// frontal area given directly, each moved between its limits.
TEST(FigureTableTest, CommandLineParametersMoveExactlyTheFiguresThatSayTheyDo) {
  const VehicleSpec samples[] = {DefaultVehicle(), SlowestVehicle(),
                                 LightVehicle(1), LightVehicle(4)};
  for (const Figure& figure : kFigures) {
    for (const Parameter& parameter : kCommandLineParameters) {
      if (static_cast<std::size_t>(parameter.id) < kDialogueParameterCount)
        continue;
      SCOPED_TRACE(std::string(figure.column) + " by " +
                   std::string(parameter.column));
      bool moved = false;
      for (const VehicleSpec& sample : samples) {
        VehicleInput base{sample, kCommandLineFixedValues};
        VehicleInput other = base;
        SetValue(base, parameter.id, parameter.physicalLowest);
        SetValue(other, parameter.id, parameter.physicalHighest);
        const std::string before =
            Printed(EstimateVehicle(base.spec, base.fixed), figure.id);
        const std::string after =
            Printed(EstimateVehicle(other.spec, other.fixed), figure.id);
        if (!figure.movedBy.Has(parameter.id)) {
          EXPECT_EQ(before, after);
        }
        moved = moved || before != after;
      }
      if (figure.movedBy.Has(parameter.id)) {
        EXPECT_TRUE(moved);
      }
    }
  }
}

TEST(FigureValueTest, TakesEachFigureFromTheEstimate) {
  const Estimate estimate = EstimateVehicle(DefaultVehicle());
  ASSERT_TRUE(estimate.figures.has_value());
  const QuarterMileFigures& run = estimate.figures->run.figures;
  EXPECT_EQ(FigureValue(estimate, FigureId::kQuarterMileTime),
            run.quarterMileTime);
  EXPECT_EQ(FigureValue(estimate, FigureId::kFrontalArea),
            estimate.frontalArea);
  EXPECT_EQ(FigureValue(estimate, FigureId::kTopSpeed),
            estimate.figures->topSpeed.topSpeed);

  const Estimate slowest = EstimateVehicle(SlowestVehicle());
  ASSERT_TRUE(slowest.figures.has_value());
  EXPECT_EQ(FigureValue(slowest, FigureId::kZeroToHundred), std::nullopt);

  const Estimate none{.frontalArea = 20.0f, .figures = std::nullopt};
  EXPECT_EQ(FigureValue(none, FigureId::kFrontalArea), 20.0f);
  EXPECT_EQ(FigureValue(none, FigureId::kQuarterMileTime), std::nullopt);
}

TEST(FigureTableTest, TimesAreTheFiguresMeasuredInSeconds) {
  for (const Figure& figure : kFigures) {
    EXPECT_EQ(IsTime(figure.id), figure.column.ends_with("_s"))
        << figure.column;
  }
}

}  // namespace
}  // namespace quorvel
