// Where the parts of a line chart go on the page: the title and its note,
// one or more panels stacked on a shared x axis, the panels' titles, the
// axis titles, the legend; and where the labels of marked points go so that
// they overlap no curve and no other label. Sizes in px; y grows downwards.

#ifndef QUORVEL_CHARTS_CHART_LAYOUT_H_
#define QUORVEL_CHARTS_CHART_LAYOUT_H_

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "charts/svg_writer.h"

namespace quorvel::charts {

struct ChartRect {
  double x = 0.0;
  double y = 0.0;
  double width = 0.0;
  double height = 0.0;

  double right() const { return x + width; }
  double bottom() const { return y + height; }
  friend bool operator==(const ChartRect&, const ChartRect&) = default;
};

// True when the two overlap by more than a touch.
bool Overlap(const ChartRect& a, const ChartRect& b);
// True when `inner` lies wholly within `outer`.
bool Contains(const ChartRect& outer, const ChartRect& inner);

// The text sizes every chart uses, px.
inline constexpr double kTitleSize = 16.0;
inline constexpr double kNoteSize = 11.0;
inline constexpr double kAxisTitleSize = 12.0;
inline constexpr double kPanelTitleSize = 12.0;  // bold
inline constexpr double kTickLabelSize = 11.0;
inline constexpr double kLabelSize = 11.0;
inline constexpr double kLegendSize = 12.0;
inline constexpr double kLegendRowHeight = 18.0;

// A width that `text` drawn in the charts' font (kChartFontFamily) at
// `size` px, bold or not, does not exceed, so that space kept for it
// suffices: the font's advance widths, wide glyphs wide, and never less
// than 0.6 em a character, the room charts gave text before they named
// their font. A byte that begins no UTF-8 character counts as one.
double TextWidth(std::string_view text, double size, bool bold = false);

// The length in bytes of the longest start of `text`, cut between
// characters, whose TextWidth is at most `width`. Looks at no more of the
// text than fits, however long it is.
std::size_t FittingLength(std::string_view text, double size, double width,
                          bool bold = false);

struct ChartFrameRequest {
  double width = 800.0;
  double height = 500.0;
  std::size_t panelCount = 1;
  bool hasNote = false;  // a line under the title
  // The legend's rows and its widest name, px; no legend for 0 rows.
  std::size_t legendRows = 0;
  double legendNameWidth = 0.0;
  // The widest y tick label, px: the panels start far enough right that
  // it stays clear of the y axis titles. The panels' heights do not depend
  // on it.
  double yTickLabelWidth = 0.0;
  // A line above each panel for its title, which then need not be told by
  // a turned y axis title squeezed into the panel's height.
  bool panelTitles = false;
  // Turned y axis titles left of the panels; without them the panels start
  // as far left as their tick labels allow.
  bool yTitles = true;
};

struct ChartFrame {
  SvgPoint title;  // centre of the title's baseline
  SvgPoint note;   // centre of the note's baseline
  // The plot areas, top to bottom: same x and width (the x axis is shared
  // and drawn under the last), same height.
  std::vector<ChartRect> panels;
  // Baseline of the tick labels of the shared x axis, and the centre of the
  // x axis title's baseline.
  double xTickBaseline = 0.0;
  SvgPoint xTitle;
  // Per panel: the centre of its y axis title's baseline (the title is
  // turned by -90 degrees about it); tick labels end at yTickRight.
  std::vector<SvgPoint> yTitles;
  double yTickRight = 0.0;
  // Per panel, when asked for: the start of its title's baseline, above
  // the panel and below what is above it (the chart's title and note, the
  // panel before); the title may take the panel's width.
  std::vector<SvgPoint> panelTitles;
  // Right of the panels, at the first one's top.
  std::optional<ChartRect> legend;
  // Inside the legend: padding all round, then per row a line sample and a
  // name of at most legendNameWidth.
  double legendPadding = 0.0;
  double legendSampleWidth = 0.0;  // the sample and the space after it
  double legendNameWidth = 0.0;
};

// Preconditions: panelCount >= 1; the page is large enough for the
// margins (about 300 x 200 px and more).
ChartFrame LayOutChart(const ChartFrameRequest& request);

// A label to place near its anchor (a marked point), of the given size.
struct LabelRequest {
  SvgPoint anchor;
  double width = 0.0;
  double height = 0.0;
};

// The labels' boxes, in request order, each inside `bounds`, clear of the
// curves (polylines), of `obstacles` and of the labels placed before it,
// as near its anchor as that allows; where no place near it is clear, the
// place with the fewest conflicts, where crossing a curve counts far less
// than covering another label or an obstacle.
std::vector<ChartRect> PlaceLabels(
    std::span<const LabelRequest> labels, const ChartRect& bounds,
    std::span<const std::vector<SvgPoint>> curves,
    std::span<const ChartRect> obstacles);

// True when the segment from `from` to `to` crosses or touches `box`.
bool SegmentMeetsRect(SvgPoint from, SvgPoint to, const ChartRect& box);

}  // namespace quorvel::charts

#endif  // QUORVEL_CHARTS_CHART_LAYOUT_H_
