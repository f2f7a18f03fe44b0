// The chart a sweep draws with --plot: the chosen figures (--y) against
// the swept value, one line per value of a second swept option. Planned
// before the sweep runs, so that a chart that cannot be drawn is a usage
// error before any row is written; drawn after the rows are written.

#ifndef QUORVEL_COMMANDS_SWEEP_PLOT_H_
#define QUORVEL_COMMANDS_SWEEP_PLOT_H_

#include <cstddef>
#include <expected>
#include <optional>
#include <string>

#include "charts/sweep_chart.h"
#include "commands/command_line.h"
#include "commands/sweep_command.h"
#include "running/output_file.h"

namespace quorvel::commands {

inline constexpr std::string_view kDefaultSweepFigure = "quarter_mile_time_s";

struct SweepPlot {
  std::string path;
  std::size_t xAxis = 0;                // index into SweepGrid::axes()
  std::optional<std::size_t> lineAxis;  // the slower-varying swept option
  charts::SweepChartRequest request;    // without rows
};

// The chart --plot asks for; empty without --plot. A swept option is one
// given more than one value. Errors (usage errors): --y without --plot;
// not one or two swept options; a --y item that is no figure column; more
// curves (figures times values of the second option) or units than a
// chart holds.
[[nodiscard]] std::expected<std::optional<SweepPlot>, std::string>
PlanSweepPlot(const Arguments& arguments, const SweepGrid& grid);

// The chart of every combination of `grid` whose shift counts fit (the
// rows the sweep writes), as an SVG document.
// Precondition: `plot` was planned for `grid`.
std::string DrawSweepPlot(const SweepPlot& plot, const SweepGrid& grid);

// Draws the chart and writes it to `chart`, opened on plot.path before the
// rows were computed, and commits it: complete or not at all.
[[nodiscard]] std::expected<void, running::WriteError> WriteSweepPlot(
    const SweepPlot& plot, const SweepGrid& grid, running::Output& chart);

}  // namespace quorvel::commands

#endif  // QUORVEL_COMMANDS_SWEEP_PLOT_H_
