// Vehicles whose printed figures show which intermediates are float.
//
// Every figure is a float printed to three decimals, and its last digit may
// depend on whether some intermediate was rounded to float when it was
// formed. For most vehicles it does not: the other tests pass with, say, the
// replay's speed kept in double. The vehicles below are ones for which it
// does. They were found by building a copy of the model in which one float
// quantity at a time is kept in double instead, running millions of accepted
// vehicles through it and through the model, mostly with values as a user
// types them, and keeping the vehicles whose printed figures differ. The
// rows were then chosen so that keeping any one of these quantities in
// double changes a printed figure of at least three rows:
// - m, Pe and k, in the run, in the top speed or in both, and the frontal
//   area;
// - the run's P, M6, M2, M4, R, R3, Cs, Cv and Q;
// - the replay's speed, where it is compared with a speed mark and at the
//   last step;
// - each of the three crossing times;
// - the top speed's massSquared, peakTime, wheelPower, peakTimeSquared,
//   dragTerm, speedLoss, rootPower, speedCoefficient, freeSpeedTerm,
//   distanceLoss, threeRootMass and distanceCoefficient;
// - the float constants: sqrt(2200), sqrt(550), sqrt(2), 2 sqrt(2), 15/22,
//   the time step, the shift time, 57.3, the air density factor, 32.2, 1/3
//   and the speed marks.
// Each row names the quantities it was chosen for and, in parentheses, the
// figure that shows them.
//
// The replay's distance and wind force become float figures as they are,
// so rounding them when they are formed or only when they are stored makes
// no difference. Nor does holding zero to sixty in double where sixty to
// eighty is formed: the wheelspin time cancels there, and what is left lies
// within a microsecond of a whole millisecond, far from where the third
// decimal would round the other way. No row guards those.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/estimate.h"
#include "model/parameters.h"
#include "model/testing/precision_vehicles.h"
#include "model/testing/sample_vehicles.h"

namespace quorvel {
namespace {

using testing::AsPrinted;
using testing::kPrecisionCases;
using testing::PrecisionCase;

// The figures in the order the report prints them.
constexpr std::size_t kFigureCount = testing::kPrintedFigureCount;
constexpr std::array<const char*, kFigureCount> kFigureNames = {
    "simulation distance", "zero to sixty",     "zero to eighty",
    "zero to hundred",     "sixty to eighty",   "quarter mile time",
    "quarter mile speed",  "quarter mile wind", "top speed time",
    "top speed",           "top speed wind",    "top speed distance"};

std::array<float, kFigureCount> ReportedFigures(const VehicleFigures& all) {
  const QuarterMileFigures& run = all.run.figures;
  const TopSpeedFigures& top = all.topSpeed;
  return {
      run.simulationDistance, run.zeroToSixtyTime,      run.zeroToEightyTime,
      run.zeroToHundredTime,  run.sixtyToEightyTime,    run.quarterMileTime,
      run.quarterMileSpeed,   run.quarterMileWindForce, top.topSpeedTime,
      top.topSpeed,           top.topSpeedWindForce,    top.topSpeedDistance};
}

TEST(PrecisionTest, SensitiveVehiclesPrintTheKnownFigures) {
  for (std::size_t row = 0; row < std::size(kPrecisionCases); ++row) {
    const PrecisionCase& c = kPrecisionCases[row];
    SCOPED_TRACE(::testing::Message()
                 << "row " << row + 1 << ", guarding " << c.guards);
    // The search kept to vehicles the dialogue accepts.
    EXPECT_FALSE(Validate(c.vehicle).has_value());
    const Estimate estimate = EstimateVehicle(c.vehicle);
    ASSERT_TRUE(estimate.figures.has_value());
    const std::array<float, kFigureCount> figures =
        ReportedFigures(*estimate.figures);
    for (std::size_t i = 0; i < kFigureCount; ++i) {
      EXPECT_EQ(AsPrinted(figures[i], c.printed[i]), c.printed[i])
          << kFigureNames[i];
    }
  }
}

}  // namespace
}  // namespace quorvel
