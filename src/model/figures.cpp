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

// The first figure read at `event`; null for none.
constexpr const Figure* FirstReadAt(TraceEvent event) {
  for (const Figure& figure : kFigures) {
    if (figure.event == event) return &figure;
  }
  return nullptr;
}

// The trace names each event by the figures read at it: every event has
// such a figure, a figure with an event names it, and figures read at the
// same step name it alike.
constexpr bool EventsNamedOnce() {
  for (const Figure& figure : kFigures) {
    if (figure.event.has_value() == figure.eventName.empty()) return false;
  }
  for (std::size_t event = 0; event < kTraceEventCount; ++event) {
    const Figure* first = FirstReadAt(static_cast<TraceEvent>(event));
    if (first == nullptr) return false;
    for (const Figure& figure : kFigures) {
      if (figure.event == first->event &&
          figure.eventName != first->eventName) {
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
  return FirstReadAt(event)->eventName;
}

bool IsTime(FigureId id) { return FigureOf(id).quantity == Quantity::kTime; }

}  // namespace quorvel
