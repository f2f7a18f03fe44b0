#include "charts/chart_layout.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace quorvel::charts {
namespace {

struct FrameCase {
  const char* name;
  ChartFrameRequest request;
  std::vector<ChartRect> expectedPanels;
  std::optional<ChartRect> expectedLegend;
};

TEST(LayOutChartTest, PanelsShareTheXAxisAndLeaveRoomForTheRest) {
  const FrameCase cases[] = {
      {"one panel, title only",
       {800, 500, 1, false, 0, 0},
       {{70, 40, 710, 414}},
       std::nullopt},
      {"two panels, note, legend",
       {800, 500, 2, true, 3, 100},
       {{70, 56, 538, 190}, {70, 264, 538, 190}},
       ChartRect{624, 56, 156, 70}},
      {"a long name takes no more than its share",
       {800, 500, 1, false, 8, 1000},
       {{70, 40, 448, 414}},
       ChartRect{534, 40, 246, 160}},
      {"three panels on a small page",
       {400, 300, 3, true, 0, 0},
       {{70, 56, 310, 54}, {70, 128, 310, 54}, {70, 200, 310, 54}},
       std::nullopt},
      {"tick labels as wide as the margin holds",
       {800, 500, 1, false, 0, 0, 40},
       {{70, 40, 710, 414}},
       std::nullopt},
      {"wider tick labels move the panels and the legend right",
       {800, 500, 2, false, 2, 100, 60},
       {{90, 40, 518, 198}, {90, 256, 518, 198}},
       ChartRect{624, 40, 156, 52}},
      // A line above each panel for its title: lower panels, further apart.
      {"panel titles, no y titles, the panels as far left as ticks allow",
       {800, 500, 2, false, 5, 100, 40, true, false},
       {{56, 52, 552, 191}, {56, 263, 552, 191}},
       ChartRect{624, 52, 156, 106}},
      {"four titled panels under a note, beside y titles",
       {800, 500, 4, true, 0, 0, 0, true, true},
       {{70, 68, 710, 81.5},
        {70, 169.5, 710, 81.5},
        {70, 271, 710, 81.5},
        {70, 372.5, 710, 81.5}},
       std::nullopt},
      {"narrow tick labels without y titles",
       {800, 500, 1, false, 0, 0, 20, false, false},
       {{50, 40, 730, 414}},
       std::nullopt},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ChartFrame frame = LayOutChart(c.request);
    EXPECT_EQ(frame.panels, c.expectedPanels);
    EXPECT_EQ(frame.legend, c.expectedLegend);
    const ChartRect page{0, 0, c.request.width, c.request.height};
    ASSERT_EQ(frame.yTitles.size(), frame.panels.size());
    for (std::size_t i = 0; i < frame.panels.size(); ++i) {
      const ChartRect& panel = frame.panels[i];
      EXPECT_TRUE(Contains(page, panel));
      // The title (and note) above, each y title beside its own panel.
      EXPECT_LT(c.request.hasNote ? frame.note.y : frame.title.y, panel.y);
      EXPECT_LT(frame.yTitles[i].x + kAxisTitleSize, panel.x);
      // The tick labels between the y title (or the page's edge) and the
      // panel.
      const double tickLeft = frame.yTickRight - c.request.yTickLabelWidth;
      if (c.request.yTitles) {
        EXPECT_LT(frame.yTitles[i].x + 0.25 * kAxisTitleSize, tickLeft);
      } else {
        EXPECT_GE(tickLeft, 10.0);
      }
      EXPECT_LT(frame.yTickRight, panel.x);
      EXPECT_DOUBLE_EQ(frame.yTitles[i].y, panel.y + panel.height / 2);
      if (frame.legend) {
        EXPECT_FALSE(Overlap(*frame.legend, panel));
      }
    }
    // Each panel title over its panel, as wide, between the panel and what
    // is above it: the chart's title or note (their descenders a quarter of
    // their size below the baseline), the panel before.
    ASSERT_EQ(frame.panelTitles.size(),
              c.request.panelTitles ? frame.panels.size() : 0u);
    for (std::size_t i = 0; i < frame.panelTitles.size(); ++i) {
      const ChartRect& panel = frame.panels[i];
      const ChartRect line{panel.x, frame.panelTitles[i].y - kPanelTitleSize,
                           panel.width, 1.25 * kPanelTitleSize};
      const double above = i > 0 ? frame.panels[i - 1].bottom()
                           : c.request.hasNote
                               ? frame.note.y + 0.25 * kNoteSize
                               : frame.title.y + 0.25 * kTitleSize;
      EXPECT_EQ(frame.panelTitles[i].x, panel.x);
      EXPECT_LT(above, line.y);
      EXPECT_LE(line.bottom(), panel.y);
      if (frame.legend) {
        EXPECT_FALSE(Overlap(*frame.legend, line));
      }
    }
    // Tick labels and the x title below the last panel, on the page.
    EXPECT_GT(frame.xTickBaseline - kTickLabelSize,
              frame.panels.back().bottom());
    EXPECT_GT(frame.xTitle.y - kAxisTitleSize, frame.xTickBaseline);
    EXPECT_LE(frame.xTitle.y, c.request.height);
    if (frame.legend) {
      EXPECT_TRUE(Contains(page, *frame.legend));
    }
  }
}

// Text is measured with the charts' font, wide letters wide: a line of
// each character takes no more room drawn in DejaVu Sans than measured.
// The font's advance widths, in 1/2048 em, book and bold.
TEST(TextWidthTest, MeasuresWideLettersAtLeastAsWideAsTheFontDrawsThem) {
  const struct {
    const char* character;
    int book;
    int bold;
  } cases[] = {
      {"N", 1532, 1714},
      {"W", 2025, 2259},
      {"m", 1995, 2134},
      {"@", 2048, 2048},
      {"\xC3\xA9", 1260, 1389},  // é
      {"\xC5\x92", 2191, 2390},  // Œ
      // No glyph in DejaVu Sans: a fallback font's, 1 em.
      {"\xE4\xB8\xAD", 2048, 2048},  // 中
  };
  for (const auto& c : cases) {
    std::string line;
    for (int i = 0; i < 100; ++i) line += c.character;
    EXPECT_GE(TextWidth(line, 10), 100 * c.book / 2048.0 * 10) << c.character;
    EXPECT_GE(TextWidth(line, 10, true), 100 * c.bold / 2048.0 * 10)
        << c.character;
  }
}

// Narrow letters keep the room charts always gave a character, 0.6 em, so
// that text laid out before keeps its place; counted by characters, not
// bytes.
TEST(TextWidthTest, GivesEveryCharacterAtLeastTheRoomItHad) {
  EXPECT_DOUBLE_EQ(TextWidth("", 10), 0.0);
  EXPECT_DOUBLE_EQ(TextWidth("ilt.", 10), 24.0);
  EXPECT_DOUBLE_EQ(TextWidth("\xC3\xADt\xC3\xAD", 10), 18.0);  // ítí
}

TEST(FittingLengthTest, TakesTheLongestStartThatFitsBetweenCharacters) {
  // N is 1532/2048 em: two fit in 20 px at 10 px, three do not.
  EXPECT_EQ(FittingLength("NNNN", 10, 20), 2u);
  EXPECT_EQ(FittingLength("NNNN", 10, 100), 4u);
  EXPECT_EQ(FittingLength("NNNN", 10, 0), 0u);
  // é is 1260/2048 em and two bytes: two fit in 13 px.
  EXPECT_EQ(FittingLength("\xC3\xA9\xC3\xA9\xC3\xA9", 10, 13), 4u);
  // Bold is wider: NN takes 16.7 px.
  EXPECT_EQ(FittingLength("NNNN", 10, 16, true), 1u);
  // However long the text, only what fits is read.
  EXPECT_EQ(FittingLength(std::string(10'000'000, 'W'), 10, 100), 10u);
}

TEST(SegmentMeetsRectTest, TellsCrossingTouchingAndMissing) {
  const ChartRect box{10, 10, 10, 10};
  const struct {
    const char* name;
    SvgPoint from;
    SvgPoint to;
    bool meets;
  } cases[] = {
      {"through", {0, 15}, {30, 15}, true},
      {"inside", {12, 12}, {13, 13}, true},
      {"diagonal across a corner", {5, 16}, {16, 5}, true},
      {"diagonal past a corner", {5, 9}, {9, 5}, false},
      {"ends before", {0, 15}, {9, 15}, false},
      {"touches a side", {0, 10}, {30, 10}, true},
      {"parallel outside", {0, 25}, {30, 25}, false},
      {"a point outside", {0, 0}, {0, 0}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SegmentMeetsRect(c.from, c.to, box), c.meets) << c.name;
  }
}

struct PlacementCase {
  const char* name;
  std::vector<LabelRequest> labels;
  std::vector<std::vector<SvgPoint>> curves;
  std::vector<ChartRect> obstacles;
  // The first label's box, when the case fixes it.
  std::optional<ChartRect> expectedFirst;
};

TEST(PlaceLabelsTest, LabelsStayClearOfCurvesObstaclesAndEachOther) {
  const ChartRect bounds{0, 0, 400, 200};
  // A speed curve: steep, then flattening, ending at the right edge.
  const std::vector<SvgPoint> speed = {{0, 200},  {50, 120}, {100, 80},
                                       {200, 50}, {300, 35}, {400, 30}};
  // A distance curve: flat, then steep, ending at the top right corner.
  const std::vector<SvgPoint> distance = {
      {0, 200}, {200, 180}, {300, 120}, {360, 60}, {400, 0}};
  const PlacementCase cases[] = {
      {"free space: right of and below the anchor",
       {{{100, 100}, 60, 12}},
       {},
       {},
       ChartRect{105, 105, 60, 12}},
      {"at the right edge: to the left",
       {{{395, 100}, 60, 12}},
       {},
       {},
       ChartRect{330, 83, 60, 12}},
      {"a curve through the first choice: below it anyway, or elsewhere",
       {{{100, 80}, 80, 12}},
       {speed},
       {},
       std::nullopt},
      {"several marks along a curve",
       {{{50, 120}, 90, 12}, {{100, 80}, 90, 12}, {{200, 50}, 90, 12}},
       {speed},
       {},
       std::nullopt},
      {"the end of a curve in the corner, with a second curve",
       {{{400, 0}, 120, 12}, {{400, 30}, 120, 12}},
       {distance, speed},
       {},
       std::nullopt},
      {"many labels at one anchor",
       {{{200, 100}, 70, 12},
        {{200, 100}, 70, 12},
        {{200, 100}, 70, 12},
        {{200, 100}, 70, 12},
        {{200, 100}, 70, 12}},
       {},
       {},
       std::nullopt},
      {"an obstacle where the label would go",
       {{{100, 100}, 60, 12}},
       {},
       {{100, 100, 80, 30}},
       ChartRect{105, 83, 60, 12}},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<ChartRect> boxes =
        PlaceLabels(c.labels, bounds, c.curves, c.obstacles);
    ASSERT_EQ(boxes.size(), c.labels.size());
    if (c.expectedFirst) {
      EXPECT_EQ(boxes.front(), *c.expectedFirst);
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const ChartRect& box = boxes[i];
      EXPECT_TRUE(Contains(bounds, box)) << i;
      EXPECT_DOUBLE_EQ(box.width, c.labels[i].width);
      for (std::size_t j = 0; j < i; ++j) {
        EXPECT_FALSE(Overlap(box, boxes[j])) << i << " and " << j;
      }
      for (const ChartRect& obstacle : c.obstacles) {
        EXPECT_FALSE(Overlap(box, obstacle)) << i;
      }
      for (const auto& curve : c.curves) {
        for (std::size_t k = 1; k < curve.size(); ++k) {
          EXPECT_FALSE(SegmentMeetsRect(curve[k - 1], curve[k], box))
              << i << " meets segment " << k;
        }
      }
      // Near its anchor: within the farthest candidate distance.
      const SvgPoint anchor = c.labels[i].anchor;
      EXPECT_LT(std::max({box.x - anchor.x, anchor.x - box.right(), 0.0}), 150)
          << i;
      EXPECT_LT(std::max({box.y - anchor.y, anchor.y - box.bottom(), 0.0}), 150)
          << i;
    }
  }
}

TEST(PlaceLabelsTest, WithNoClearPlaceTakesTheFewestConflicts) {
  // The whole bounds are covered by one obstacle except nothing: every
  // place conflicts once, so the first choice stays.
  const ChartRect bounds{0, 0, 100, 100};
  const std::vector<LabelRequest> labels = {{{20, 20}, 30, 10}};
  const std::vector<ChartRect> obstacles = {{0, 0, 100, 100}};
  const std::vector<ChartRect> boxes =
      PlaceLabels(labels, bounds, {}, obstacles);
  EXPECT_EQ(boxes, (std::vector<ChartRect>{{25, 25, 30, 10}}));
}

// Crossing curves hides little of them; covering an obstacle (a mark, a
// curve's end) or a label hides it: a label crosses curves first.
TEST(PlaceLabelsTest, CrossesCurvesRatherThanCoverAnObstacle) {
  const ChartRect bounds{0, 0, 200, 100};
  // The lower half is an obstacle; curves fill the upper half.
  const std::vector<ChartRect> obstacles = {{0, 50, 200, 50}};
  std::vector<std::vector<SvgPoint>> curves;
  for (double y = 2; y < 50; y += 5) curves.push_back({{0, y}, {200, y}});
  const std::vector<LabelRequest> labels = {{{100, 50}, 30, 10}};
  EXPECT_EQ(PlaceLabels(labels, bounds, curves, obstacles),
            (std::vector<ChartRect>{{105, 35, 30, 10}}));
}

}  // namespace
}  // namespace quorvel::charts
