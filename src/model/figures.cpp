#include "model/figures.h"

namespace quorvel {
namespace {

constexpr bool TableInIdOrder() {
  for (std::size_t i = 0; i < kFigures.size(); ++i) {
    if (static_cast<std::size_t>(kFigures[i].id) != i) return false;
  }
  return true;
}
static_assert(TableInIdOrder());

constexpr bool ColumnsNamedWithTheirUnits() {
  for (const Figure& figure : kFigures) {
    if (!NamedWithUnit(figure.column, figure.quantity)) return false;
  }
  return true;
}
static_assert(ColumnsNamedWithTheirUnits());

// The index of the first figure read at `event`; kFigures.size() for none.
// An index, not a pointer: under the address sanitizer GCC will not
// compare a global's address with null in a constant expression.
constexpr std::size_t FirstReadAt(TraceEvent event) {
  std::size_t index = 0;
  while (index < kFigures.size() && kFigures[index].event != event) ++index;
  return index;
}

// The trace names each event by the figures read at it: every event has
// such a figure, a figure with an event names it, and figures read at the
// same step name it alike.
constexpr bool EventsNamedOnce() {
  for (const Figure& figure : kFigures) {
    if (figure.event.has_value() == figure.eventName.empty()) return false;
  }
  for (std::size_t event = 0; event < kTraceEventCount; ++event) {
    const std::size_t first = FirstReadAt(static_cast<TraceEvent>(event));
    if (first == kFigures.size()) return false;
    for (const Figure& figure : kFigures) {
      if (figure.event == kFigures[first].event &&
          figure.eventName != kFigures[first].eventName) {
        return false;
      }
    }
  }
  return true;
}
static_assert(EventsNamedOnce());

}  // namespace

const Figure& FigureOf(FigureId id) {
  return kFigures[static_cast<std::size_t>(id)];
}

const Figure* FindFigureByColumn(std::string_view column) {
  for (const Figure& figure : kFigures) {
    if (figure.column == column) return &figure;
  }
  return nullptr;
}

std::optional<float> FigureValue(const Estimate& estimate, FigureId id) {
  if (id == FigureId::kFrontalArea) return estimate.frontalArea;
  if (!estimate.figures) return std::nullopt;
  const Figure& figure = FigureOf(id);
  if (figure.mark && !estimate.figures->run.steps
                          .markSteps[static_cast<std::size_t>(*figure.mark)]) {
    return std::nullopt;
  }
  return figure.read(*estimate.figures);
}

std::string_view TraceEventName(TraceEvent event) {
  return kFigures[FirstReadAt(event)].eventName;
}

bool IsTime(FigureId id) { return FigureOf(id).quantity == Quantity::kTime; }

}  // namespace quorvel
