#include "model/run_trace.h"

#include <algorithm>
#include <utility>

#include "model/frontal_area.h"

namespace quorvel {
namespace {

// A marked step with all of its events.
struct MarkedStep {
  std::int32_t step = 0;
  std::bitset<kTraceEventCount> events;
  std::vector<std::string> markEvents;
};

class MarkedSteps {
 public:
  void Add(std::int32_t step, TraceEvent event) {
    At(step).events.set(static_cast<std::size_t>(event));
  }
  void Add(std::int32_t step, const std::string& markEvent) {
    std::vector<std::string>& names = At(step).markEvents;
    if (std::ranges::find(names, markEvent) == names.end()) {
      names.push_back(markEvent);
    }
  }
  // By step, each once.
  std::vector<MarkedStep> Sorted() && {
    std::ranges::sort(marked_, {}, &MarkedStep::step);
    return std::move(marked_);
  }

 private:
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
    if (const auto step = steps.markSteps[static_cast<std::size_t>(mark.id)]) {
      marked.Add(*step, mark.event);
    }
  }
  marked.Add(steps.lastStep, TraceEvent::kQuarterMile);
  for (const Mark& mark : marks) {
    if (mark.kind == Mark::Kind::kDistance) {
      marked.Add(DistanceStep(locator, steps, mark.feet), mark.upperEvent);
      continue;
    }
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

TraceRow RowAt(const LawTerms& terms, const MarkedStep& marked) {
  return RowAt(terms, marked.step, marked.events, marked.markEvents);
}

}  // namespace

float SpeedInMph(float feetPerSecond) {
  return static_cast<float>(static_cast<double>(feetPerSecond) *
                            kFeetPerSecondToMph);
}

std::optional<RunTrace> TraceRun(const VehicleSpec& vehicle,
                                 std::int32_t everySteps,
                                 const FixedValues& fixed,
                                 std::span<const Mark> marks) {
  const LawTerms terms = FormLawTerms(vehicle, FrontalArea(vehicle), fixed);
  const RunLocator locator(terms);
  const std::optional<RunSteps> steps = LocateRun(locator, fixed);
  if (!steps) return std::nullopt;

  RunTrace trace;
  trace.steps = *steps;
  trace.figures = FinishRun(terms, *steps, vehicle, fixed);
  trace.markFigures = MeasureMarks(locator, *steps, vehicle, fixed, marks);
  const std::vector<MarkedStep> marked = StepsToMark(locator, *steps, marks);
  trace.rows.reserve(
      static_cast<std::size_t>(steps->lastStep / everySteps + 1) +
      marked.size());

  // Merge the interval's steps with the marked ones, in step order.
  auto nextMark = marked.begin();
  for (std::int32_t step = 0; step <= steps->lastStep; step += everySteps) {
    for (; nextMark != marked.end() && nextMark->step < step; ++nextMark) {
      trace.rows.push_back(RowAt(terms, *nextMark));
    }
    if (nextMark != marked.end() && nextMark->step == step) {
      trace.rows.push_back(RowAt(terms, *nextMark++));
    } else {
      trace.rows.push_back(RowAt(terms, step, {}));
    }
    if (steps->lastStep - step < everySteps) break;
  }
  for (; nextMark != marked.end(); ++nextMark) {
    trace.rows.push_back(RowAt(terms, *nextMark));
  }
  return trace;
}

}  // namespace quorvel
