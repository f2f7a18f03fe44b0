#include "formats/mark_report.h"

#include "formats/report_block.h"

namespace quorvel::formats {

std::string MarksBlock(std::span<const Mark> marks, const Estimate& estimate) {
  if (!estimate.figures) return {};
  std::string block = "\n";
  block +=
      BlockLine("Marks, with the run's allowances:", "time s", "speed mph");
  for (std::size_t i = 0; i < marks.size(); ++i) {
    const MarkFigures& figures = estimate.figures->marks[i];
    if (!figures.time) {
      block += BlockLine(marks[i].label + " (not reached)", "", "");
      continue;
    }
    block += BlockLine(marks[i].label, ThreeDecimals(*figures.time),
                       figures.speed ? ThreeDecimals(*figures.speed) : "");
  }
  return block;
}

}  // namespace quorvel::formats
