// The reference run, kept literal: it walks every step and sums the time
// one step at a time, exactly as the run is defined. LocateRun is checked
// against it.

#include <cstdint>

#include "model/quarter_mile.h"

namespace quorvel {
namespace {

// The search: N, the first step whose distance is not <= 1320 ft (a NaN
// distance counts as past it); empty when fixed.stepLimit + 1 steps do not
// get there.
std::optional<std::int32_t> SearchQuarterMile(const LawTerms& terms,
                                              std::int32_t stepLimit) {
  std::int32_t stepCount = 0;
  double t = 0.0;
  for (;;) {
    if (stepCount > stepLimit) return std::nullopt;
    t += kTimeStep;
    const double s = SearchDistance(terms, t);
    ++stepCount;
    if (!(s <= kQuarterMile)) return stepCount;
  }
}

}  // namespace

std::optional<QuarterMileRun> StepThroughRun(const LawTerms& terms,
                                             const VehicleSpec& vehicle,
                                             const FixedValues& fixed) {
  const std::optional<std::int32_t> passing =
      SearchQuarterMile(terms, fixed.stepLimit);
  if (!passing) return std::nullopt;

  QuarterMileRun run;
  run.steps.lastStep = *passing - 1;
  std::array<float, kSpeedMarkCount> crossingTimes{};
  ReplayState last;
  double t = 0.0;
  for (std::int32_t step = 1; step <= run.steps.lastStep; ++step) {
    t += kTimeStep;
    last = ReplayStep(terms, t);
    // Each mark is recorded once, at the first step that passes it; a NaN
    // speed passes none.
    for (std::size_t mark = 0; mark < kSpeedMarkCount; ++mark) {
      if (!run.steps.markSteps[mark] &&
          last.speed > kSpeedMarks[mark].threshold) {
        run.steps.markSteps[mark] = step;
        crossingTimes[mark] = static_cast<float>(t);
      }
    }
  }
  run.figures = AddLosses(last, crossingTimes, vehicle, fixed);
  return run;
}

}  // namespace quorvel
