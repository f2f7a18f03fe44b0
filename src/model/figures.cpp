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

// Every standard speed mark has the figure of the time to it, read at its
// event, and a figure read at a mark's event is that time; a figure's mark
// is a row of the speed marks' table.
constexpr bool MarksTimed() {
  for (const Figure& figure : kFigures) {
    if (figure.mark &&
        static_cast<std::size_t>(*figure.mark) >= kSpeedMarkCount) {
      return false;
    }
    if (figure.event && IsSpeedMarkEvent(*figure.event) &&
        figure.mark != SpeedMarkOf(*figure.event).id) {
      return false;
    }
  }
  for (const StandardSpeedMark& mark : kSpeedMarks) {
    bool timed = false;
    for (const Figure& figure : kFigures) {
      timed = timed || figure.event == mark.event;
    }
    if (!timed) return false;
  }
  return true;
}
static_assert(MarksTimed());

}  // namespace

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

bool IsTime(FigureId id) { return FigureOf(id).quantity == Quantity::kTime; }

}  // namespace quorvel
