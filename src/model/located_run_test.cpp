// The located run against the stepping run it stands in for: the same
// steps, every figure the same to the bit, and no solution on both or
// neither. Accepted vehicles at random and at the corners of the ranges,
// then the runs only vehicles outside the ranges reach: past the speed
// peak, at or past the distance peak, around the step limit, and terms the
// located run leaves to stepping. bench/located_run_check draws the same
// kinds of case by the million.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "model/estimate.h"
#include "model/motion_law.h"
#include "model/parameters.h"
#include "model/quarter_mile.h"
#include "model/testing/located_run_sample.h"
#include "model/testing/sample_vehicles.h"

namespace quorvel {
namespace {

using testing::CaseKind;
using testing::DrawCase;
using testing::RunBothWays;
using testing::RunCase;
using testing::RunDifference;
using testing::RunOutcome;
using testing::RunPair;
using testing::SampleRandom;

constexpr std::uint64_t kSeed = 0x5eed'2026'1213;
constexpr int kAcceptedSampleSize = 3000;
constexpr int kOutsideSamplePerKind = 300;
// Kept short here; the checker places peaks up to the grid's end.
constexpr testing::SampleBounds kTestBounds{.longestPeakTime = 60.0};

// A broken located run fails thousands of cases alike: a sample stops
// after a few, each reported in full.
constexpr int kReportedMismatches = 5;

class LocatedRunTest : public ::testing::Test {
 protected:
  // Runs the case both ways and fails with every difference.
  RunPair ExpectSameRun(const RunCase& run) {
    RunPair pair = RunBothWays(run);
    const std::string difference = RunDifference(pair);
    if (!difference.empty()) ++mismatches_;
    EXPECT_EQ(difference, "") << testing::Describe(run);
    return pair;
  }

  bool TooManyMismatches() const { return mismatches_ >= kReportedMismatches; }

 private:
  int mismatches_ = 0;
};

// The whole test rests on this comparison: it must see a change in any one
// step or in the last bit of any figure, including 0 against -0, and must
// let the same NaN agree with itself.
TEST(RunDifferenceTest, SeesAnyChangedStepOrBit) {
  const RunCase slowest{testing::SlowestVehicle(), {}};
  const RunPair same = RunBothWays(slowest);
  ASSERT_TRUE(same.located.has_value());
  ASSERT_EQ(RunDifference(same), "");
  // The slowest vehicle never reaches 80 mph: that time is 0.
  ASSERT_EQ(same.located->figures.zeroToEightyTime, 0.0f);

  struct Change {
    const char* name;
    void (*apply)(RunPair&);
  };
  const Change changes[] = {
      {"no located solution", [](RunPair& p) { p.located.reset(); }},
      {"no stepped solution", [](RunPair& p) { p.stepped.reset(); }},
      {"last step", [](RunPair& p) { ++p.located->steps.lastStep; }},
      {"a mark step lost",
       [](RunPair& p) { p.located->steps.markSteps[0] = {}; }},
      {"a mark step found",
       [](RunPair& p) { p.located->steps.markSteps[2] = 1; }},
      {"negative zero",
       [](RunPair& p) { p.located->figures.zeroToEightyTime = -0.0f; }},
      {"last bit",
       [](RunPair& p) {
         float& speed = p.located->figures.quarterMileSpeed;
         speed = std::nextafter(speed, 0.0f);
       }},
      {"another NaN",
       [](RunPair& p) {
         p.located->figures.simulationDistance =
             std::numeric_limits<float>::quiet_NaN();
         p.stepped->figures.simulationDistance =
             -std::numeric_limits<float>::quiet_NaN();
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    RunPair changed = same;
    change.apply(changed);
    EXPECT_NE(RunDifference(changed), "");
  }

  RunPair sameNaN = same;
  sameNaN.located->figures.quarterMileWindForce =
      std::numeric_limits<float>::quiet_NaN();
  sameNaN.stepped->figures.quarterMileWindForce =
      std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(RunDifference(sameNaN), "");
}

TEST_F(LocatedRunTest, AgreesOnRandomAcceptedVehicles) {
  SampleRandom random(kSeed);
  for (int i = 0; i < kAcceptedSampleSize && !TooManyMismatches(); ++i) {
    const RunCase run = DrawCase(CaseKind::kAccepted, random);
    ASSERT_FALSE(Validate(run.vehicle).has_value()) << testing::Describe(run);
    ExpectSameRun(run);
  }
}

constexpr std::array<ParameterId, 7> kRealParameters = {
    ParameterId::kHorsepower,     ParameterId::kDragCoefficient,
    ParameterId::kWeight,         ParameterId::kGrillArea,
    ParameterId::kWindshieldArea, ParameterId::kWindshieldAngle,
    ParameterId::kWheelspinTime,
};

// Every lowest/highest combination of the seven reals, each with the shift
// pairs at their extremes.
TEST_F(LocatedRunTest, AgreesAtTheCornersOfTheRanges) {
  constexpr const auto& kReals = kRealParameters;
  struct ShiftPair {
    std::int32_t available;
    std::int32_t quarterMile;
  };
  constexpr ShiftPair kShiftPairs[] = {{2, 1}, {5, 1}, {5, 4}};
  int corners = 0;
  for (unsigned highs = 0; highs < (1u << kReals.size()); ++highs) {
    RunCase run;
    for (std::size_t i = 0; i < kReals.size(); ++i) {
      const Parameter& parameter = ParameterOf(kReals[i]);
      SetParameter(run.vehicle, kReals[i],
                   (highs >> i) & 1u ? parameter.highest : parameter.lowest);
    }
    for (const ShiftPair& shifts : kShiftPairs) {
      run.vehicle.availableShifts = shifts.available;
      run.vehicle.quarterMileShifts = shifts.quarterMile;
      ASSERT_FALSE(Validate(run.vehicle).has_value()) << testing::Describe(run);
      ExpectSameRun(run);
      ++corners;
    }
  }
  EXPECT_EQ(corners, 128 * 3);
}

// The command line's vehicles: anywhere in the physical ranges, at its step
// limit, up to the grid's end. Fewer than the accepted ones: a run without
// a solution steps through two million steps.
TEST_F(LocatedRunTest, AgreesOnRandomPhysicalVehicles) {
  constexpr int kPhysicalSampleSize = 200;
  SampleRandom random(kSeed + 2);
  int solved = 0;
  for (int i = 0; i < kPhysicalSampleSize && !TooManyMismatches(); ++i) {
    const RunCase run = DrawCase(CaseKind::kPhysical, random);
    ASSERT_FALSE(Validate(run.vehicle, RangeSet::kPhysical).has_value())
        << testing::Describe(run);
    if (ExpectSameRun(run).stepped) ++solved;
  }
  // Both kinds of run are drawn.
  EXPECT_GT(solved, 0);
  EXPECT_LT(solved, kPhysicalSampleSize);
}

// Every figure of a vehicle in the physical ranges is finite: every term of
// the law is finite and positive over the whole box, so its corners hold
// the extremes. The least frontal area with the least drag once gave an
// infinite top speed.
void ExpectFiniteFigures(const VehicleSpec& vehicle) {
  const Estimate estimate = EstimateVehicle(vehicle, kCommandLineFixedValues);
  ASSERT_TRUE(std::isfinite(estimate.frontalArea));
  if (!estimate.figures) return;
  const QuarterMileRun& run = estimate.figures->run;
  const TopSpeedFigures& topSpeed = estimate.figures->topSpeed;
  const QuarterMileFigures& q = run.figures;
  for (const float figure :
       {q.zeroToSixtyTime, q.zeroToEightyTime, q.sixtyToEightyTime,
        q.zeroToHundredTime, q.quarterMileTime, q.quarterMileSpeed,
        q.quarterMileWindForce, q.simulationDistance, topSpeed.topSpeed,
        topSpeed.topSpeedTime, topSpeed.topSpeedDistance,
        topSpeed.topSpeedWindForce}) {
    EXPECT_TRUE(std::isfinite(figure)) << figure;
  }
  EXPECT_GT(topSpeed.topSpeed, 0.0f);
  EXPECT_GT(topSpeed.topSpeedTime, 0.0f);
}

TEST_F(LocatedRunTest, AgreesAndStaysFiniteAtThePhysicalCorners) {
  struct ShiftPair {
    std::int32_t available;
    std::int32_t quarterMile;
  };
  constexpr ShiftPair kShiftPairs[] = {{0, 0}, {12, 12}};
  int corners = 0;
  int solved = 0;
  for (unsigned highs = 0; highs < (1u << kRealParameters.size()); ++highs) {
    RunCase run{{}, kCommandLineFixedValues};
    for (std::size_t i = 0; i < kRealParameters.size(); ++i) {
      const Parameter& parameter = ParameterOf(kRealParameters[i]);
      SetParameter(run.vehicle, kRealParameters[i],
                   (highs >> i) & 1u ? parameter.physicalHighest
                                     : parameter.physicalLowest);
    }
    for (const ShiftPair& shifts : kShiftPairs) {
      run.vehicle.availableShifts = shifts.available;
      run.vehicle.quarterMileShifts = shifts.quarterMile;
      ASSERT_FALSE(Validate(run.vehicle, RangeSet::kPhysical).has_value())
          << testing::Describe(run);
      SCOPED_TRACE(testing::Describe(run));
      if (ExpectSameRun(run).stepped) ++solved;
      ExpectFiniteFigures(run.vehicle);
      ++corners;
    }
  }
  EXPECT_EQ(corners, 128 * 2);
  EXPECT_GT(solved, 0);
}

// Within the steps the located run walks one at a time around a peak at
// `peakTime` (s).
bool WithinWalk(std::int32_t step, double peakTime) {
  return std::abs(step - peakTime / kTimeStep) <= 3.0;
}

// Each kind of case outside the ranges, drawn at random. The counts make
// sure the sample keeps reaching the runs it is here for: should a change
// to the generator stop it, the test says so rather than passing on
// easier runs.
TEST_F(LocatedRunTest, AgreesOutsideTheRanges) {
  SampleRandom random(kSeed + 1);
  std::array<int, 4> outcomes{};
  int passedAtTheLastSearchedStep = 0;
  int passedAtTheDistancePeak = 0;
  int markPassedAtTheSpeedPeak = 0;
  constexpr auto kFirstOutside =
      static_cast<std::size_t>(CaseKind::kAccepted) + 1;
  // The physical vehicles have tests of their own below.
  constexpr auto kLastOutside = static_cast<std::size_t>(CaseKind::kIrregular);
  for (std::size_t kind = kFirstOutside; kind <= kLastOutside; ++kind) {
    SCOPED_TRACE(testing::CaseKindName(static_cast<CaseKind>(kind)));
    for (int i = 0; i < kOutsideSamplePerKind && !TooManyMismatches(); ++i) {
      const RunCase run =
          DrawCase(static_cast<CaseKind>(kind), random, kTestBounds);
      const RunPair pair = ExpectSameRun(run);
      ++outcomes[static_cast<std::size_t>(
          testing::ClassifyRun(pair, run.fixed))];
      if (!pair.stepped) continue;
      const RunSteps& steps = pair.stepped->steps;
      if (steps.lastStep == run.fixed.stepLimit) ++passedAtTheLastSearchedStep;
      if (WithinWalk(steps.lastStep + 1,
                     testing::sample_detail::DistancePeakTime(pair.terms))) {
        ++passedAtTheDistancePeak;
      }
      for (const std::optional<std::int32_t>& markStep : steps.markSteps) {
        if (markStep &&
            WithinWalk(*markStep,
                       testing::sample_detail::SpeedPeakTime(pair.terms))) {
          ++markPassedAtTheSpeedPeak;
        }
      }
    }
  }
  EXPECT_GT(outcomes[static_cast<std::size_t>(RunOutcome::kBeforeSpeedPeak)],
            0);
  EXPECT_GT(outcomes[static_cast<std::size_t>(RunOutcome::kPastSpeedPeak)], 0);
  EXPECT_GT(outcomes[static_cast<std::size_t>(RunOutcome::kShortOfLimit)], 0);
  EXPECT_GT(outcomes[static_cast<std::size_t>(RunOutcome::kNeverReached)], 0);
  EXPECT_GT(passedAtTheLastSearchedStep, 0);
  EXPECT_GT(passedAtTheDistancePeak, 0);
  EXPECT_GT(markPassedAtTheSpeedPeak, 0);
}

RunCase DefaultWith(FixedValues fixed) { return {DefaultVehicle(), fixed}; }

FixedValues WithLimit(std::int32_t stepLimit, float airDensityFactor = 0.002f) {
  return {.airDensityFactor = airDensityFactor, .stepLimit = stepLimit};
}

// The default vehicle with its distance peaking at `peakTime` (s), at
// `reach` times the quarter mile.
RunCase PeakingAt(double peakTime, double reach) {
  RunCase run{DefaultVehicle(), {}};
  testing::sample_detail::PlaceDistancePeak(run, peakTime, reach);
  return run;
}

struct ChosenCase {
  const char* name;
  RunCase run;
  // Checked too: a case that no longer reaches its run tests nothing.
  RunOutcome outcome;
};

// The edges one at a time, by name. The default vehicle first passes the
// quarter mile at step 10 811; in air 7.5 times as dense, at step 12 225,
// after the speed peak.
TEST_F(LocatedRunTest, AgreesAtChosenEdges) {
  const ChosenCase cases[] = {
      {"passing step is limit + 1", DefaultWith(WithLimit(10810)),
       RunOutcome::kBeforeSpeedPeak},
      {"one step short", DefaultWith(WithLimit(10809)),
       RunOutcome::kShortOfLimit},
      {"past the speed peak, passing step is limit + 1",
       DefaultWith(WithLimit(12224, 0.015f)), RunOutcome::kPastSpeedPeak},
      {"past the speed peak, one step short",
       DefaultWith(WithLimit(12223, 0.015f)), RunOutcome::kShortOfLimit},
      {"negative limit", DefaultWith(WithLimit(-1)), RunOutcome::kShortOfLimit},
      {"limit 0 searches one step", DefaultWith(WithLimit(0)),
       RunOutcome::kShortOfLimit},
      // At the grid's end the located run hands over to stepping.
      {"limit at the grid's end", DefaultWith(WithLimit(kMaxGridStep)),
       RunOutcome::kBeforeSpeedPeak},
      {"distance peaks short of the quarter mile",
       DefaultWith(WithLimit(45000, 0.05f)), RunOutcome::kNeverReached},
      {"passed near the grid's end", PeakingAt(1900.0, 1.01),
       RunOutcome::kPastSpeedPeak},
      // The command line's limit is the grid's end: a run that needs longer
      // has no solution there either.
      {"needs longer than the command line's limit", PeakingAt(2200.0, 1.01),
       RunOutcome::kShortOfLimit},
      {"passed at the first step", PeakingAt(0.0012, 3.0),
       RunOutcome::kPastSpeedPeak},
      {"distance peaks before the first step", PeakingAt(1e-4, 1.5),
       RunOutcome::kNeverReached},
  };
  for (const ChosenCase& c : cases) {
    SCOPED_TRACE(c.name);
    const RunPair pair = ExpectSameRun(c.run);
    EXPECT_EQ(testing::ClassifyRun(pair, c.run.fixed), c.outcome);
  }
}

struct IrregularCase {
  const char* name;
  VehicleSpec vehicle;
  FixedValues fixed;
  bool solved;
};

VehicleSpec DefaultVehicleWith(float VehicleSpec::*field, float value) {
  VehicleSpec vehicle = DefaultVehicle();
  vehicle.*field = value;
  return vehicle;
}

// Terms the located run cannot shape: it steps through these runs itself.
// A NaN distance counts as past the quarter mile, so those runs end at the
// first step.
TEST_F(LocatedRunTest, AgreesOnIrregularTerms) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  VehicleSpec noFrontalArea = DefaultVehicle();
  noFrontalArea.grillArea = 0.0f;
  noFrontalArea.windshieldArea = 0.0f;
  const IrregularCase cases[] = {
      {"no drag",
       DefaultVehicleWith(&VehicleSpec::dragCoefficient, 0.0f),
       {},
       true},
      {"no frontal area", noFrontalArea, {}, true},
      {"no air", DefaultVehicle(), {.airDensityFactor = 0.0f}, true},
      {"negative air", DefaultVehicle(), {.airDensityFactor = -0.002f}, true},
      // Where a positive drag would have the distance peak, well short of
      // the quarter mile, this one still speeds the car up.
      {"strongly negative air",
       DefaultVehicle(),
       {.airDensityFactor = -0.2f},
       true},
      {"no horsepower",
       DefaultVehicleWith(&VehicleSpec::horsepower, 0.0f),
       {},
       false},
      {"no drivetrain",
       DefaultVehicle(),
       {.drivetrainEfficiency = 0.0f},
       false},
      {"negative horsepower",
       DefaultVehicleWith(&VehicleSpec::horsepower, -345.0f),
       {},
       true},
      {"NaN horsepower",
       DefaultVehicleWith(&VehicleSpec::horsepower, kNaN),
       {},
       true},
      {"infinite horsepower",
       DefaultVehicleWith(&VehicleSpec::horsepower, kInfinity),
       {},
       true},
      {"no weight",
       DefaultVehicleWith(&VehicleSpec::weightPounds, 0.0f),
       {},
       true},
  };
  for (const IrregularCase& c : cases) {
    SCOPED_TRACE(c.name);
    const RunPair pair = ExpectSameRun({c.vehicle, c.fixed});
    EXPECT_EQ(pair.stepped.has_value(), c.solved);
  }
}

}  // namespace
}  // namespace quorvel
