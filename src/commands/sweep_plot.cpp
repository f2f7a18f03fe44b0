/*
 * Turns the sweep's command line into a chart plan, lays out each written row's chart values as a
 * flat list of doubles, and feeds those values to a chart builder that renders the SVG.
 * PlanSweepPlot runs first and checks the request with SweepChart, so Render can take the
 * builder's result without checking it. AppendChartValues and SweepPlotDrawing::Add share one row
 * layout: the x value, the line value, then one slot per figure, with NaN standing for a figure
 * that has no value. WriteSweepPlot then writes the rendered document and commits it.
 */
#include "commands/sweep_plot.h"

#include <cmath>
#include <limits>
#include <variant>
#include <vector>

#include "charts/chart_file_name.h"
#include "commands/figure_names.h"
#include "formats/row_format.h"
#include "model/parameters.h"
#include "values/parameter_text.h"
#include "values/vehicle_options.h"

namespace quorvel::commands {
namespace {

// Splits the --y list at commas, or uses the default figure's column when there is no --y, and
// resolves each item as a figure column, a mark of `marks` or one of that mark's columns. The
// first item that resolves to nothing is the error, so a trailing comma fails on its empty item.
// For "a,b", the comma at 1 gives "a" and start 2; no comma follows, so substr runs to the end,
// giving "b", and the list is returned.
[[nodiscard]] std::expected<std::vector<charts::SweepFigure>, std::string>
ReadFigures(const std::optional<std::string>& text, std::span<const Mark> marks,
            UnitSystem units) {
  const std::string_view list =
      text ? std::string_view(*text) : FigureOf(kDefaultSweepFigure).column;
  std::vector<charts::SweepFigure> figures;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = list.find(',', start);
    const std::string_view item = list.substr(start, comma - start);
    const std::optional<charts::SweepFigure> figure =
        charts::FindSweepFigure(item, marks, units);
    if (!figure) {
      return std::unexpected(
          "--y " + values::Quoted(item) + " is not a figure's output column" +
          FigureSuggestion(item, formats::FigureChoice::kAll, units) +
          " (accepted: " +
          formats::FigureColumnList(formats::FigureChoice::kAll, units) +
          (marks.empty() ? "" : ", a mark of --marks or its columns") + ")");
    }
    figures.push_back(*figure);
    if (comma == std::string_view::npos) return figures;
    start = comma + 1;
  }
}

// The figure's value in `estimate`; empty where it has none.
std::optional<float> ChartValue(const charts::SweepFigure& figure,
                                const Estimate& estimate) {
  // A plain figure comes straight from the estimate. A mark's value comes from the MarkFigures at
  // the mark's index, as its speed or its time, and is empty when the estimate carries no figures.
  if (!figure.mark) return FigureValue(estimate, figure.id);
  if (!estimate.figures) return std::nullopt;
  const MarkFigures& mark = estimate.figures->marks[figure.mark->index];
  return figure.mark->speed ? mark.speed : mark.time;
}

std::string OptionName(const values::SweepAxis& axis) {
  return "--" + std::string(values::OptionName(axis.id()));
}

// The error for more lines than a chart holds, with the way out: the
// options the other way round, when the x axis' option has few enough
// values.
std::string TooManyLines(const values::SweepAxis& lines,
                         const values::SweepAxis& across) {
  std::string message = std::string(charts::kTooManyLines) +
                        " (the last is the x axis): " + OptionName(lines) +
                        " has " + std::to_string(lines.count()) + " values";
  // Swapping only helps when the x axis' option would itself fit as lines. Weight with 9 values
  // against horsepower with 2 suggests horsepower first, for 2 lines; 9 values against 17 asks to
  // cut one of them.
  if (across.count() <= static_cast<std::int64_t>(charts::kMaxSweepCurves)) {
    return message + "; swap the options, " + OptionName(across) +
           " first, for " + std::to_string(across.count()) + " lines";
  }
  return message + " and " + OptionName(across) + " " +
         std::to_string(across.count()) + ": sweep at most " +
         std::to_string(charts::kMaxSweepCurves) + " values of one of them";
}

double AsDouble(const ParameterValue& value) {
  return std::visit([](auto number) { return static_cast<double>(number); },
                    value);
}

}  // namespace

std::expected<std::optional<SweepPlot>, std::string> PlanSweepPlot(
    const Arguments& arguments, const SweepGrid& grid) {
  // Without --plot, the one error is --y given alone; otherwise there is nothing to plan.
  if (!arguments.sweep.plotPath) {
    if (arguments.sweep.figures) return std::unexpected("--y needs --plot");
    return std::nullopt;
  }
  if (auto named =
          charts::CheckChartFileName("--plot", *arguments.sweep.plotPath);
      !named) {
    return std::unexpected(named.error());
  }
  // Holds indexes into all the grid's axes. Single-value options stay in the grid but are not
  // swept, so xAxis can be any axis index, not a position among the swept ones.
  std::vector<std::size_t> swept;
  for (std::size_t i = 0; i < grid.axes().size(); ++i) {
    if (grid.axes()[i].count() > 1) swept.push_back(i);
  }
  if (swept.empty() || swept.size() > 2) {
    return std::unexpected(
        "--plot draws a sweep of one or two options of several values; "
        "this one has " +
        std::to_string(swept.size()));
  }
  // Figures are read before the line count is checked, so a bad --y item is reported ahead of too
  // many lines.
  auto figures =
      ReadFigures(arguments.sweep.figures, arguments.marks, arguments.units);
  if (!figures) return std::unexpected(figures.error());

  SweepPlot plot;
  plot.path = *arguments.sweep.plotPath;
  // The last swept axis varies fastest, so it becomes the x axis; the first of two becomes the
  // lines.
  plot.xAxis = swept.back();
  plot.request.swept =
      charts::SweptOptionOf(grid.axes()[plot.xAxis].id(), arguments.units);
  if (swept.size() == 2) {
    plot.lineAxis = swept.front();
    plot.request.lines =
        charts::SweptOptionOf(grid.axes()[swept.front()].id(), arguments.units);
  }
  plot.request.figures = std::move(*figures);
  if (plot.lineAxis && grid.axes()[*plot.lineAxis].count() >
                           static_cast<std::int64_t>(charts::kMaxSweepCurves)) {
    return std::unexpected(
        TooManyLines(grid.axes()[*plot.lineAxis], grid.axes()[plot.xAxis]));
  }
  // The rest of what can make a chart impossible does not depend on rows.
  if (auto chart = charts::SweepChart(plot.request); !chart) {
    return std::unexpected(chart.error());
  }
  return plot;
}

void AppendChartValues(const SweepPlot& plot, const SweepGrid& grid,
                       const VehicleInput& vehicle, const Estimate& estimate,
                       std::vector<double>& values) {
  // The x value is scaled by the same unit factor the drawing's x range uses. The line value goes
  // in as the grid holds it, or 0.0 when there is no line axis.
  values.push_back(AsDouble(GetValue(vehicle, grid.axes()[plot.xAxis].id())) *
                   plot.request.swept.valueUnit->perProgramUnit);
  values.push_back(
      plot.lineAxis
          ? AsDouble(GetValue(vehicle, grid.axes()[*plot.lineAxis].id()))
          : 0.0);
  for (const charts::SweepFigure& figure : plot.request.figures) {
    const std::optional<float> value = ChartValue(figure, estimate);
    values.push_back(value ? *value * figure.scale
                           : std::numeric_limits<double>::quiet_NaN());
  }
}

// The x range runs from the x axis' lowest to its highest value, scaled the way AppendChartValues
// scales each x value.
SweepPlotDrawing::SweepPlotDrawing(const SweepPlot& plot, const SweepGrid& grid)
    : builder_(plot.request,
               AsDouble(grid.axes()[plot.xAxis].Lowest()) *
                   plot.request.swept.valueUnit->perProgramUnit,
               AsDouble(grid.axes()[plot.xAxis].Highest()) *
                   plot.request.swept.valueUnit->perProgramUnit),
      figures_(plot.request.figures.size()) {}

void SweepPlotDrawing::Add(std::span<const double> values) {
  const std::size_t stride = 2 + figures_.size();
  // Reads rows in strides of 2 plus the figure count and ignores a trailing part shorter than a
  // stride. Each NaN slot becomes an empty figure again.
  for (std::size_t row = 0; row + stride <= values.size(); row += stride) {
    for (std::size_t f = 0; f < figures_.size(); ++f) {
      const double value = values[row + 2 + f];
      figures_[f] = std::isnan(value) ? std::nullopt : std::optional(value);
    }
    builder_.Add(values[row], values[row + 1], figures_);
  }
}

std::string SweepPlotDrawing::Render() const {
  // Planning checked everything the chart refuses.
  return charts::RenderLineChart(*builder_.Finish());
}

std::expected<void, running::WriteError> WriteSweepPlot(
    std::string_view svg, running::Output& chart) {
  // A failed write returns its error before Commit, so the chart is not committed.
  if (auto written = chart.Write(svg); !written) return written;
  return chart.Commit();
}

}  // namespace quorvel::commands
