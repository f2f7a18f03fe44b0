/*
 * Builds a step-by-step trace of the quarter-mile run under either law. For the classic law,
 * TraceRun locates the run and reads its figures and the marks' figures. StepsToMark then gathers
 * every marked step into MarkedSteps, and AddRows merges those steps with the interval's
 * multiples, filling each row through RowAt from ReplayStep. The road law takes the same path
 * through TraceRoadRun, which places its marks on the grid with StepAfter and reads each row from
 * the road run at the step's grid time. AddRows needs the marked steps sorted and each step once,
 * which MarkedSteps::Sorted gives.
 */
#include "model/run_trace.h"

#include <algorithm>
#include <utility>

#include "model/frontal_area.h"
#include "model/road_estimate.h"
#include "model/road_law.h"

namespace quorvel {
namespace {

// A marked step with all of its events.
struct MarkedStep {
  std::int32_t step = 0;
  std::bitset<kTraceEventCount> events;
  std::vector<std::string> markEvents;
};

// Gathers marks by step, so that a step marked by several marks becomes a single row; each lookup
// scans the marked steps linearly.
class MarkedSteps {
 public:
  void Add(std::int32_t step, TraceEvent event) {
    At(step).events.set(static_cast<std::size_t>(event));
  }
  void Add(std::int32_t step, const std::string& markEvent) {
    std::vector<std::string>& names = At(step).markEvents;
    // A name added twice for one step is kept once, in the order it was first added.
    if (std::ranges::find(names, markEvent) == names.end()) {
      names.push_back(markEvent);
    }
  }
  // By step, each once.
  std::vector<MarkedStep> Sorted() && {
    // Sorting need not be stable, because At keeps each step once; the && makes this the last
    // call, since it moves the vector out.
    std::ranges::sort(marked_, {}, &MarkedStep::step);
    return std::move(marked_);
  }

 private:
  // Returns the entry for step, appending an empty one when the step is new.
  MarkedStep& At(std::int32_t step) {
    auto found = std::ranges::find(marked_, step, &MarkedStep::step);
    if (found != marked_.end()) return *found;
    return marked_.emplace_back(MarkedStep{step, {}, {}});
  }
  std::vector<MarkedStep> marked_;
};

std::vector<MarkedStep> StepsToMark(const RunLocator& locator,
                                    const RunSteps& steps,
                                    std::span<const Mark> marks) {
  MarkedSteps marked;
  for (const StandardSpeedMark& mark : kSpeedMarks) {
    // A standard mark the run never passed has no step, and so no event.
    if (const auto step = steps.markSteps[static_cast<std::size_t>(mark.id)]) {
      marked.Add(*step, mark.event);
    }
  }
  // The quarter mile's event always goes on the last step, so every trace has at least one marked
  // row.
  marked.Add(steps.lastStep, TraceEvent::kQuarterMile);
  for (const Mark& mark : marks) {
    // A distance mark has one step, from DistanceStep, named by its upper event; the continue
    // skips the speed lookups below.
    if (mark.kind == Mark::Kind::kDistance) {
      marked.Add(DistanceStep(locator, steps, mark.feet), mark.upperEvent);
      continue;
    }
    // An interval mark adds its lower speed's step here; every mark that reaches the next lookup
    // adds its upper speed's step. A speed that SpeedStep does not find adds nothing.
    if (mark.kind == Mark::Kind::kInterval) {
      if (const auto step = SpeedStep(locator, steps, mark.lower)) {
        marked.Add(*step, mark.lowerEvent);
      }
    }
    if (const auto step = SpeedStep(locator, steps, mark.upper)) {
      marked.Add(*step, mark.upperEvent);
    }
  }
  return std::move(marked).Sorted();
}

// One row holding the classic law's values at step, with the mph speed taken from SpeedInMph.
TraceRow RowAt(const LawTerms& terms, std::int32_t step,
               std::bitset<kTraceEventCount> events,
               std::vector<std::string> markEvents = {}) {
  TraceRow row;
  row.step = step;
  row.state = ReplayStep(terms, GridTime(step));
  row.speedMph = SpeedInMph(row.state.speed);
  row.events = events;
  row.markEvents = std::move(markEvents);
  return row;
}

// Merges the steps on the interval with the marked ones, in step order,
// each a row of rowAt(step, events, markEvents).
template <typename RowOf>
void AddRows(RunTrace& trace, std::int32_t everySteps,
             const std::vector<MarkedStep>& marked, const RowOf& rowAt) {
  const std::int32_t lastStep = trace.steps.lastStep;
  // An upper bound on the row count: lastStep / everySteps + 1 multiples plus every marked step.
  // With lastStep 10 and everySteps 4, that is 3 multiples (0, 4, 8) plus the marks.
  trace.rows.reserve(static_cast<std::size_t>(lastStep / everySteps + 1) +
                     marked.size());
  const auto markedRow = [&](const MarkedStep& step) {
    return rowAt(step.step, step.events, step.markEvents);
  };
  // nextMark walks the sorted marks alongside the multiples; marks that fall between two multiples
  // are emitted before the later one.
  auto nextMark = marked.begin();
  for (std::int32_t step = 0; step <= lastStep; step += everySteps) {
    for (; nextMark != marked.end() && nextMark->step < step; ++nextMark) {
      trace.rows.push_back(markedRow(*nextMark));
    }
    // A marked step that lands on a multiple becomes one row carrying the mark's events, not two
    // rows.
    if (nextMark != marked.end() && nextMark->step == step) {
      trace.rows.push_back(markedRow(*nextMark++));
    } else {
      trace.rows.push_back(rowAt(step, {}, {}));
    }
    // Breaks before step += everySteps could pass lastStep, so the sum never goes beyond it.
    // Example: lastStep 10, everySteps 4, marks at 3, 8 and 10 give rows 0, 3, 4, 8, then the
    // break (10 - 8 < 4), and the tail loop adds 10.
    if (lastStep - step < everySteps) break;
  }
  // Marks after the last multiple, often the quarter mile's, are appended here in order.
  for (; nextMark != marked.end(); ++nextMark) {
    trace.rows.push_back(markedRow(*nextMark));
  }
}

// The road law's grid: the first step whose time is past `t`.
std::int32_t StepAfter(double t) {
  // Starts from the division's estimate, then moves up until the grid time passes t and back down
  // while the step before also passes it, so the result does not rest on the division's rounding.
  auto step = static_cast<std::int32_t>(t / static_cast<double>(kTimeStep));
  while (GridTime(step) <= t) ++step;
  while (step > 0 && GridTime(step - 1) > t) --step;
  return step;
}

// The road law's run traced on the classic law's grid of 1 ms: a step's
// values are the run's at its time, and a mark's step is the first past
// the mark (a speed) or the last before it (a distance, the quarter mile),
// as the classic run marks them.
std::optional<RunTrace> TraceRoadRun(const VehicleSpec& vehicle,
                                     std::int32_t everySteps,
                                     const FixedValues& fixed,
                                     std::span<const Mark> marks) {
  const Estimate estimate = EstimateRoadVehicle(vehicle, fixed, marks);
  // Without the estimate's figures there is no trace.
  if (!estimate.figures) return std::nullopt;
  const RoadTerms terms = *FormRoadTerms(vehicle, estimate.frontalArea, fixed);
  const RoadRun run(terms, kQuarterMile,
                    static_cast<double>(fixed.stepLimit) * 0.001);
  RunTrace trace;
  trace.figures = estimate.figures->run.figures;
  trace.markFigures = estimate.figures->marks;
  // One before the first grid step past the run's end, so the last step's grid time is at or
  // before the end.
  trace.steps.lastStep = StepAfter(run.end().time) - 1;
  // A speed's step is the first grid step after the run reaches that speed; a speed never reached,
  // or reached only after lastStep, gives none.
  const auto speedStep = [&](double speed) -> std::optional<std::int32_t> {
    const auto point = run.AtSpeed(speed);
    if (!point) return std::nullopt;
    const std::int32_t step = StepAfter(point->time);
    if (step > trace.steps.lastStep) return std::nullopt;
    return step;
  };
  MarkedSteps marked;
  for (const StandardSpeedMark& mark : kSpeedMarks) {
    if (const auto step = speedStep(mark.threshold)) {
      // Standard marks fill trace.steps.markSteps as the classic run does, so readers of steps
      // find the road run's marked steps in the same form.
      trace.steps.markSteps[static_cast<std::size_t>(mark.id)] = step;
      marked.Add(*step, mark.event);
    }
  }
  marked.Add(trace.steps.lastStep, TraceEvent::kQuarterMile);
  for (const Mark& mark : marks) {
    if (mark.kind == Mark::Kind::kDistance) {
      // A distance mark takes the last step at or before the time the run covers that distance,
      // the same rule as the quarter mile's.
      marked.Add(StepAfter(run.AtDistance(mark.feet)->time) - 1,
                 mark.upperEvent);
      continue;
    }
    if (mark.kind == Mark::Kind::kInterval) {
      if (const auto step = speedStep(mark.lower.feetPerSecond)) {
        marked.Add(*step, mark.lowerEvent);
      }
    }
    if (const auto step = speedStep(mark.upper.feetPerSecond)) {
      marked.Add(*step, mark.upperEvent);
    }
  }
  AddRows(trace, everySteps, std::move(marked).Sorted(),
          [&](std::int32_t step, std::bitset<kTraceEventCount> events,
              std::vector<std::string> markEvents) {
            // Each row reads the road run at its step's grid time; windForce is formed here as
            // drag times speed squared in double, then rounded to float.
            const RoadPoint point = *run.AtTime(GridTime(step));
            TraceRow row;
            row.step = step;
            row.state = {.t = GridTime(step),
                         .speed = static_cast<float>(point.speed),
                         .distance = static_cast<float>(point.distance),
                         .windForce = static_cast<float>(
                             terms.drag * point.speed * point.speed)};
            row.speedMph = SpeedInMph(row.state.speed);
            row.events = events;
            row.markEvents = std::move(markEvents);
            return row;
          });
  return trace;
}

}  // namespace

float SpeedInMph(float feetPerSecond) {
  // Multiplies in double and rounds to float only once.
  return static_cast<float>(static_cast<double>(feetPerSecond) *
                            kFeetPerSecondToMph);
}

std::optional<RunTrace> TraceRun(const VehicleSpec& vehicle,
                                 std::int32_t everySteps,
                                 const FixedValues& fixed,
                                 std::span<const Mark> marks) {
  // The road law is traced by its own run; everything below serves the classic law.
  if (fixed.law == Law::kRoad) {
    return TraceRoadRun(vehicle, everySteps, fixed, marks);
  }
  const LawTerms terms = FormLawTerms(vehicle, FrontalArea(vehicle), fixed);
  const RunLocator locator(terms);
  const std::optional<RunSteps> steps = LocateRun(locator, fixed);
  // LocateRun found no solution, so there is no trace.
  if (!steps) return std::nullopt;

  RunTrace trace;
  trace.steps = *steps;
  trace.figures = FinishRun(terms, *steps, vehicle, fixed);
  trace.markFigures = MeasureMarks(locator, *steps, vehicle, fixed, marks);
  AddRows(trace, everySteps, StepsToMark(locator, *steps, marks),
          [&terms](std::int32_t step, std::bitset<kTraceEventCount> events,
                   std::vector<std::string> markEvents) {
            return RowAt(terms, step, events, std::move(markEvents));
          });
  return trace;
}

}  // namespace quorvel
