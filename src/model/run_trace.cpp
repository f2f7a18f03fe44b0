#include "model/run_trace.h"

#include <algorithm>
#include <utility>

#include "model/frontal_area.h"

namespace quorvel {
namespace {

using MarkedStep = std::pair<std::int32_t, std::bitset<kTraceEventCount>>;

// The marked steps by step, each once with all of its events.
std::vector<MarkedStep> MarkedSteps(const RunSteps& steps) {
  std::vector<MarkedStep> marked;
  const auto mark = [&marked](std::int32_t step, TraceEvent event) {
    auto found = std::ranges::find(marked, step, &MarkedStep::first);
    if (found == marked.end()) {
      marked.emplace_back(step, std::bitset<kTraceEventCount>{});
      found = marked.end() - 1;
    }
    found->second.set(static_cast<std::size_t>(event));
  };
  for (std::size_t index = 0; index < kSpeedMarkCount; ++index) {
    if (const auto step = steps.markSteps[index]) {
      mark(*step, static_cast<TraceEvent>(index));
    }
  }
  mark(steps.lastStep, TraceEvent::kQuarterMile);
  std::ranges::sort(marked, {}, &MarkedStep::first);
  return marked;
}

TraceRow RowAt(const LawTerms& terms, std::int32_t step,
               std::bitset<kTraceEventCount> events) {
  TraceRow row;
  row.step = step;
  row.state = ReplayStep(terms, GridTime(step));
  row.speedMph = SpeedInMph(row.state.speed);
  row.events = events;
  return row;
}

}  // namespace

float SpeedInMph(float feetPerSecond) {
  return static_cast<float>(static_cast<double>(feetPerSecond) *
                            kFeetPerSecondToMph);
}

std::optional<RunTrace> TraceRun(const VehicleSpec& vehicle,
                                 std::int32_t everySteps,
                                 const FixedValues& fixed) {
  const LawTerms terms = FormLawTerms(vehicle, FrontalArea(vehicle), fixed);
  const std::optional<RunSteps> steps = LocateRun(terms, fixed);
  if (!steps) return std::nullopt;

  RunTrace trace;
  trace.steps = *steps;
  trace.figures = FinishRun(terms, *steps, vehicle, fixed);
  const std::vector<MarkedStep> marked = MarkedSteps(*steps);
  trace.rows.reserve(
      static_cast<std::size_t>(steps->lastStep / everySteps + 1) +
      marked.size());

  // Merge the interval's steps with the marked ones, in step order.
  auto nextMark = marked.begin();
  for (std::int32_t step = 0; step <= steps->lastStep; step += everySteps) {
    for (; nextMark != marked.end() && nextMark->first < step; ++nextMark) {
      trace.rows.push_back(RowAt(terms, nextMark->first, nextMark->second));
    }
    std::bitset<kTraceEventCount> events;
    if (nextMark != marked.end() && nextMark->first == step) {
      events = nextMark->second;
      ++nextMark;
    }
    trace.rows.push_back(RowAt(terms, step, events));
    if (steps->lastStep - step < everySteps) break;
  }
  for (; nextMark != marked.end(); ++nextMark) {
    trace.rows.push_back(RowAt(terms, nextMark->first, nextMark->second));
  }
  return trace;
}

}  // namespace quorvel
