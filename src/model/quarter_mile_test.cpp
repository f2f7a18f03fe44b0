#include "model/quarter_mile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "model/frontal_area.h"
#include "model/parameters.h"
#include "model/testing/sample_vehicles.h"

namespace quorvel {
namespace {

using testing::AsPrinted;
using testing::LightVehicle;
using testing::SlowestVehicle;

// The located run and the literal reference, side by side.
struct RunPair {
  std::optional<QuarterMileRun> located;
  std::optional<QuarterMileRun> stepped;
};

RunPair RunBoth(const VehicleSpec& vehicle, const FixedValues& fixed = {}) {
  const LawTerms terms = FormLawTerms(vehicle, FrontalArea(vehicle), fixed);
  return {RunQuarterMile(RunLocator(terms), vehicle, fixed),
          StepThroughRun(terms, vehicle, fixed)};
}

struct SolvedRunCase {
  const char* name;
  VehicleSpec vehicle;
  std::optional<std::int32_t> lastStep;
  // As printed, to the decimals shown.
  const char* zeroToSixtyTime;
  const char* zeroToEightyTime;
  const char* sixtyToEightyTime;
  const char* zeroToHundredTime;
  const char* quarterMileTime;
  const char* quarterMileSpeed;
  const char* quarterMileWindForce;
  const char* simulationDistance;
};

TEST(QuarterMileTest, SolvedRunsGiveTheKnownFigures) {
  const SolvedRunCase cases[] = {
      {"default vehicle", DefaultVehicle(), 10810, "4.832", "8.072", "2.540",
       "11.567", "13.210", "107.582", "106.986", "1319.891"},
      // Never reaches 80 mph: those crossing times stay 0.
      {"slowest vehicle", SlowestVehicle(), 17003, "17.41", "0.00", "0.00",
       "0.00", "22.80", "66.12", "128.42", "1319.99"},
      // One shift: sixty-to-eighty is 0.35 s below the raw difference.
      {"light vehicle, one shift", LightVehicle(1), std::nullopt, "1.82",
       "2.54", "0.02", "3.01", "7.41", "206.69", "49.33", "1319.84"},
      {"light vehicle, two shifts", LightVehicle(2), std::nullopt, "2.17",
       "3.24", "0.37", "3.71", "8.11", "206.69", "49.33", "1319.84"},
  };
  for (const SolvedRunCase& c : cases) {
    SCOPED_TRACE(c.name);
    const RunPair runs = RunBoth(c.vehicle);
    for (const auto& run : {runs.located, runs.stepped}) {
      ASSERT_TRUE(run.has_value());
      if (c.lastStep) {
        EXPECT_EQ(run->steps.lastStep, *c.lastStep);
      }
      const QuarterMileFigures& figures = run->figures;
      const std::pair<float, const char*> printed[] = {
          {figures.zeroToSixtyTime, c.zeroToSixtyTime},
          {figures.zeroToEightyTime, c.zeroToEightyTime},
          {figures.sixtyToEightyTime, c.sixtyToEightyTime},
          {figures.zeroToHundredTime, c.zeroToHundredTime},
          {figures.quarterMileTime, c.quarterMileTime},
          {figures.quarterMileSpeed, c.quarterMileSpeed},
          {figures.quarterMileWindForce, c.quarterMileWindForce},
          {figures.simulationDistance, c.simulationDistance},
      };
      for (const auto& [value, text] : printed) {
        EXPECT_EQ(AsPrinted(value, text), text);
      }
      // The elapsed time is the last step's time plus the losses.
      EXPECT_NEAR(figures.quarterMileTime,
                  run->steps.lastStep * 0.001 +
                      c.vehicle.quarterMileShifts * 0.7 +
                      c.vehicle.wheelspinTime,
                  1e-5);
      EXPECT_LE(figures.simulationDistance, 1320.0f);
    }
  }
}

TEST(QuarterMileTest, SlowestVehicleLeavesTheUnreachedMarksEmpty) {
  const RunPair runs = RunBoth(SlowestVehicle());
  ASSERT_TRUE(runs.located.has_value());
  const RunSteps& steps = runs.located->steps;
  EXPECT_TRUE(steps.markSteps[0].has_value());
  EXPECT_FALSE(steps.markSteps[1].has_value());
  EXPECT_FALSE(steps.markSteps[2].has_value());
}

// 4.5 hp is still short of 1320 ft after 45 001 steps.
TEST(QuarterMileTest, NoSolutionBeyondTheStepLimit) {
  VehicleSpec weak = DefaultVehicle();
  weak.horsepower = 4.5f;
  const RunPair runs = RunBoth(weak);
  EXPECT_FALSE(runs.located.has_value());
  EXPECT_FALSE(runs.stepped.has_value());
}

// The default vehicle first passes the quarter mile at step 10 811, so a
// limit of 10 810 still lets that step run while 10 809 stops just short.
TEST(QuarterMileTest, LimitCountsCompletedSteps) {
  for (const std::int32_t limit : {10810, 10809}) {
    SCOPED_TRACE(limit);
    FixedValues fixed;
    fixed.stepLimit = limit;
    const RunPair runs = RunBoth(DefaultVehicle(), fixed);
    EXPECT_EQ(runs.located.has_value(), limit == 10810);
    EXPECT_EQ(runs.stepped.has_value(), limit == 10810);
    if (runs.located) {
      EXPECT_EQ(runs.located->steps.lastStep, 10810);
    }
  }
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

// Sixty to eighty leaves out one shift's time, and none when no shift is
// made before the quarter mile (the command line accepts 0 shifts).
TEST(QuarterMileTest, SixtyToEightyLeavesOutAShiftOnlyWhenOneIsMade) {
  const ReplayState last{.t = 12.0, .speed = 150.0f, .distance = 1320.0f};
  const std::array<float, kSpeedMarkCount> crossings = {4.0f, 7.0f, 10.0f};
  const FixedValues fixed;
  for (const std::int32_t shifts : {0, 1, 3}) {
    SCOPED_TRACE(shifts);
    VehicleSpec vehicle = DefaultVehicle();
    vehicle.quarterMileShifts = shifts;
    const QuarterMileFigures figures =
        AddLosses(last, crossings, vehicle, fixed);
    const float leftOut = shifts > 0 ? fixed.shiftTime : 0.0f;
    EXPECT_FLOAT_EQ(
        figures.sixtyToEightyTime,
        figures.zeroToEightyTime - figures.zeroToSixtyTime - leftOut);
  }
}

}  // namespace
}  // namespace quorvel
