/*
 * Checks TraceRun on three sample vehicles at intervals of 1, 7, 100 and 1000 steps. Each row must
 * hold the classic law's values at its step to the bit, and the rows must be the interval's
 * multiples plus the marked steps, ascending, with each event at the step the run gives it. The
 * marked rows alone must rebuild the report's figures. Further cases cover an interval longer than
 * the run and a run with no solution.
 */
#include "model/run_trace.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>

#include "model/estimate.h"
#include "model/frontal_area.h"
#include "model/parameters.h"
#include "model/testing/sample_vehicles.h"

namespace quorvel {
namespace {

struct VehicleCase {
  const char* name;
  VehicleSpec vehicle;
};

const VehicleCase kVehicles[] = {
    {"default vehicle", DefaultVehicle()},
    {"slowest vehicle", testing::SlowestVehicle()},
    {"light vehicle", testing::LightVehicle(1)},
};

// Intervals on and off the marked steps; 1 holds every step.
constexpr std::int32_t kIntervals[] = {1, 7, 100, 1000};

// Compares values by their bits, so 0 and -0 differ and a NaN matches only the same NaN.
std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }
std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }

TEST(RunTraceTest, RowsAreTheLawsValuesAtTheirSteps) {
  for (const VehicleCase& c : kVehicles) {
    const LawTerms terms =
        FormLawTerms(c.vehicle, FrontalArea(c.vehicle), FixedValues{});
    for (const std::int32_t every : kIntervals) {
      SCOPED_TRACE(std::to_string(every) + " steps, " + c.name);
      const std::optional<RunTrace> trace = TraceRun(c.vehicle, every);
      ASSERT_TRUE(trace.has_value());
      for (const TraceRow& row : trace->rows) {
        // The terms are formed with default fixed values, the ones TraceRun uses when none are
        // passed, so every row must equal a fresh ReplayStep at its grid time.
        const ReplayState law = ReplayStep(terms, GridTime(row.step));
        ASSERT_EQ(Bits(row.state.t), Bits(law.t)) << row.step;
        ASSERT_EQ(Bits(row.state.speed), Bits(law.speed)) << row.step;
        ASSERT_EQ(Bits(row.state.distance), Bits(law.distance)) << row.step;
        ASSERT_EQ(Bits(row.state.windForce), Bits(law.windForce)) << row.step;
        // The mph value must be the double product rounded once to float, as SpeedInMph forms it.
        ASSERT_EQ(Bits(row.speedMph),
                  Bits(static_cast<float>(static_cast<double>(law.speed) *
                                          kFeetPerSecondToMph)))
            << row.step;
      }
    }
  }
}

TEST(RunTraceTest, RowsAreTheIntervalsMultiplesAndTheMarkedStepsEachOnce) {
  for (const VehicleCase& c : kVehicles) {
    for (const std::int32_t every : kIntervals) {
      SCOPED_TRACE(std::to_string(every) + " steps, " + c.name);
      const std::optional<RunTrace> trace = TraceRun(c.vehicle, every);
      ASSERT_TRUE(trace.has_value());
      const RunSteps& steps = trace->steps;
      // The next multiple expected; a row on it advances it, so a skipped multiple shows up as a
      // later row that is either eventless or past nextMultiple.
      std::int32_t nextMultiple = 0;
      std::array<int, kTraceEventCount> eventCounts{};
      std::optional<std::int32_t> previous;
      for (const TraceRow& row : trace->rows) {
        if (previous) {
          ASSERT_GT(row.step, *previous);
        }
        previous = row.step;
        ASSERT_LE(row.step, steps.lastStep);
        if (row.step == nextMultiple) {
          nextMultiple += every;
        } else {
          // Off the interval: only a marked step belongs here.
          ASSERT_TRUE(row.events.any()) << row.step;
          // A marked row off the interval must fall before the next multiple, or a multiple was
          // skipped.
          ASSERT_LT(row.step, nextMultiple);
        }
        for (std::size_t event = 0; event < kTraceEventCount; ++event) {
          if (!row.events[event]) continue;
          ++eventCounts[event];
          const std::optional<std::int32_t> expected =
              event < kSpeedMarkCount ? steps.markSteps[event]
                                      : std::optional(steps.lastStep);
          EXPECT_EQ(std::optional(row.step), expected) << event;
        }
      }
      // Every multiple up to the last step is there.
      EXPECT_GT(nextMultiple, steps.lastStep);
      for (std::size_t mark = 0; mark < kSpeedMarkCount; ++mark) {
        // Each speed mark's event appears exactly once when the run passed it, and never
        // otherwise.
        EXPECT_EQ(eventCounts[mark], steps.markSteps[mark] ? 1 : 0) << mark;
      }
      EXPECT_EQ(eventCounts[static_cast<std::size_t>(TraceEvent::kQuarterMile)],
                1);
    }
  }
}

// The marked rows alone, with the allowances added, give the report's
// figures; and each is where the run's definition puts it.
TEST(RunTraceTest, MarkedRowsGiveBackTheReportsFigures) {
  for (const VehicleCase& c : kVehicles) {
    SCOPED_TRACE(c.name);
    const LawTerms terms =
        FormLawTerms(c.vehicle, FrontalArea(c.vehicle), FixedValues{});
    const std::optional<RunTrace> trace = TraceRun(c.vehicle, 100);
    ASSERT_TRUE(trace.has_value());
    std::array<float, kSpeedMarkCount> crossingTimes{};
    std::optional<ReplayState> last;
    for (const TraceRow& row : trace->rows) {
      for (std::size_t mark = 0; mark < kSpeedMarkCount; ++mark) {
        if (!row.events[mark]) continue;
        // The crossing time is taken from the row's state as a float, the form AddLosses takes.
        crossingTimes[mark] = static_cast<float>(row.state.t);
        // The first step past the mark.
        const float threshold = kSpeedMarks[mark].threshold;
        // The mark's step is the first past its threshold: its speed is above the threshold and
        // the step before is at or below it.
        EXPECT_GT(row.state.speed, threshold);
        EXPECT_LE(ReplaySpeed(terms, GridTime(row.step - 1)), threshold);
      }
      if (row.events[static_cast<std::size_t>(TraceEvent::kQuarterMile)]) {
        last = row.state;
        // The quarter mile's step is the last whose search distance is still within the quarter
        // mile.
        EXPECT_LE(SearchDistance(terms, GridTime(row.step)), kQuarterMile);
        EXPECT_GT(SearchDistance(terms, GridTime(row.step + 1)), kQuarterMile);
      }
    }
    ASSERT_TRUE(last.has_value());
    const Estimate estimate = EstimateVehicle(c.vehicle);
    ASSERT_TRUE(estimate.figures.has_value());
    // Adding the allowances to the last row's state and the crossing times must give the
    // estimate's figures exactly, and the trace must carry those same figures.
    EXPECT_EQ(AddLosses(*last, crossingTimes, c.vehicle, FixedValues{}),
              estimate.figures->run.figures);
    EXPECT_EQ(trace->figures, estimate.figures->run.figures);
  }
}

TEST(RunTraceTest, AnIntervalLongerThanTheRunKeepsTheStartAndTheMarks) {
  const std::optional<RunTrace> trace =
      TraceRun(DefaultVehicle(), kMaxGridStep);
  ASSERT_TRUE(trace.has_value());
  // Only step 0 is a multiple here. Five rows therefore mean step 0, with no event, plus four
  // distinct marked steps after it, one for each of the four events.
  ASSERT_EQ(trace->rows.size(), 5u);
  EXPECT_EQ(trace->rows.front().step, 0);
  EXPECT_TRUE(trace->rows.front().events.none());
  EXPECT_EQ(trace->rows.back().step, trace->steps.lastStep);
}

TEST(RunTraceTest, ARunWithoutSolutionHasNoTrace) {
  FixedValues fixed;
  // A step limit of 100 is too short for the default vehicle to pass the quarter mile, so there is
  // no solution and no trace.
  fixed.stepLimit = 100;
  EXPECT_FALSE(TraceRun(DefaultVehicle(), 1, fixed).has_value());
}

}  // namespace
}  // namespace quorvel
