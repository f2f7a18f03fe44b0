// The chart a sweep draws with --plot: the chosen figures (--y) against
// the last swept option, one line per value of the first when two are
// swept. Planned before the sweep runs, so that a chart that cannot be
// drawn is a usage error before any row is written; drawn from the rows as
// they are written, and written after them.

#ifndef QUORVEL_COMMANDS_SWEEP_PLOT_H_
#define QUORVEL_COMMANDS_SWEEP_PLOT_H_

#include <cstddef>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "charts/sweep_chart.h"
#include "commands/command_line.h"
#include "commands/sweep_command.h"
#include "model/estimate.h"
#include "model/figures.h"
#include "running/output_file.h"

namespace quorvel::commands {

// The figure --plot draws without --y.
inline constexpr FigureId kDefaultSweepFigure = FigureId::kQuarterMileTime;

struct SweepPlot {
  std::string path;
  std::size_t xAxis = 0;                // index into SweepGrid::axes()
  std::optional<std::size_t> lineAxis;  // the first of two swept options
  charts::SweepChartRequest request;    // without rows
};

// The chart --plot asks for; empty without --plot. A swept option is one
// given more than one value. Errors (usage errors): --y without --plot;
// a --plot name of another image type; not one or two swept options; a
// --y item that is no figure column nor a mark of --marks (written as
// given, or as one of its columns); more lines (values of the first of two
// swept options: the message suggests swapping them when that helps),
// figures or units than a chart holds.
[[nodiscard]] std::expected<std::optional<SweepPlot>, std::string>
PlanSweepPlot(const Arguments& arguments, const SweepGrid& grid);

// Appends to `values` what the chart takes from a row the sweep writes
// (`vehicle` and its estimate): the swept value, the first of two swept
// options' value (0 without one), and each chosen figure, NaN where it has
// none.
// Precondition: `plot` was planned for `grid`.
void AppendChartValues(const SweepPlot& plot, const SweepGrid& grid,
                       const VehicleInput& vehicle, const Estimate& estimate,
                       std::vector<double>& values);

// The chart of the rows the sweep writes, drawn from their values as they
// come, each curve reduced to what the chart can show.
class SweepPlotDrawing {
 public:
  // Precondition: `plot` was planned for `grid`.
  SweepPlotDrawing(const SweepPlot& plot, const SweepGrid& grid);

  // Rows' values, as AppendChartValues lays them out.
  void Add(std::span<const double> values);

  // The chart as an SVG document.
  std::string Render() const;

 private:
  charts::SweepChartBuilder builder_;
  std::vector<std::optional<double>> figures_;  // one row's, reused
};

// Writes `svg` to `chart`, opened on plot.path before the rows were
// computed, and commits it: complete or not at all.
[[nodiscard]] std::expected<void, running::WriteError> WriteSweepPlot(
    std::string_view svg, running::Output& chart);

}  // namespace quorvel::commands

#endif  // QUORVEL_COMMANDS_SWEEP_PLOT_H_
