#include "charts/line_chart.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <utility>

#include "charts/chart_layout.h"
#include "charts/chart_scale.h"
#include "charts/curve_reducer.h"
#include "charts/svg_writer.h"

namespace quorvel::charts {
namespace {

// Each style its own dash family (solid, long, dotted, dash-dot, short,
// dash-dot-dot, paired dots, sparse), so that curves stay apart in grey.
constexpr SeriesStyle kStyles[kSeriesStyleCount] = {
    {"#1f4e9c", ""},         {"#d9480f", "10 5"}, {"#2b8a3e", "2 3"},
    {"#000000", "12 3 2 3"}, {"#ae3ec9", "4 3"},  {"#b8860b", "12 3 2 3 2 3"},
    {"#0c8599", "2 2 2 8"},  {"#7f5539", "8 8"},
};

constexpr std::string_view kInk = "#222222";
constexpr std::string_view kNoteInk = "#555555";
constexpr std::string_view kAxisInk = "#444444";
constexpr std::string_view kGridInk = "#e4e4e4";
constexpr double kCurveWidth = 2.0;
constexpr double kMarkRadius = 3.5;
constexpr double kEndClearance = 8.0;
// px of plot per tick interval at most, across and down.
constexpr double kXTickSpacing = 80.0;
constexpr double kYTickSpacing = 45.0;
// A label farther than this from its mark gets a line to it, px.
constexpr double kLeaderDistance = 8.0;
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

struct Range {
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();

  void Add(double value) {
    if (!std::isfinite(value)) return;
    low = std::min(low, value);
    high = std::max(high, value);
  }
  bool empty() const { return low > high; }
};

int MaxIntervals(double length, double spacing) {
  return std::max(2, static_cast<int>(length / spacing));
}

AxisTicks TicksFor(Range range, bool fromZero, double length, double spacing) {
  if (range.empty()) range = {0.0, 1.0};
  if (fromZero) range.Add(0.0);
  return NiceTicks(range.low, range.high, MaxIntervals(length, spacing));
}

// The shared x axis of `chart`'s points and marks, `width` px long.
AxisTicks XTicks(const LineChart& chart, double width) {
  Range range;
  for (const ChartPanel& panel : chart.panels) {
    for (const ChartSeries& series : panel.series) {
      for (const ChartPoint& point : series.points) range.Add(point.x);
    }
    for (const ChartMark& mark : panel.marks) range.Add(mark.at.x);
  }
  const AxisTicks ticks =
      TicksFor(range, chart.xFromZero, width, kXTickSpacing);
  if (!chart.xSpansData || range.empty() || range.low == range.high) {
    return ticks;
  }
  if (chart.xFromZero) range.Add(0.0);
  return TicksWithin(ticks, range.low, range.high);
}

// `range` widened about its middle to the least span of a y axis.
Range WithLeastYSpan(Range range) {
  const double magnitude = std::max(std::abs(range.low), std::abs(range.high));
  const double least = std::max(kLeastYSpanFraction * magnitude, kLeastYSpan);
  if (range.high - range.low >= least) return range;
  const double middle = range.low / 2 + range.high / 2;
  return {middle - least / 2, middle + least / 2};
}

// The y axis of `panel`'s points and marks, `height` px long.
AxisTicks YTicks(const ChartPanel& panel, bool fromZero, double height) {
  Range range;
  for (const ChartSeries& series : panel.series) {
    for (const ChartPoint& point : series.points) range.Add(point.y);
  }
  for (const ChartMark& mark : panel.marks) range.Add(mark.at.y);
  if (range.empty()) range = {0.0, 1.0};
  return TicksFor(WithLeastYSpan(range), fromZero, height, kYTickSpacing);
}

// The width of the widest of the tick labels, px.
double WidestTickLabel(std::span<const AxisTicks> axes) {
  double widest = 0.0;
  for (const AxisTicks& ticks : axes) {
    for (const double value : ticks.values) {
      widest = std::max(
          widest, TextWidth(TickLabel(value, ticks.decimals), kTickLabelSize));
    }
  }
  return widest;
}

// `text` cut at a character boundary, with an ellipsis, to fit `width`;
// measured once, as far as it fits, however long the text.
std::string Fitted(std::string_view text, double size, double width,
                   bool bold = false) {
  if (FittingLength(text, size, width, bold) == text.size()) {
    return std::string(text);
  }
  const double room = width - TextWidth(kEllipsis, size, bold);
  std::string fitted(text.substr(0, FittingLength(text, size, room, bold)));
  return fitted + std::string(kEllipsis);
}

// `text` fitted to `width` as Fitted does, but shortened before its last
// `keptEnd` bytes (a whole number of characters) so that they stay whole;
// cut at its end when even they do not fit.
std::string FittedKeepingEnd(std::string_view text, std::size_t keptEnd,
                             double size, double width) {
  if (keptEnd == 0 || FittingLength(text, size, width) == text.size()) {
    return Fitted(text, size, width);
  }
  const std::string_view head = text.substr(0, text.size() - keptEnd);
  const std::string_view kept = text.substr(head.size());
  // Widths of parts add up to no less than the width of the whole.
  const double room =
      width - TextWidth(kEllipsis, size) - TextWidth(kept, size);
  if (room <= 0.0) return Fitted(text, size, width);
  return std::string(head.substr(0, FittingLength(head, size, room))) +
         std::string(kEllipsis) + std::string(kept);
}

// The points of `series` that a panel `width` px wide can show: all of them
// when they are no more than its pixel columns; otherwise each column's
// lowest and highest, its gaps, and every point a mark of the series sits
// on.
std::vector<ChartPoint> ShownPoints(const ChartSeries& series,
                                    std::span<const ChartMark> marks,
                                    const AxisTicks& xTicks, double width) {
  const auto columns =
      static_cast<std::size_t>(std::max(1.0, std::floor(width)));
  if (series.points.size() <= columns) return series.points;
  CurveReducer reducer(xTicks.low, xTicks.high, columns);
  for (const ChartPoint& point : series.points) {
    const bool marked = std::ranges::any_of(marks, [&](const ChartMark& mark) {
      return mark.style == series.style && mark.at.x == point.x &&
             mark.at.y == point.y;
    });
    reducer.Add(point, marked);
  }
  return reducer.Points();
}

SvgStroke Stroke(std::string_view colour, double width,
                 std::string_view dashes = "") {
  return {.colour = colour, .width = width, .dashes = dashes};
}

SvgTextStyle TextStyle(double size, SvgTextAnchor anchor,
                       std::string_view colour = kInk, bool bold = false,
                       double rotation = 0.0) {
  return {.size = size,
          .anchor = anchor,
          .bold = bold,
          .colour = colour,
          .rotation = rotation};
}

// The point of `box` nearest to `point`.
SvgPoint NearestOnBox(const ChartRect& box, SvgPoint point) {
  return {std::clamp(point.x, box.x, box.right()),
          std::clamp(point.y, box.y, box.bottom())};
}

class ChartDrawing {
 public:
  // `yTicks`: one per panel.
  ChartDrawing(const LineChart& chart, const ChartFrame& frame,
               std::span<const AxisTicks> yTicks)
      : chart_(chart),
        frame_(frame),
        yTicks_(yTicks),
        svg_(chart.width, chart.height, chart.title) {}

  std::string Draw() && {
    DrawTitles();
    const ChartRect& first = frame_.panels.front();
    const AxisTicks xTicks = XTicks(chart_, first.width);
    const LinearScale xScale{xTicks.low, xTicks.high, first.x, first.right()};
    for (std::size_t i = 0; i < chart_.panels.size(); ++i) {
      DrawPanel(i, yTicks_[i], xTicks, xScale);
    }
    DrawXAxis(xTicks, xScale);
    DrawLegend();
    return std::move(svg_).Finish();
  }

 private:
  void DrawTitles() {
    const double width = chart_.width - 20.0;
    svg_.Text(frame_.title, Fitted(chart_.title, kTitleSize, width, true),
              TextStyle(kTitleSize, SvgTextAnchor::kMiddle, kInk, true));
    if (!chart_.note.empty()) {
      svg_.Text(frame_.note, Fitted(chart_.note, kNoteSize, width),
                TextStyle(kNoteSize, SvgTextAnchor::kMiddle, kNoteInk));
    }
  }

  // The `index`-th panel's y axis title, turned, and its title above it.
  void DrawPanelTitles(std::size_t index) {
    const ChartPanel& panel = chart_.panels[index];
    const ChartRect& box = frame_.panels[index];
    if (!panel.yTitle.empty()) {
      svg_.Text(frame_.yTitles[index],
                Fitted(panel.yTitle, kAxisTitleSize, box.height),
                TextStyle(kAxisTitleSize, SvgTextAnchor::kMiddle, kInk, false,
                          -90.0));
    }
    if (!panel.title.empty()) {
      svg_.Text(frame_.panelTitles[index],
                Fitted(panel.title, kPanelTitleSize, box.width, true),
                TextStyle(kPanelTitleSize, SvgTextAnchor::kStart, kInk, true));
    }
  }

  void DrawPanel(std::size_t index, const AxisTicks& yTicks,
                 const AxisTicks& xTicks, const LinearScale& xScale) {
    const ChartPanel& panel = chart_.panels[index];
    const ChartRect& box = frame_.panels[index];
    const LinearScale yScale{yTicks.low, yTicks.high, box.bottom(), box.y};

    // Gridlines first, light, so that the curves read over them.
    for (const double value : xTicks.values) {
      const double x = MapToRange(xScale, value);
      svg_.Line({x, box.y}, {x, box.bottom()}, Stroke(kGridInk, 1.0));
    }
    for (const double value : yTicks.values) {
      const double y = MapToRange(yScale, value);
      svg_.Line({box.x, y}, {box.right(), y}, Stroke(kGridInk, 1.0));
      svg_.Text({frame_.yTickRight, y + kTickLabelSize * 0.35},
                TickLabel(value, yTicks.decimals),
                TextStyle(kTickLabelSize, SvgTextAnchor::kEnd, kAxisInk));
    }
    svg_.Line({box.x, box.y}, {box.x, box.bottom()}, Stroke(kAxisInk, 1.0));
    svg_.Line({box.x, box.bottom()}, {box.right(), box.bottom()},
              Stroke(kAxisInk, 1.0));
    DrawPanelTitles(index);

    const auto toPage = [&](ChartPoint point) {
      return SvgPoint{MapToRange(xScale, point.x), MapToRange(yScale, point.y)};
    };
    std::vector<std::vector<SvgPoint>> curves;
    for (const ChartSeries& series : panel.series) {
      const SeriesStyle style = StyleOf(series.style);
      std::vector<SvgPoint> piece;
      const auto flush = [&] {
        // A point between gaps has no line to draw: a dot shows it.
        if (piece.size() == 1) {
          svg_.Circle(piece.front(), kCurveWidth, style.colour,
                      Stroke("none", 0.0));
        }
        svg_.Polyline(piece, Stroke(style.colour, kCurveWidth, style.dashes));
        if (!piece.empty()) curves.push_back(std::move(piece));
        piece.clear();
      };
      for (const ChartPoint& point :
           ShownPoints(series, panel.marks, xTicks, box.width)) {
        if (std::isfinite(point.y)) {
          piece.push_back(toPage(point));
        } else {
          flush();
        }
      }
      flush();
    }
    DrawMarks(panel.marks, box, curves, toPage);
  }

  template <typename ToPage>
  void DrawMarks(std::span<const ChartMark> marks, const ChartRect& box,
                 std::span<const std::vector<SvgPoint>> curves,
                 const ToPage& toPage) {
    std::vector<ChartRect> rings;
    std::vector<LabelRequest> requests;
    std::vector<const ChartMark*> labelled;
    for (const ChartMark& mark : marks) {
      const SvgPoint at = toPage(mark.at);
      rings.push_back({at.x - kMarkRadius, at.y - kMarkRadius, 2 * kMarkRadius,
                       2 * kMarkRadius});
      if (mark.label.empty()) continue;
      requests.push_back(
          {at, TextWidth(mark.label, kLabelSize), kLabelSize + 3.0});
      labelled.push_back(&mark);
    }
    // The curves' ends stay uncovered like the marks.
    std::vector<ChartRect> obstacles = rings;
    for (const std::vector<SvgPoint>& curve : curves) {
      const SvgPoint end = curve.back();
      obstacles.push_back({end.x - kEndClearance, end.y - kEndClearance,
                           2 * kEndClearance, 2 * kEndClearance});
    }
    const std::vector<ChartRect> boxes =
        PlaceLabels(requests, box, curves, obstacles);
    // Leaders under the rings, labels over everything; a label takes its
    // curve's colour so that it is told by it among several.
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const SvgPoint at = requests[i].anchor;
      const SvgPoint near = NearestOnBox(boxes[i], at);
      if (std::hypot(near.x - at.x, near.y - at.y) > kLeaderDistance) {
        svg_.Line(at, near, Stroke(kNoteInk, 0.75));
      }
    }
    for (const ChartMark& mark : marks) {
      svg_.Circle(toPage(mark.at), kMarkRadius, "#ffffff",
                  Stroke(StyleOf(mark.style).colour, 1.5));
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      // On white, so that a label that could not stay clear still reads.
      svg_.Rectangle({boxes[i].x - 1.0, boxes[i].y}, boxes[i].width + 2.0,
                     boxes[i].height, "#ffffff", Stroke("none", 0.0));
      // The box allows for wide glyphs; the text keeps to the side facing
      // its mark so that no gap opens between them.
      const ChartRect& at = boxes[i];
      const double anchorX = requests[i].anchor.x;
      SvgPoint baseline{at.x, at.bottom() - 3.0};
      SvgTextAnchor side = SvgTextAnchor::kStart;
      if (at.right() <= anchorX) {
        baseline.x = at.right();
        side = SvgTextAnchor::kEnd;
      } else if (at.x < anchorX) {
        baseline.x = at.x + at.width / 2;
        side = SvgTextAnchor::kMiddle;
      }
      svg_.Text(
          baseline, labelled[i]->label,
          TextStyle(kLabelSize, side, StyleOf(labelled[i]->style).colour));
    }
  }

  void DrawXAxis(const AxisTicks& ticks, const LinearScale& scale) {
    for (const double value : ticks.values) {
      svg_.Text({MapToRange(scale, value), frame_.xTickBaseline},
                TickLabel(value, ticks.decimals),
                TextStyle(kTickLabelSize, SvgTextAnchor::kMiddle, kAxisInk));
    }
    svg_.Text(
        frame_.xTitle,
        Fitted(chart_.xTitle, kAxisTitleSize, frame_.panels.front().width),
        TextStyle(kAxisTitleSize, SvgTextAnchor::kMiddle));
  }

  void DrawLegend() {
    if (!frame_.legend) return;
    const ChartRect& box = *frame_.legend;
    svg_.Rectangle({box.x, box.y}, box.width, box.height, "#ffffff",
                   Stroke("#bbbbbb", 1.0));
    const double sampleLeft = box.x + frame_.legendPadding;
    const double sampleRight = sampleLeft + frame_.legendSampleWidth - 6.0;
    for (std::size_t i = 0; i < chart_.legend.size(); ++i) {
      const LegendEntry& entry = chart_.legend[i];
      const SeriesStyle style = StyleOf(entry.style);
      const double middle = box.y + frame_.legendPadding +
                            kLegendRowHeight * (static_cast<double>(i) + 0.5);
      svg_.Line({sampleLeft, middle}, {sampleRight, middle},
                Stroke(style.colour, kCurveWidth, style.dashes));
      svg_.Text({sampleLeft + frame_.legendSampleWidth, middle + 4.0},
                FittedKeepingEnd(entry.name, entry.keptEnd, kLegendSize,
                                 frame_.legendNameWidth),
                TextStyle(kLegendSize, SvgTextAnchor::kStart));
    }
  }

  const LineChart& chart_;
  const ChartFrame& frame_;
  std::span<const AxisTicks> yTicks_;
  SvgWriter svg_;
};

}  // namespace

SeriesStyle StyleOf(std::size_t style) { return kStyles[style]; }

std::string AxisTitle(std::string_view label, std::string_view unit) {
  std::string text(label);
  if (!unit.empty()) text += " (" + std::string(unit) + ")";
  return text;
}

std::string RenderLineChart(const LineChart& chart) {
  double legendNameWidth = 0.0;
  for (const LegendEntry& entry : chart.legend) {
    legendNameWidth =
        std::max(legendNameWidth, TextWidth(entry.name, kLegendSize));
  }
  ChartFrameRequest request{
      .width = chart.width,
      .height = chart.height,
      .panelCount = chart.panels.size(),
      .hasNote = !chart.note.empty(),
      .legendRows = chart.legend.size(),
      .legendNameWidth = legendNameWidth,
      .panelTitles = std::ranges::any_of(
          chart.panels,
          [](const ChartPanel& panel) { return !panel.title.empty(); }),
      .yTitles = std::ranges::any_of(chart.panels, [](const ChartPanel& panel) {
        return !panel.yTitle.empty();
      })};
  // The y ticks follow the panels' heights, which the room made for their
  // labels does not change: laid out once to find them, once to fit them.
  const ChartFrame first = LayOutChart(request);
  std::vector<AxisTicks> yTicks;
  for (std::size_t i = 0; i < chart.panels.size(); ++i) {
    yTicks.push_back(
        YTicks(chart.panels[i], chart.yFromZero, first.panels[i].height));
  }
  request.yTickLabelWidth = WidestTickLabel(yTicks);
  const ChartFrame frame = LayOutChart(request);
  return ChartDrawing(chart, frame, yTicks).Draw();
}

}  // namespace quorvel::charts
