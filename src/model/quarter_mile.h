// The standing-start quarter-mile run.
//
// The law is evaluated on the 1 ms grid: a search finds N, the first step
// whose distance passes 1320 ft; a replay of steps 1 to N - 1 records the
// first step at which the speed passes each standard speed mark (60, 80
// and 100 mph, speed_marks.h); the figures are
// those of step N - 1 with the shift and wheelspin losses added.
//
// Every step's values depend on its number alone, so a run is fully told by
// N and its crossing steps (RunSteps). Two implementations find them:
// StepThroughRun walks every step with a time summed step by step, as the
// definition reads, and is the reference; LocateRun finds the same steps
// with a few evaluations of the law. Their figures agree bit for bit.

#ifndef QUORVEL_MODEL_QUARTER_MILE_H_
#define QUORVEL_MODEL_QUARTER_MILE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "model/motion_law.h"
#include "model/speed_marks.h"
#include "model/vehicle.h"

namespace quorvel {

struct RunSteps {
  // N - 1: the last step that does not pass the quarter mile (0 when the
  // first step already passes it).
  std::int32_t lastStep = 0;
  // Indexed by SpeedMark: the first step in 1..lastStep whose speed passes
  // the mark; empty when there is none.
  std::array<std::optional<std::int32_t>, kSpeedMarkCount> markSteps;

  friend bool operator==(const RunSteps&, const RunSteps&) = default;
};

struct QuarterMileRun {
  RunSteps steps;
  QuarterMileFigures figures;
};

class RunLocator;

// The run of `vehicle`, whose law's terms `locator` searches (FormLawTerms),
// as located by LocateRun, with its figures. Empty when the distance does
// not pass 1320 ft within fixed.stepLimit + 1 steps (no solution).
[[nodiscard]] std::optional<QuarterMileRun> RunQuarterMile(
    const RunLocator& locator, const VehicleSpec& vehicle,
    const FixedValues& fixed);

// The reference: the search and the replay step by step, the time summed
// one step at a time. Reads vehicle.quarterMileShifts and wheelspinTime.
// Precondition: fixed.stepLimit < INT32_MAX.
[[nodiscard]] std::optional<QuarterMileRun> StepThroughRun(
    const LawTerms& terms, const VehicleSpec& vehicle,
    const FixedValues& fixed);

// The steps StepThroughRun walks to, found with few evaluations of the law.
// A step limit of kMaxGridStep or more, beyond the grid whose times it forms
// directly, it leaves to StepThroughRun.
// Precondition: fixed.stepLimit < INT32_MAX.
[[nodiscard]] std::optional<RunSteps> LocateRun(const LawTerms& terms,
                                                const FixedValues& fixed);
// The same with the locator of those terms, for a caller that searches the
// run further (the marks): the continuous law is then formed once.
[[nodiscard]] std::optional<RunSteps> LocateRun(const RunLocator& locator,
                                                const FixedValues& fixed);

// A time of the run with its allowances: `crossing` (s, the run's own clock
// as the finish holds it) plus `shiftShare` of the quarter-mile shift time
// (vehicle.quarterMileShifts times fixed.shiftTime) plus the wheelspin time,
// summed in double in that order. The report's times are this with their
// mark's share (StandardSpeedMark::shiftShare), the quarter mile's 1; the
// caller rounds to float where the figure is stored.
double AllowedTime(double crossing, double shiftShare,
                   const VehicleSpec& vehicle, const FixedValues& fixed);

// The figures of a run from the replay's state at its last step and the
// times at which the speed passed each mark, indexed by SpeedMark (0 for a
// mark not passed): the losses of vehicle.quarterMileShifts shifts and of
// vehicle.wheelspinTime are added to the times, and sixty to eighty leaves out
// one shift's time (none without a quarter-mile shift).
QuarterMileFigures AddLosses(
    const ReplayState& last,
    const std::array<float, kSpeedMarkCount>& crossingTimes,
    const VehicleSpec& vehicle, const FixedValues& fixed);

// Finds the steps at which one vehicle's run passes distances and speeds,
// as LocateRun finds the quarter mile's and the speed marks': the
// continuous law that guesses them and its peaks are formed once, for any
// number of searches. Holds `terms` by reference: they outlive it.
class RunLocator {
 public:
  explicit RunLocator(const LawTerms& terms);

  // The first step in 1..lastSearchStep whose distance, as the search forms
  // it (SearchDistance), is not <= `feet`; empty when none is.
  // Precondition: lastSearchStep <= kMaxGridStep.
  [[nodiscard]] std::optional<std::int32_t> DistanceStep(
      double feet, std::int32_t lastSearchStep) const;

  // The first step in 1..lastStep whose reported speed (ReplaySpeed) is
  // greater than `threshold` (ft/s); empty when none is.
  // Precondition: lastStep <= kMaxGridStep.
  [[nodiscard]] std::optional<std::int32_t> SpeedStep(
      float threshold, std::int32_t lastStep) const;

  // The terms searched.
  const LawTerms& terms() const { return terms_; }
  // Whether the terms are all finite and positive, the law's shape known.
  bool regular() const { return regular_; }

 private:
  const LawTerms& terms_;
  // False for terms not all finite and positive: the law's shape is then
  // unknown, and the steps are walked one at a time.
  bool regular_ = false;
  // The search's distance law, for any terms: the irregular are walked
  // with it too. In u = sqrt(t) it is the continuous distance law
  // A u^3 - B u^6.
  SearchDistanceLaw distanceLaw_;
  // The continuous corrected speed law a u - b u^4, and where the two
  // laws peak.
  double a_ = 0.0, b_ = 0.0;
  double distancePeakU_ = 0.0, speedPeakU_ = 0.0;
};

// The longest step limit the located run finds the steps of itself, and so
// the longest that located_run_check compares with the stepping run: the
// command line's (the dialogue keeps FixedValues' 45 000 steps).
inline constexpr std::int32_t kLongestLocatedStepLimit = kMaxGridStep - 1;

// The figures of a run whose steps are known.
QuarterMileFigures FinishRun(const LawTerms& terms, const RunSteps& steps,
                             const VehicleSpec& vehicle,
                             const FixedValues& fixed);

}  // namespace quorvel

#endif  // QUORVEL_MODEL_QUARTER_MILE_H_
