// The chart of a sweep: chosen figures against the swept value (the x axis,
// spanning the swept range). With a lines' option (the first of two swept
// options), one line per value of it, styled alike in every panel, and each
// figure in a panel of its own; without, figures of different units in
// panels of their own. Several panels are each named by a title above them
// (the figure, or the figures' quantity, and the unit) in place of a y axis
// title.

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
#include "model/marks.h"
#include "model/parameters.h"
#include "model/units.h"

namespace quorvel::charts {

// Where a mark's figure stands among an estimate's marks.
struct MarkFigureSource {
  std::size_t index = 0;  // in the marks (VehicleFigures::marks)
  bool speed = false;     // the speed at a distance, not the time
};

// A figure a sweep chart can draw, known by its output column: one of the
// standard figures, or one of the marks asked for (`mark` set; `id` then
// unused).
struct SweepFigure {
  FigureId id = FigureId::kFrontalArea;
  std::optional<MarkFigureSource> mark;
  std::string column;             // "quarter_mile_time_s"
  std::string label;              // "quarter-mile time"
  std::string_view unit;          // "s"
  std::string_view quantityName;  // "time", for a panel of several figures
  // The figure's float times this is what the chart draws: the size of the
  // program's unit in `unit`.
  double scale = 1.0;
};

// The figure whose output column in `units` is `column` (FigureColumn), or
// of `marks` the one whose time or speed column is `column` or (its time)
// whose mark is written `column` ("0-100kmh"); empty for none. Its unit
// is the one `units` writes it in.
[[nodiscard]] std::optional<SweepFigure> FindSweepFigure(
    std::string_view column, std::span<const Mark> marks = {},
    UnitSystem units = UnitSystem::kImperial);

// A swept option as an axis or a legend names it.
struct SweptOption {
  std::string label;  // "horsepower"
  std::string unit;   // "hp"; empty when dimensionless
  // The unit its values are drawn and named in; the lines' option's values
  // (in the program's unit) are named as an output row echoes them
  // (formats::AppendInput), the swept value is drawn as its float times
  // the unit's size.
  const Unit* valueUnit = &UnitOf(Quantity::kDragCoefficient);
};

// The parameter's option as the chart names it in `units`: by its option
// ("grill area"), or, in a unit of another size, by its output column
// without the unit ("power", "weight").
SweptOption SweptOptionOf(ParameterId parameter,
                          UnitSystem units = UnitSystem::kImperial);

// One combination of the sweep.
struct SweepRow {
  double swept = 0.0;  // the swept value: the x axis
  double line = 0.0;   // the lines' option's value, when there is one
  // One per chosen figure, in the same order; empty where there is none
  // (no solution, a speed mark not reached): the curve breaks there.
  std::vector<std::optional<double>> figures;
};

struct SweepChartRequest {
  SweptOption swept;
  std::optional<SweptOption> lines;  // the lines' option, if any
  std::vector<SweepFigure> figures;  // the chosen figures
  std::vector<SweepRow> rows;        // in the sweep's order
};

// Each curve has a style of its own, so there are at most this many: one
// per value of the lines' option, or one per figure without one.
inline constexpr std::size_t kMaxSweepCurves = kSeriesStyleCount;
// A chart has at most this many panels: one per figure with a lines'
// option, one per unit without.
inline constexpr std::size_t kMaxSweepPanels = 4;

// The error for more values of the lines' option than a chart draws.
inline constexpr std::string_view kTooManyLines =
    "a sweep chart draws at most 8 lines, one per value of the first swept "
    "option";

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
  // limit, for no figure or a row without one value per figure; with a
  // lines' option, for more of its values than kMaxSweepCurves or more
  // figures than kMaxSweepPanels (a panel each); without, for more figures
  // than kMaxSweepCurves or of more units than kMaxSweepPanels.
  [[nodiscard]] std::expected<LineChart, std::string> Finish() const;

 private:
  // Finish's errors, or none.
  [[nodiscard]] std::expected<void, std::string> CheckDrawable() const;
  // The `line`-th value of the lines' option as the legend names it:
  // "weight 2500 lb".
  std::string LineName(std::size_t line) const;
  // Without a lines' option: the panel of the figures of `unit`, a curve
  // each, styles counted on from `style`.
  ChartPanel UnitPanel(std::string_view unit, std::size_t& style) const;
  // With one: the panel of the `figure`-th figure, a curve per value of the
  // option, each styled by its value's place.
  ChartPanel FigurePanel(std::size_t figure) const;
  // Each value of the lines' option once; without one, each figure where
  // a panel holds several; else none.
  std::vector<LegendEntry> Legend(const std::vector<ChartPanel>& panels) const;

  // The curves of a value of the lines' option, one per figure; null past
  // the most lines a chart holds.
  std::vector<CurveReducer>* CurvesOf(double line);

  SweepChartRequest request_;
  double sweptLow_;
  double sweptHigh_;
  // The lines' option's values in the order the rows bring them, and
  // their curves (one line's alone without a lines' option).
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
