// The chart of a sweep: chosen figures against the swept value, one curve
// per value of a second swept option, figures of different units in panels
// of their own.

#ifndef QUORVEL_CHARTS_SWEEP_CHART_H_
#define QUORVEL_CHARTS_SWEEP_CHART_H_

#include <cstddef>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "charts/curve_reducer.h"
#include "charts/line_chart.h"
#include "model/figures.h"
#include "model/parameters.h"

namespace quorvel::charts {

// A figure a sweep chart can draw, known by its output column.
struct SweepFigure {
  FigureId id;
  std::string_view column;        // "quarter_mile_time_s"
  std::string_view label;         // "quarter-mile time"
  std::string_view unit;          // "s"
  std::string_view quantityName;  // "time", for a panel of several figures
};

// The figure whose output column is `column`; empty for none.
[[nodiscard]] std::optional<SweepFigure> FindSweepFigure(
    std::string_view column);

// A swept option as an axis or a legend names it.
struct SweptOption {
  std::string label;  // "horsepower"
  std::string unit;   // "hp"; empty when dimensionless
};

// The parameter's option as the chart names it.
SweptOption SweptOptionOf(ParameterId parameter);

// One combination of the sweep.
struct SweepRow {
  double swept = 0.0;  // the swept value: the x axis
  double line = 0.0;   // the second swept option's value, when there is one
  // One per chosen figure, in the same order; empty where there is none
  // (no solution, a speed mark not reached): the curve breaks there.
  std::vector<std::optional<double>> figures;
};

struct SweepChartRequest {
  SweptOption swept;
  std::optional<SweptOption> lines;  // the second swept option, if any
  std::vector<SweepFigure> figures;  // the chosen figures
  std::vector<SweepRow> rows;        // in the sweep's order
};

// Each curve has a style of its own, so there are at most this many.
inline constexpr std::size_t kMaxSweepCurves = kSeriesStyleCount;
// Figures of at most this many units (panels) share a chart.
inline constexpr std::size_t kMaxSweepPanels = 4;

// A sweep's curves are reduced as their rows come to this many columns
// across the swept range, the chart's width in pixels: none holds more
// points than the chart can show, however long the sweep.
inline constexpr std::size_t kSweepCurveColumns = 800;

// Gathers a sweep's rows as the sweep gives them, each curve reduced to
// what the chart can show (a curve of no more points than columns kept
// whole), and makes the chart from them.
class SweepChartBuilder {
 public:
  // `request` without rows (they come through Add); `sweptLow` and
  // `sweptHigh` bound the swept values (finite, sweptLow <= sweptHigh).
  SweepChartBuilder(SweepChartRequest request, double sweptLow,
                    double sweptHigh);

  // One combination, as a SweepRow holds it.
  void Add(double swept, double line,
           std::span<const std::optional<double>> figures);

  // The chart's content, ready for RenderLineChart; an error, naming the
  // limit, for no figure, a row without one value per figure, more curves
  // (figures times values of the second option) than kMaxSweepCurves or
  // figures of more units than kMaxSweepPanels.
  [[nodiscard]] std::expected<LineChart, std::string> Finish() const;

 private:
  // Finish's errors, or none.
  [[nodiscard]] std::expected<void, std::string> CheckDrawable() const;
  // The curves of each figure: the second option's values, or one.
  std::size_t LinesPerFigure() const;
  // The name of `figure`'s curve for the `line`-th value of the second
  // option, for the legend.
  std::string SeriesName(const SweepFigure& figure, std::size_t line) const;
  // The panel of the figures of `unit`, its curves' styles counted on from
  // `style`.
  ChartPanel Panel(std::string_view unit, std::size_t& style) const;

  // The curves of a value of the second option, one per figure; null past
  // the most lines a chart holds.
  std::vector<CurveReducer>* CurvesOf(double line);

  SweepChartRequest request_;
  double sweptLow_;
  double sweptHigh_;
  // The second option's values in the order the rows bring them, and
  // their curves (one line's alone without a second option).
  std::vector<double> lineValues_;
  std::vector<std::vector<CurveReducer>> curves_;
  bool tooManyLines_ = false;
  bool rowMismatch_ = false;
  bool anyGap_ = false;
};

// The chart's content of request.rows, ready for RenderLineChart; errors
// as SweepChartBuilder::Finish's.
[[nodiscard]] std::expected<LineChart, std::string> SweepChart(
    const SweepChartRequest& request);

}  // namespace quorvel::charts

#endif  // QUORVEL_CHARTS_SWEEP_CHART_H_
