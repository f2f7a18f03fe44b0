#include "charts/chart_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "charts/font_widths.h"
#include "formats/utf8.h"

namespace quorvel::charts {
namespace {

// The least room a character is given, em.
constexpr double kGlyphWidth = 0.6;

// A text's width as TextWidth reckons it, taken a character at a time.
class TextMeasure {
 public:
  TextMeasure(double size, bool bold) : size_(size), bold_(bold) {}

  // Takes the character at the start of `text` (not empty); returns its
  // length in bytes. A byte that begins none is drawn as U+FFFD.
  std::size_t Add(std::string_view text) {
    const std::optional<formats::Utf8Character> character =
        formats::DecodeUtf8(text);
    fontEms_ += AdvanceWidth(character ? character->code : 0xFFFD, bold_);
    ++characters_;
    return character ? character->length : 1;
  }

  double width() const {
    return std::max(fontEms_, kGlyphWidth * characters_) * size_;
  }

 private:
  double size_;
  bool bold_;
  double fontEms_ = 0.0;
  double characters_ = 0.0;
};

// Margins around the panels, px.
constexpr double kTitleBaseline = 24.0;
constexpr double kNoteBaseline = 42.0;
constexpr double kTopWithTitle = 40.0;
constexpr double kTopWithNote = 56.0;
constexpr double kBottom = 46.0;
constexpr double kLeft = 70.0;
constexpr double kRight = 20.0;
constexpr double kPanelGap = 18.0;
constexpr double kYTitleX = 18.0;
constexpr double kTickGap = 6.0;
// The y axis titles, turned, end this far right of their baseline (their
// descenders), and the tick labels keep this far from them.
constexpr double kYTitleDescent = 3.0;
constexpr double kYTitleGap = 3.0;
// Without y axis titles, the left margin holds the tick labels alone and
// keeps them this far from the page's edge.
constexpr double kLeftWithoutYTitles = 50.0;
constexpr double kPageEdge = 10.0;
// Panel titles: the line above each panel, between panels at least this
// high (12 px text, its ascenders clear of the panel above, its descenders
// of its own); the baseline this far above the panel; and this much more
// room at the top, where the margin under the chart's title or note
// already holds part of the line.
constexpr double kPanelTitleBand = 20.0;
constexpr double kPanelTitleDrop = 6.0;
constexpr double kPanelTitleTop = 12.0;

// The legend: a line sample, the name, padding all round.
constexpr double kLegendGap = 16.0;
constexpr double kLegendSample = 40.0;
constexpr double kLegendPadding = 8.0;
constexpr double kLegendMaxNameWidth = 190.0;

// Label candidates: distances from the anchor, px, and directions, the
// preferred first (right and below, then the other corners and sides).
constexpr double kLabelDistances[] = {5.0,  12.0, 22.0,  36.0,
                                      54.0, 78.0, 106.0, 140.0};
struct Direction {
  double dx;  // -1 left of the anchor, 0 centred, 1 right
  double dy;  // -1 above, 0 centred, 1 below
};
constexpr Direction kDirections[] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1},
                                     {0, 1}, {0, -1}, {1, 0},   {-1, 0}};
// Curves keep this far from a label, px.
constexpr double kCurveClearance = 2.0;

// The legend's width, 0 for none.
double LegendWidth(const ChartFrameRequest& request) {
  if (request.legendRows == 0) return 0.0;
  return 2 * kLegendPadding + kLegendSample +
         std::min(request.legendNameWidth, kLegendMaxNameWidth);
}

// Where the panels start: right of the y axis titles and the tick labels.
// Wider tick labels than the margin holds move the panels right, clear of
// the titles.
double LeftMargin(const ChartFrameRequest& request) {
  if (!request.yTitles) {
    return std::max(kLeftWithoutYTitles,
                    kPageEdge + request.yTickLabelWidth + kTickGap);
  }
  return std::max(kLeft, kYTitleX + kYTitleDescent + kYTitleGap +
                             request.yTickLabelWidth + kTickGap);
}

ChartRect Grown(const ChartRect& box, double margin) {
  return {box.x - margin, box.y - margin, box.width + 2 * margin,
          box.height + 2 * margin};
}

ChartRect Candidate(const LabelRequest& label, Direction direction,
                    double distance) {
  const auto place = [distance](double anchor, double side, double size) {
    if (side > 0) return anchor + distance;
    if (side < 0) return anchor - distance - size;
    return anchor - size / 2;
  };
  return {place(label.anchor.x, direction.dx, label.width),
          place(label.anchor.y, direction.dy, label.height), label.width,
          label.height};
}

// A label over another label, a mark or a curve's end hides it; a label
// over the middle of a curve hides only a little of it, so that weighs less.
constexpr int kHidingOverlap = 100;

// How badly `box` conflicts: placed labels and obstacles it overlaps,
// curves it meets.
int Conflicts(const ChartRect& box, std::span<const ChartRect> placed,
              std::span<const std::vector<SvgPoint>> curves,
              std::span<const ChartRect> obstacles) {
  int count = 0;
  for (const ChartRect& other : placed) {
    count += Overlap(box, other) ? kHidingOverlap : 0;
  }
  for (const ChartRect& other : obstacles) {
    count += Overlap(box, other) ? kHidingOverlap : 0;
  }
  const ChartRect clear = Grown(box, kCurveClearance);
  for (const std::vector<SvgPoint>& curve : curves) {
    for (std::size_t i = 1; i < curve.size(); ++i) {
      if (SegmentMeetsRect(curve[i - 1], curve[i], clear)) {
        ++count;
        break;
      }
    }
  }
  return count;
}

}  // namespace

bool Overlap(const ChartRect& a, const ChartRect& b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() &&
         b.y < a.bottom();
}

bool Contains(const ChartRect& outer, const ChartRect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.right() <= outer.right() && inner.bottom() <= outer.bottom();
}

double TextWidth(std::string_view text, double size, bool bold) {
  TextMeasure measure(size, bold);
  while (!text.empty()) text.remove_prefix(measure.Add(text));
  return measure.width();
}

std::size_t FittingLength(std::string_view text, double size, double width,
                          bool bold) {
  TextMeasure measure(size, bold);
  std::size_t length = 0;
  while (length < text.size()) {
    TextMeasure longer = measure;
    const std::size_t next = longer.Add(text.substr(length));
    if (longer.width() > width) break;
    measure = longer;
    length += next;
  }
  return length;
}

ChartFrame LayOutChart(const ChartFrameRequest& request) {
  ChartFrame frame;
  frame.title = {request.width / 2, kTitleBaseline};
  frame.note = {request.width / 2, kNoteBaseline};

  const double legendWidth = LegendWidth(request);
  const double right =
      legendWidth > 0.0 ? legendWidth + kLegendGap + kRight : kRight;
  double top = request.hasNote ? kTopWithNote : kTopWithTitle;
  double gap = kPanelGap;
  if (request.panelTitles) {
    top += kPanelTitleTop;
    gap = std::max(gap, kPanelTitleBand);
  }
  const double plotsHeight = request.height - top - kBottom;
  const double gaps = gap * static_cast<double>(request.panelCount - 1);
  const double panelHeight =
      (plotsHeight - gaps) / static_cast<double>(request.panelCount);
  const double left = LeftMargin(request);
  const double width = request.width - left - right;
  for (std::size_t i = 0; i < request.panelCount; ++i) {
    const double y = top + static_cast<double>(i) * (panelHeight + gap);
    frame.panels.push_back({left, y, width, panelHeight});
    frame.yTitles.push_back({kYTitleX, y + panelHeight / 2});
    if (request.panelTitles) {
      frame.panelTitles.push_back({left, y - kPanelTitleDrop});
    }
  }
  const double plotsBottom = frame.panels.back().bottom();
  frame.xTickBaseline = plotsBottom + kTickGap + kTickLabelSize;
  frame.xTitle = {left + width / 2, request.height - 10.0};
  frame.yTickRight = left - kTickGap;
  if (legendWidth > 0.0) {
    frame.legendPadding = kLegendPadding;
    frame.legendSampleWidth = kLegendSample;
    frame.legendNameWidth =
        std::min(request.legendNameWidth, kLegendMaxNameWidth);
    frame.legend = ChartRect{
        left + width + kLegendGap, top, legendWidth,
        2 * kLegendPadding +
            kLegendRowHeight * static_cast<double>(request.legendRows)};
  }
  return frame;
}

bool SegmentMeetsRect(SvgPoint from, SvgPoint to, const ChartRect& box) {
  // Liang-Barsky: clip the segment's parameter range to each side.
  double enter = 0.0;
  double leave = 1.0;
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  const double p[] = {-dx, dx, -dy, dy};
  const double q[] = {from.x - box.x, box.right() - from.x, from.y - box.y,
                      box.bottom() - from.y};
  for (int side = 0; side < 4; ++side) {
    if (p[side] == 0.0) {
      if (q[side] < 0.0) return false;  // parallel and outside
      continue;
    }
    const double r = q[side] / p[side];
    if (p[side] < 0.0) {
      enter = std::max(enter, r);
    } else {
      leave = std::min(leave, r);
    }
    if (enter > leave) return false;
  }
  return true;
}

std::vector<ChartRect> PlaceLabels(
    std::span<const LabelRequest> labels, const ChartRect& bounds,
    std::span<const std::vector<SvgPoint>> curves,
    std::span<const ChartRect> obstacles) {
  std::vector<ChartRect> placed;
  for (const LabelRequest& label : labels) {
    std::optional<ChartRect> best;
    int fewest = std::numeric_limits<int>::max();
    for (const double distance : kLabelDistances) {
      for (const Direction direction : kDirections) {
        const ChartRect box = Candidate(label, direction, distance);
        if (!Contains(bounds, box)) continue;
        const int conflicts = Conflicts(box, placed, curves, obstacles);
        if (conflicts < fewest) {
          fewest = conflicts;
          best = box;
        }
        if (fewest == 0) break;
      }
      if (fewest == 0) break;
    }
    // A label larger than the bounds: at the bounds' top left corner.
    placed.push_back(best.value_or(
        ChartRect{bounds.x, bounds.y, label.width, label.height}));
  }
  return placed;
}

}  // namespace quorvel::charts
