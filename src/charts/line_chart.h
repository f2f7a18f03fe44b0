// A line chart from plain data: one or more panels of curves stacked on a
// shared x axis, marked points with labels, a legend; drawn as a standalone
// SVG document that reads well at 800 x 500 px.

#ifndef QUORVEL_CHARTS_LINE_CHART_H_
#define QUORVEL_CHARTS_LINE_CHART_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::charts {

// Curves are told apart by colour and by dash pattern, so that they stay
// apart in greyscale too. There are this many styles.
inline constexpr std::size_t kSeriesStyleCount = 8;

struct SeriesStyle {
  std::string_view colour;
  std::string_view dashes;  // an SVG dasharray; empty for solid
};

// Precondition: style < kSeriesStyleCount.
SeriesStyle StyleOf(std::size_t style);

struct ChartPoint {
  double x = 0.0;
  double y = 0.0;  // NaN for a gap: the curve breaks there
};

struct ChartSeries {
  std::string name;
  std::size_t style = 0;
  std::vector<ChartPoint> points;  // in drawing order
};

// A marked point, drawn as a ring in its series' colour, with its label
// (none when empty).
struct ChartMark {
  std::size_t style = 0;
  ChartPoint at;
  std::string label;
};

struct ChartPanel {
  std::string yTitle;  // with its unit; empty for none
  std::vector<ChartSeries> series;
  std::vector<ChartMark> marks;
  // A line above the plot area, across it, that names what the panel
  // shows: room for a name longer than a panel is high, where several
  // panels share the page. Empty for none.
  std::string title = {};
};

struct LegendEntry {
  std::string name;
  std::size_t style = 0;
  // The bytes at the end of `name` that tell it from the others (a value
  // and its unit): a name too long for the legend is shortened before
  // them, not in them.
  std::size_t keptEnd = 0;
};

struct LineChart {
  std::string title;
  std::string note;        // a line under the title; empty for none
  std::string xTitle;      // with its unit
  bool xFromZero = false;  // the x axis includes 0
  // The x axis ends where the data do (ticks inside), not on the ticks
  // around them: a sweep's axis is its swept range.
  bool xSpansData = false;
  bool yFromZero = false;           // every y axis includes 0
  std::vector<ChartPanel> panels;   // top to bottom
  std::vector<LegendEntry> legend;  // empty for none
  double width = 800.0;
  double height = 500.0;
};

// The least span of a y axis, relative to the largest magnitude on it and
// absolute: 0.1 % of the value, a thousand times a float's rounding noise
// (so that noise moves a curve by under a thousandth of its panel) and
// below any change a sweep means to show; and ten of the last of the three
// decimals the figures are printed with, for values near zero.
inline constexpr double kLeastYSpanFraction = 0.001;
inline constexpr double kLeastYSpan = 0.01;

// An axis or panel title: "speed (mph)", the label alone when `unit` is
// empty.
std::string AxisTitle(std::string_view label, std::string_view unit);

// The chart as an SVG document. Panels with no finite point get the axis
// 0 to 1. A y axis spans at least kLeastYSpanFraction of the largest
// magnitude on it and at least kLeastYSpan, centred on the data: a figure
// that changes by less (float noise, a few thousandths of a foot in 7166
// feet) is drawn flat, not as its noise magnified to the panel's height.
// The panels start far enough right that the y tick labels stay clear of
// the y axis titles, and as far left as the tick labels allow when no panel
// has a y axis title. When a panel has a title, every panel gets the line
// above it that holds one. Texts too long for their place (a panel title:
// wider than its panel) are shortened with an ellipsis.
// Preconditions: 1 to 4 panels; every style < kSeriesStyleCount; every x
// finite; width and height of at least 300 x 200 px.
std::string RenderLineChart(const LineChart& chart);

}  // namespace quorvel::charts

#endif  // QUORVEL_CHARTS_LINE_CHART_H_
