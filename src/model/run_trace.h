// The quarter-mile run step by step: the values the run forms at chosen
// steps of its grid, for a table of the run and for charts of it.
//
// A trace holds every multiple of a step interval up to the last step before
// the quarter mile, and the steps the run marks (the first steps past the
// standard speed marks and the last step before the quarter mile, each a
// TraceEvent), each step once.
// Its times are the run's own clock: the wheelspin and shift allowances that
// the figures include are not in them.

#ifndef QUORVEL_MODEL_RUN_TRACE_H_
#define QUORVEL_MODEL_RUN_TRACE_H_

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/marks.h"
#include "model/motion_law.h"
#include "model/quarter_mile.h"
#include "model/speed_marks.h"
#include "model/vehicle.h"

namespace quorvel {

struct TraceRow {
  std::int32_t step = 0;
  // ReplayStep at GridTime(step): time, speed in ft/s, distance, wind force.
  ReplayState state;
  // state.speed in mph, converted as the quarter-mile speed is.
  float speedMph = 0.0f;
  // Indexed by TraceEvent; none for a step that is only on the interval.
  std::bitset<kTraceEventCount> events;
  // The events of the marks asked for at this step (Mark::upperEvent and
  // lowerEvent), in the marks' order, each once. A mark of the report's own
  // speeds (0-60mph) names its step as `events` does.
  std::vector<std::string> markEvents;
};

struct RunTrace {
  RunSteps steps;
  QuarterMileFigures figures;  // the report's figures, allowances included
  // The figures of the marks traced, in their order (MeasureMarks).
  std::vector<MarkFigures> markFigures;
  std::vector<TraceRow> rows;  // by step, ascending, each step once
};

// The trace of `vehicle`'s run at every multiple of `everySteps` grid steps
// (step 0 included) up to steps.lastStep, with the marked steps: the
// report's, and those of `marks` (the step each speed is first passed, the
// step a distance is read at), at which the run's figures of the marks are
// read. Empty when the run has no solution (see RunQuarterMile).
// Precondition: everySteps >= 1; with marks, fixed.stepLimit < kMaxGridStep.
[[nodiscard]] std::optional<RunTrace> TraceRun(
    const VehicleSpec& vehicle, std::int32_t everySteps,
    const FixedValues& fixed = {}, std::span<const Mark> marks = {});

// The mph value of a speed in ft/s, rounded to float as the report's
// quarter-mile speed is.
float SpeedInMph(float feetPerSecond);

}  // namespace quorvel

#endif  // QUORVEL_MODEL_RUN_TRACE_H_
