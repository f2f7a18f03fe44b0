/*
 * Checks SimulateAcceleration against known printed figures for sample vehicles, and checks which
 * outputs it writes in each outcome. Every run starts from sentinel results and a step count of
 * -7, so a field or count that the run leaves alone shows up unchanged. Solved runs must write the
 * eight run fields and no top-speed field. A run with no solution must write only the flag and the
 * count. Step-limit cases check the exact boundary at which the search gives up.
 */
#include "app/acceleration_run.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "app/testing/sample_vehicles.h"
#include "app/vehicle.h"
#include "gtest/gtest.h"

namespace quorvel {
namespace {

using testing::AsPrinted;
using testing::DefaultVehicle;
using testing::FrontalAreaOf;
using testing::LightVehicle;
using testing::SlowestVehicle;

// All twelve result fields, so that a test can see which ones a run wrote.
constexpr float RunResults::*kRunFields[] = {
    &RunResults::zeroToSixtyTime,      &RunResults::zeroToEightyTime,
    &RunResults::sixtyToEightyTime,    &RunResults::zeroToHundredTime,
    &RunResults::quarterMileTime,      &RunResults::quarterMileSpeed,
    &RunResults::quarterMileWindForce, &RunResults::simulationDistance};
// The four top-speed fields. SimulateAcceleration never writes these, so every test expects them
// to keep their sentinels.
constexpr float RunResults::*kTopSpeedFields[] = {
    &RunResults::topSpeed, &RunResults::topSpeedTime,
    &RunResults::topSpeedDistance, &RunResults::topSpeedWindForce};

// Results holding values no run produces: -101, -102, ... in field order.
RunResults Sentinels() {
  RunResults results;
  // The run fields take -101 to -108 and the top-speed fields continue from -109 to -112, so each
  // field's sentinel is distinct.
  float sentinel = -101.0f;
  for (auto field : kRunFields) results.*field = sentinel--;
  for (auto field : kTopSpeedFields) results.*field = sentinel--;
  return results;
}

// Compares bit patterns, so a field counts as untouched only when it holds exactly the sentinel's
// bits.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Builds fresh sentinels and checks each field in [begin, end). The failure message gives the
// field's index within that range, not within RunResults.
void ExpectUntouched(const RunResults& results,
                     const float RunResults::*const* begin,
                     const float RunResults::*const* end) {
  const RunResults sentinels = Sentinels();
  for (auto field = begin; field != end; ++field) {
    EXPECT_TRUE(SameBits(results.**field, sentinels.**field))
        << "field " << (field - begin) << " holds " << results.**field;
  }
}

// A replaySteps of nullopt leaves the step count unchecked for that case.
struct SolvedRunCase {
  const char* name;
  VehicleSpec vehicle;
  std::optional<std::int32_t> replaySteps;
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

TEST(SimulateAccelerationTest, SolvedRunsGiveTheKnownFigures) {
  const SolvedRunCase cases[] = {
      {"default vehicle", DefaultVehicle(), 10810, "4.832", "8.072", "2.540",
       "11.567", "13.210", "107.582", "106.986", "1319.891"},
      // Never reaches 80 mph: those crossing times are cleared, not kept.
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
    // For the default vehicle, 10810 replay steps give 10.810 s, and the printed 13.210 s means
    // the losses add 2.400 s.
    RunResults results = Sentinels();
    std::int32_t stepCount = -7;
    bool noSolution = false;
    SimulateAcceleration(c.vehicle, FrontalAreaOf(c.vehicle), FixedValues{},
                         stepCount, results, noSolution);

    EXPECT_FALSE(noSolution);
    if (c.replaySteps) {
      EXPECT_EQ(stepCount, *c.replaySteps);
    }
    const std::pair<float, const char*> figures[] = {
        {results.zeroToSixtyTime, c.zeroToSixtyTime},
        {results.zeroToEightyTime, c.zeroToEightyTime},
        {results.sixtyToEightyTime, c.sixtyToEightyTime},
        {results.zeroToHundredTime, c.zeroToHundredTime},
        {results.quarterMileTime, c.quarterMileTime},
        {results.quarterMileSpeed, c.quarterMileSpeed},
        {results.quarterMileWindForce, c.quarterMileWindForce},
        {results.simulationDistance, c.simulationDistance},
    };
    for (const auto& [value, printed] : figures) {
      EXPECT_EQ(AsPrinted(value, printed), printed);
    }
    // The elapsed time is the replay's last grid time plus the losses.
    EXPECT_NEAR(results.quarterMileTime,
                stepCount * 0.001 + c.vehicle.quarterMileShifts * 0.7 +
                    c.vehicle.wheelspinTime,
                1e-5);
    // The replay stops one step before the first step past 1320 ft, so its distance stays within
    // the quarter mile (1319.891 ft for the default vehicle).
    EXPECT_LE(results.simulationDistance, 1320.0f);
    ExpectUntouched(results, std::begin(kTopSpeedFields),
                    std::end(kTopSpeedFields));
  }
}

TEST(SimulateAccelerationTest, NoSolutionWritesNothingButTheFlag) {
  VehicleSpec weak = DefaultVehicle();
  // At 4.5 hp the car does not pass 1320 ft within the default step limit.
  weak.horsepower = 4.5f;
  RunResults results = Sentinels();
  std::int32_t stepCount = -7;
  bool noSolution = false;
  SimulateAcceleration(weak, FrontalAreaOf(weak), FixedValues{}, stepCount,
                       results, noSolution);

  EXPECT_TRUE(noSolution);
  // Equals stepLimit + 1, so the default limit is 45000 steps.
  EXPECT_EQ(stepCount, 45001);
  ExpectUntouched(results, std::begin(kRunFields), std::end(kRunFields));
  ExpectUntouched(results, std::begin(kTopSpeedFields),
                  std::end(kTopSpeedFields));
}

// The default vehicle first passes the quarter mile at step 10 811, so a
// limit of 10 810 still lets that step run while 10 809 stops just short.
TEST(SimulateAccelerationTest, LimitCountsCompletedSteps) {
  struct LimitCase {
    std::int32_t stepLimit;
    bool noSolution;
    std::int32_t stepCount;
  };
  // With limit 10810, step 10811 runs while the count is 10810 and passes 1320 ft, so the count
  // becomes 10811 and then 10810 after the minus one. With limit 10809, the count reaches 10810
  // after step 10810, exceeds the limit, and stays at limit + 1.
  const LimitCase cases[] = {{10810, false, 10810}, {10809, true, 10810}};
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.stepLimit);
    FixedValues fixed;
    fixed.stepLimit = c.stepLimit;
    RunResults results = Sentinels();
    std::int32_t stepCount = -7;
    bool noSolution = false;
    SimulateAcceleration(DefaultVehicle(), FrontalAreaOf(DefaultVehicle()),
                         fixed, stepCount, results, noSolution);

    EXPECT_EQ(noSolution, c.noSolution);
    EXPECT_EQ(stepCount, c.stepCount);
    if (c.noSolution) {
      ExpectUntouched(results, std::begin(kRunFields), std::end(kRunFields));
    } else {
      EXPECT_EQ(AsPrinted(results.quarterMileTime, "13.210"), "13.210");
      EXPECT_EQ(AsPrinted(results.simulationDistance, "1319.891"), "1319.891");
    }
  }
}

TEST(SimulateAccelerationTest, NeverClearsNoSolution) {
  RunResults results;
  std::int32_t stepCount = 0;
  // The run below is solvable, but the flag starts true: SimulateAcceleration only sets it, so
  // callers must reset it between runs.
  bool noSolution = true;
  SimulateAcceleration(DefaultVehicle(), FrontalAreaOf(DefaultVehicle()),
                       FixedValues{}, stepCount, results, noSolution);
  EXPECT_TRUE(noSolution);
}

}  // namespace
}  // namespace quorvel
