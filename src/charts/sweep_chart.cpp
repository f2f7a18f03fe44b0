#include "charts/sweep_chart.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "charts/mark_title.h"
#include "formats/figure_words.h"
#include "formats/number_style.h"
#include "formats/unit_columns.h"
#include "io/decimal_text.h"
#include "values/vehicle_options.h"

namespace quorvel::charts {
namespace {

// The chart's subject: one or two figures by name, more as "figures".
std::string Subject(const std::vector<SweepFigure>& figures) {
  if (figures.size() > 2) return "figures";
  std::string text(figures.front().label);
  if (figures.size() == 2) text += " and " + std::string(figures[1].label);
  return text;
}

// The panels' units, in the order the figures bring them: one panel each.
std::vector<std::string_view> PanelUnits(
    const std::vector<SweepFigure>& figures) {
  std::vector<std::string_view> units;
  for (const SweepFigure& figure : figures) {
    if (std::ranges::find(units, figure.unit) == units.end()) {
      units.push_back(figure.unit);
    }
  }
  return units;
}

std::string Capitalised(std::string text) {
  if (!text.empty() && text.front() >= 'a' && text.front() <= 'z') {
    text.front() = static_cast<char>(text.front() - 'a' + 'A');
  }
  return text;
}

}  // namespace

std::optional<SweepFigure> FindSweepFigure(std::string_view column,
                                           std::span<const Mark> marks,
                                           UnitSystem units) {
  for (const Figure& figure : kFigures) {
    const std::string_view named = formats::FigureColumn(figure, units);
    if (column != named) continue;
    const Unit& unit = UnitOf(figure.quantity, units);
    return SweepFigure{
        figure.id,          std::nullopt,
        std::string(named), std::string(formats::FigureLabel(figure.id)),
        unit.symbol,        unit.quantityName,
        unit.perProgramUnit};
  }
  for (std::size_t i = 0; i < marks.size(); ++i) {
    const Mark& mark = marks[i];
    const bool speed = !mark.speedColumn.empty() && column == mark.speedColumn;
    if (!speed && column != mark.timeColumn && column != mark.label) continue;
    const Unit& unit =
        UnitOf(speed ? Quantity::kSpeed : Quantity::kTime, units);
    return SweepFigure{
        FigureId::kFrontalArea,
        MarkFigureSource{i, speed},
        speed ? mark.speedColumn : mark.timeColumn,
        speed ? "speed at " + MarkTitle(mark) : MarkTitle(mark) + " time",
        unit.symbol,
        unit.quantityName,
        unit.perProgramUnit};
  }
  return std::nullopt;
}

SweptOption SweptOptionOf(ParameterId parameter, UnitSystem units) {
  const Parameter& entry = ParameterOf(parameter);
  const Unit& unit = UnitOf(entry.quantity, units);
  std::string label(values::OptionName(parameter));
  if (!HasProgramSize(unit)) {
    const std::string_view column = formats::ParameterColumn(entry, units);
    label = column.substr(0, column.size() - unit.columnSuffix.size());
  }
  std::ranges::replace(label, '-', ' ');
  std::ranges::replace(label, '_', ' ');
  return {label, std::string(unit.symbol), &unit};
}

SweepChartBuilder::SweepChartBuilder(SweepChartRequest request, double sweptLow,
                                     double sweptHigh)
    : request_(std::move(request)), sweptLow_(sweptLow), sweptHigh_(sweptHigh) {
  // Without a lines' option, every row belongs to the one line.
  if (!request_.lines) CurvesOf(0.0);
}

std::vector<CurveReducer>* SweepChartBuilder::CurvesOf(double line) {
  std::size_t index = 0;
  if (request_.lines) {
    const auto found = std::ranges::find(lineValues_, line);
    index = static_cast<std::size_t>(found - lineValues_.begin());
    if (found == lineValues_.end()) {
      if (lineValues_.size() == kMaxSweepCurves) return nullptr;
      lineValues_.push_back(line);
    }
  }
  if (index == curves_.size()) {
    curves_.emplace_back(
        request_.figures.size(),
        CurveReducer(sweptLow_, sweptHigh_, kSweepCurveColumns));
  }
  return &curves_[index];
}

void SweepChartBuilder::Add(double swept, double line,
                            std::span<const std::optional<double>> figures) {
  if (figures.size() != request_.figures.size()) {
    rowMismatch_ = true;
    return;
  }
  std::vector<CurveReducer>* curves = CurvesOf(line);
  // Past the most curves a chart holds, the chart is refused: no need to
  // gather more.
  if (curves == nullptr) {
    tooManyLines_ = true;
    return;
  }
  for (std::size_t f = 0; f < figures.size(); ++f) {
    if (!figures[f]) anyGap_ = true;
    (*curves)[f].Add(
        {swept, figures[f].value_or(std::numeric_limits<double>::quiet_NaN())});
  }
}

std::expected<void, std::string> SweepChartBuilder::CheckDrawable() const {
  if (request_.figures.empty()) {
    return std::unexpected("a sweep chart needs at least one figure");
  }
  if (rowMismatch_) {
    return std::unexpected("a sweep row lacks a value for a chosen figure");
  }
  if (request_.lines) {
    if (tooManyLines_) return std::unexpected(std::string(kTooManyLines));
    if (request_.figures.size() > kMaxSweepPanels) {
      return std::unexpected(
          "with two swept options, a sweep chart draws at most 4 figures, a "
          "panel each");
    }
    return {};
  }
  if (request_.figures.size() > kMaxSweepCurves) {
    return std::unexpected(
        "a sweep chart draws at most 8 figures, a curve each");
  }
  if (PanelUnits(request_.figures).size() > kMaxSweepPanels) {
    return std::unexpected("a sweep chart holds figures of at most 4 units");
  }
  return {};
}

std::string SweepChartBuilder::LineName(std::size_t line) const {
  std::string name = request_.lines->label + " ";
  formats::AppendInput(name, static_cast<float>(lineValues_[line]),
                       *request_.lines->valueUnit);
  if (!request_.lines->unit.empty()) name += " " + request_.lines->unit;
  return name;
}

ChartPanel SweepChartBuilder::UnitPanel(std::string_view unit,
                                        std::size_t& style) const {
  ChartPanel panel;
  std::vector<const SweepFigure*> inPanel;
  for (std::size_t f = 0; f < request_.figures.size(); ++f) {
    const SweepFigure& figure = request_.figures[f];
    if (figure.unit != unit) continue;
    inPanel.push_back(&figure);
    // The curve runs along the swept axis whatever the sweep's order.
    panel.series.push_back(
        {std::string(figure.label), style++, curves_[0][f].Points()});
  }
  panel.yTitle = AxisTitle(inPanel.size() == 1 ? inPanel.front()->label
                                               : inPanel.front()->quantityName,
                           unit);
  return panel;
}

ChartPanel SweepChartBuilder::FigurePanel(std::size_t figure) const {
  ChartPanel panel;
  panel.yTitle =
      AxisTitle(request_.figures[figure].label, request_.figures[figure].unit);
  for (std::size_t l = 0; l < lineValues_.size(); ++l) {
    panel.series.push_back({LineName(l), l, curves_[l][figure].Points()});
  }
  return panel;
}

std::vector<LegendEntry> SweepChartBuilder::Legend(
    const std::vector<ChartPanel>& panels) const {
  std::vector<LegendEntry> legend;
  if (request_.lines) {
    // The value and its unit tell the lines apart: kept whole.
    const std::size_t label = request_.lines->label.size();
    for (std::size_t l = 0; l < lineValues_.size(); ++l) {
      const std::string name = LineName(l);
      legend.push_back({name, l, name.size() - label});
    }
    return legend;
  }
  // A panel's title alone tells its one curve.
  if (request_.figures.size() == panels.size()) return legend;
  for (const ChartPanel& panel : panels) {
    for (const ChartSeries& series : panel.series) {
      legend.push_back({series.name, series.style});
    }
  }
  return legend;
}

std::expected<LineChart, std::string> SweepChartBuilder::Finish() const {
  if (auto drawable = CheckDrawable(); !drawable) {
    return std::unexpected(drawable.error());
  }
  LineChart chart;
  chart.title = Capitalised(Subject(request_.figures) + " against " +
                            request_.swept.label);
  if (request_.lines) chart.title += " by " + request_.lines->label;
  chart.xTitle = AxisTitle(request_.swept.label, request_.swept.unit);
  chart.xSpansData = true;
  // With a lines' option, a panel per figure and a style per value of the
  // option, the same in every panel; without, a panel per unit and a style
  // per figure.
  if (request_.lines) {
    for (std::size_t f = 0; f < request_.figures.size(); ++f) {
      chart.panels.push_back(FigurePanel(f));
    }
  } else {
    std::size_t style = 0;
    for (const std::string_view unit : PanelUnits(request_.figures)) {
      chart.panels.push_back(UnitPanel(unit, style));
    }
  }
  // Several panels share the page, each too low for a whole figure's name
  // turned beside it: a panel's title above it names the figure (or the
  // quantity of the figures it holds) and its unit. No y axis title repeats
  // it, which in a panel of four could not be whole even as "distance
  // (ft)". One panel keeps its y axis title: it has the height for it.
  if (chart.panels.size() > 1) {
    for (ChartPanel& panel : chart.panels) {
      panel.title = std::exchange(panel.yTitle, {});
    }
  }
  if (anyGap_) {
    chart.note =
        "Where a curve breaks off, the figure has no value: a speed the run "
        "does not reach, or no solution.";
  }
  chart.legend = Legend(chart.panels);
  return chart;
}

std::expected<LineChart, std::string> SweepChart(
    const SweepChartRequest& request) {
  double low = std::numeric_limits<double>::infinity();
  double high = -low;
  for (const SweepRow& row : request.rows) {
    low = std::min(low, row.swept);
    high = std::max(high, row.swept);
  }
  if (low > high) low = high = 0.0;
  SweepChartBuilder builder({request.swept, request.lines, request.figures, {}},
                            low, high);
  for (const SweepRow& row : request.rows) {
    builder.Add(row.swept, row.line, row.figures);
  }
  return builder.Finish();
}

}  // namespace quorvel::charts
