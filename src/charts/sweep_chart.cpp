#include "charts/sweep_chart.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "io/decimal_text.h"

namespace quorvel::charts {
namespace {

std::string WithUnit(std::string_view label, std::string_view unit) {
  std::string text(label);
  if (!unit.empty()) text += " (" + std::string(unit) + ")";
  return text;
}

// A swept value as typed: the shortest text of the single-precision value.
std::string ValueText(double value) {
  return ShortestText(static_cast<float>(value));
}

// The chart's subject: one or two figures by name, more as "figures".
std::string Subject(const std::vector<SweepFigure>& figures) {
  if (figures.size() > 2) return "figures";
  std::string text(figures.front().label);
  if (figures.size() == 2) text += " and " + std::string(figures[1].label);
  return text;
}

std::string Capitalised(std::string text) {
  if (!text.empty() && text.front() >= 'a' && text.front() <= 'z') {
    text.front() = static_cast<char>(text.front() - 'a' + 'A');
  }
  return text;
}

}  // namespace

std::optional<SweepFigure> FindSweepFigure(std::string_view column) {
  const Figure* figure = FindFigureByColumn(column);
  if (figure == nullptr) return std::nullopt;
  const Unit& unit = UnitOf(figure->quantity);
  return SweepFigure{figure->id, figure->column, figure->chartLabel,
                     unit.symbol, unit.quantityName};
}

SweptOption SweptOptionOf(ParameterId parameter) {
  const Parameter& entry = ParameterOf(parameter);
  std::string label(entry.option);
  std::ranges::replace(label, '-', ' ');
  return {label, std::string(UnitOf(entry.quantity).symbol)};
}

std::expected<LineChart, SweepChartError> SweepChart(
    const SweepChartRequest& request) {
  if (request.figures.empty()) {
    return std::unexpected(SweepChartError::kNoFigure);
  }
  for (const SweepRow& row : request.rows) {
    if (row.figures.size() != request.figures.size()) {
      return std::unexpected(SweepChartError::kRowMismatch);
    }
  }
  // The second option's values in the order the sweep gives them.
  std::vector<double> lineValues;
  if (request.lines) {
    for (const SweepRow& row : request.rows) {
      if (std::ranges::find(lineValues, row.line) == lineValues.end()) {
        lineValues.push_back(row.line);
      }
    }
  }
  const std::size_t linesPerFigure = request.lines ? lineValues.size() : 1;
  if (request.figures.size() * linesPerFigure > kMaxSweepCurves) {
    return std::unexpected(SweepChartError::kTooManyCurves);
  }
  // The panels, one per unit in the order the figures bring them.
  std::vector<std::string_view> units;
  for (const SweepFigure& figure : request.figures) {
    if (std::ranges::find(units, figure.unit) == units.end()) {
      units.push_back(figure.unit);
    }
  }
  if (units.size() > kMaxSweepPanels) {
    return std::unexpected(SweepChartError::kTooManyPanels);
  }

  LineChart chart;
  chart.title =
      Capitalised(Subject(request.figures) + " against " + request.swept.label);
  if (request.lines) chart.title += " by " + request.lines->label;
  chart.xTitle = WithUnit(request.swept.label, request.swept.unit);

  std::size_t style = 0;
  for (const std::string_view unit : units) {
    ChartPanel panel;
    std::vector<const SweepFigure*> inPanel;
    for (std::size_t f = 0; f < request.figures.size(); ++f) {
      const SweepFigure& figure = request.figures[f];
      if (figure.unit != unit) continue;
      inPanel.push_back(&figure);
      for (std::size_t l = 0; l < linesPerFigure; ++l) {
        ChartSeries series;
        series.style = style++;
        if (request.lines) {
          series.name = request.lines->label + " " + ValueText(lineValues[l]);
          if (!request.lines->unit.empty()) {
            series.name += " " + request.lines->unit;
          }
          // The line's value first: a name shortened to fit the legend
          // still tells the lines apart.
          if (request.figures.size() > 1) {
            series.name += ", " + std::string(figure.label);
          }
        } else {
          series.name = std::string(figure.label);
        }
        for (const SweepRow& row : request.rows) {
          if (request.lines && row.line != lineValues[l]) continue;
          const std::optional<double>& value = row.figures[f];
          series.points.push_back(
              {row.swept,
               value ? *value : std::numeric_limits<double>::quiet_NaN()});
        }
        // The curve runs along the swept axis whatever the sweep's order.
        std::ranges::stable_sort(series.points, {}, &ChartPoint::x);
        panel.series.push_back(std::move(series));
      }
    }
    panel.yTitle = WithUnit(inPanel.size() == 1 ? inPanel.front()->label
                                                : inPanel.front()->quantityName,
                            unit);
    chart.panels.push_back(std::move(panel));
  }
  const bool anyGap =
      std::ranges::any_of(request.rows, [](const SweepRow& row) {
        return std::ranges::any_of(
            row.figures, [](const auto& value) { return !value.has_value(); });
      });
  if (anyGap) {
    chart.note =
        "Where a curve breaks off, the figure has no value: a speed the run "
        "does not reach, or no solution.";
  }
  // A legend where a panel's title alone cannot tell the curves apart.
  const bool needsLegend =
      request.lines || request.figures.size() > units.size();
  if (needsLegend) {
    for (const ChartPanel& panel : chart.panels) {
      for (const ChartSeries& series : panel.series) {
        chart.legend.push_back({series.name, series.style});
      }
    }
  }
  return chart;
}

std::string_view DescribeSweepChartError(SweepChartError error) {
  switch (error) {
    case SweepChartError::kNoFigure:
      return "a sweep chart needs at least one figure";
    case SweepChartError::kTooManyCurves:
      return "a sweep chart draws at most 8 curves: the chosen figures times "
             "the values of the second swept option";
    case SweepChartError::kTooManyPanels:
      return "a sweep chart holds figures of at most 4 units";
    case SweepChartError::kRowMismatch:
      return "a sweep row lacks a value for a chosen figure";
  }
  return "";
}

}  // namespace quorvel::charts
