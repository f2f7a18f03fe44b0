/*
 * Builds the marks block from the estimate's per-mark figures, one BlockLine each. Times use
 * ThreeDecimals, and speeds use FigureText in the chosen system's speed unit.
 */
#include "formats/mark_report.h"

#include "formats/number_style.h"
#include "formats/report_block.h"

namespace quorvel::formats {

std::string MarksBlock(std::span<const Mark> marks, const Estimate& estimate,
                       UnitSystem units) {
  if (!estimate.figures) return {};
  const Unit& speed = UnitOf(Quantity::kSpeed, units);
  std::string block = "\n";
  block += BlockLine("Marks, with the run's allowances:", "time s",
                     SpeedHeading(speed));
  for (std::size_t i = 0; i < marks.size(); ++i) {
    // figures->marks is read by the mark's position, so it needs at least marks.size() entries.
    const MarkFigures& figures = estimate.figures->marks[i];
    if (!figures.time) {
      block += BlockLine(marks[i].label + " (not reached)", "", "");
      continue;
    }
    // With no speed figure the speed cell is empty, and BlockLine ends the line at its time.
    block += BlockLine(marks[i].label, ThreeDecimals(*figures.time),
                       figures.speed ? FigureText(*figures.speed, speed) : "");
  }
  return block;
}

}  // namespace quorvel::formats
