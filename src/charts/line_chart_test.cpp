#include "charts/line_chart.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "charts/chart_layout.h"
#include "charts/svg_writer.h"
#include "io/testing/svg_tools.h"

namespace quorvel::charts {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr double kGap = std::numeric_limits<double>::quiet_NaN();

// Two panels of two curves each, a gap, marks with labels, a legend.
LineChart SampleChart() {
  LineChart chart;
  chart.title = "Sample & <test>";
  chart.note = "A note under the title";
  chart.xTitle = "time (s)";
  chart.xFromZero = true;
  chart.yFromZero = true;
  ChartPanel upper{"speed (mph)", {}, {}};
  upper.series.push_back({"first", 0, {{0, 0}, {5, 60}, {12.81, 107.6}}});
  upper.series.push_back(
      {"second",
       1,
       {{0, 0}, {2, 30}, {4, kGap}, {6, 50}, {7, 55}, {8, kGap}, {9, 58}}});
  upper.marks.push_back({0,
                         {5, 60},
                         "0\xE2\x80\x93"
                         "60 mph: 4.832 s"});
  ChartPanel lower{"distance (ft)", {}, {}};
  lower.series.push_back({"first", 0, {{0, 0}, {12.81, 1319.9}}});
  lower.marks.push_back({0, {12.81, 1319.9}, "\xC2\xBC mile: 13.210 s"});
  lower.marks.push_back({1, {6, 500}, ""});
  chart.panels = {upper, lower};
  chart.legend = {{"first", 0}, {"second", 1}};
  return chart;
}

// The texts of the document's <text> elements, in order.
std::vector<std::string> Texts(const std::string& svg) {
  static const std::regex kText("<text[^>]*>([^<]*)</text>");
  std::vector<std::string> texts;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), kText);
       it != std::sregex_iterator(); ++it) {
    texts.push_back((*it)[1]);
  }
  return texts;
}

int Count(const std::string& svg, const std::string& what) {
  int count = 0;
  for (auto at = svg.find(what); at != std::string::npos;
       at = svg.find(what, at + 1)) {
    ++count;
  }
  return count;
}

TEST(RenderLineChartTest, IsAStandaloneDocumentThatRealToolsAccept) {
  const std::string svg = RenderLineChart(SampleChart());
  const testing::ToolVerdict xml = testing::CheckWellFormed(svg);
  EXPECT_TRUE(xml.ok()) << xml.errors;
  const testing::ToolVerdict png = testing::RenderToPng(svg);
  EXPECT_TRUE(png.ok()) << png.errors;
  EXPECT_THAT(svg, HasSubstr("viewBox=\"0 0 800 500\""));
  EXPECT_THAT(svg, HasSubstr("<title>Sample &amp; &lt;test&gt;</title>"));
  EXPECT_THAT(svg, HasSubstr("font-family=\"DejaVu Sans, sans-serif\""));
  for (const char* external : {"<script", "href", "url(", "<image", "@import",
                               "<style", "font-face"}) {
    EXPECT_THAT(svg, Not(HasSubstr(external))) << external;
  }
}

TEST(RenderLineChartTest, WritesTitlesTicksLegendAndLabels) {
  const std::vector<std::string> texts = Texts(RenderLineChart(SampleChart()));
  const std::set<std::string> present(texts.begin(), texts.end());
  // Titles, tick values of all three axes, legend names, labels; an empty
  // label writes no text.
  for (const char* text :
       {"Sample &amp; &lt;test&gt;", "A note under the title", "time (s)",
        "speed (mph)", "distance (ft)", "0", "2", "12", "14", "50", "100",
        "150", "500", "1000", "1500", "first", "second",
        "0\xE2\x80\x93"
        "60 mph: 4.832 s",
        "\xC2\xBC mile: 13.210 s"}) {
    EXPECT_EQ(present.count(text), 1u) << text;
  }
  EXPECT_EQ(present.count(""), 0u);
}

TEST(RenderLineChartTest, GapsBreakACurveAndALonePointIsADot) {
  const std::string svg = RenderLineChart(SampleChart());
  // "first" in each panel, "second" in two pieces and a lone point; the
  // legend's samples are lines.
  EXPECT_EQ(Count(svg, "<polyline"), 4);
  // Three marks and the lone point.
  EXPECT_EQ(Count(svg, "<circle"), 4);
}

TEST(RenderLineChartTest, ShortensWhatDoesNotFitAtACharacter) {
  std::string accented;
  for (int i = 0; i < 40; ++i) accented += "\xC3\xA9";  // é
  LineChart chart = SampleChart();
  chart.legend[0].name = std::string(80, 'n');
  chart.legend[1].name = "a" + accented;
  chart.title = std::string(300, 't');
  const std::string svg = RenderLineChart(chart);
  const std::vector<std::string> texts = Texts(svg);
  const auto shortened = [&texts](const std::string& start) {
    for (const std::string& text : texts) {
      if (text.starts_with(start)) return text.ends_with("\xE2\x80\xA6");
    }
    return false;
  };
  EXPECT_TRUE(shortened("nnn"));
  EXPECT_TRUE(shortened("ttt"));
  // Cut between characters, never inside one (which the writer would
  // have to replace).
  EXPECT_TRUE(shortened("a\xC3\xA9\xC3\xA9"));
  EXPECT_THAT(svg, Not(HasSubstr("\xEF\xBF\xBD")));
  for (const std::string& text : texts) EXPECT_LT(text.size(), 200u);
}

// The vertices of the document's polylines, in page coordinates.
std::vector<std::vector<SvgPoint>> Polylines(const std::string& svg) {
  static const std::regex kPolyline("<polyline points=\"([^\"]*)\"");
  std::vector<std::vector<SvgPoint>> lines;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), kPolyline);
       it != std::sregex_iterator(); ++it) {
    std::istringstream in((*it)[1].str());
    std::vector<SvgPoint> points;
    SvgPoint point;
    char comma = 0;
    while (in >> point.x >> comma >> point.y) points.push_back(point);
    lines.push_back(points);
  }
  return lines;
}

// A curve of more points than its panel has pixel columns is drawn as each
// column's lowest and highest point: the document stays small and valid
// whatever the number of points, keeps the curve's extremes, and a marked
// point stays on the curve.
TEST(RenderLineChartTest, ACurveOfManyPointsIsDrawnAsItsWidthShows) {
  constexpr int kPoints = 400'000;
  const auto y = [](int i) {
    return std::sin(i / 20.0) + (i == 300'001 ? 2.5 : 0.0);
  };
  LineChart chart;
  chart.title = "many";
  ChartPanel panel{"y", {{"wiggle", 0, {}}}, {}};
  for (int i = 0; i < kPoints; ++i) {
    panel.series[0].points.push_back({i / 1000.0, y(i)});
  }
  panel.marks.push_back({0, {123.457, y(123'457)}, ""});
  chart.panels = {panel};
  const std::string svg = RenderLineChart(chart);
  EXPECT_LT(svg.size(), 100'000u);
  EXPECT_TRUE(testing::CheckWellFormed(svg).ok());
  EXPECT_TRUE(testing::RenderToPng(svg).ok());
  const std::vector<std::vector<SvgPoint>> lines = Polylines(svg);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_LE(lines[0].size(), 2 * 800u);

  // The same axes with a curve of the extremes alone: the reduced curve
  // reaches them.
  LineChart extremes = chart;
  extremes.panels[0].series[0].points = {{0.0, -1.0}, {399.999, y(300'001)}};
  extremes.panels[0].marks.clear();
  const std::vector<SvgPoint> ends = Polylines(RenderLineChart(extremes))[0];
  const auto [top, bottom] = std::ranges::minmax(lines[0], {}, &SvgPoint::y);
  EXPECT_EQ(top.y, ends[1].y);
  EXPECT_NEAR(bottom.y, ends[0].y, 0.1);
  // The mark's ring stands on a vertex.
  const std::regex kRing("<circle cx=\"([^\"]*)\" cy=\"([^\"]*)\"");
  std::smatch ring;
  ASSERT_TRUE(std::regex_search(svg, ring, kRing));
  const double ringX = std::stod(ring[1]);
  const double ringY = std::stod(ring[2]);
  EXPECT_TRUE(std::ranges::any_of(
      lines[0], [&](SvgPoint p) { return p.x == ringX && p.y == ringY; }));
}

// Long names in wide letters stay inside the canvas: the legend and the
// title, cut to fit, are no wider drawn in DejaVu Sans than their room.
TEST(RenderLineChartTest, LongNamesInWideLettersStayInsideTheCanvas) {
  // DejaVu Sans's advance widths, in 1/2048 em, book and bold.
  const struct {
    std::string character;
    double book;
    double bold;
  } widths[] = {{"N", 1532, 1714},
                {"\xC3\xA9", 1260, 1389},
                {"\xE2\x80\xA6", 2048, 2048}};
  std::string accented;
  for (int i = 0; i < 300; ++i) accented += "\xC3\xA9";
  LineChart chart = SampleChart();
  chart.legend[0].name = std::string(300, 'N');
  chart.legend[1].name = accented;
  chart.title = std::string(300, 'N');
  const std::string svg = RenderLineChart(chart);
  static const std::regex kText(
      "<text x=\"([^\"]*)\" y=\"[^\"]*\" font-size=\"([^\"]*)\" "
      "text-anchor=\"([a-z]*)\" fill=\"[^\"]*\"( font-weight=\"bold\")?>"
      "([^<]*)</text>");
  int checked = 0;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), kText);
       it != std::sregex_iterator(); ++it) {
    const std::smatch& text = *it;
    const bool bold = text[4].matched;
    const std::string whole = text[5].str();
    std::string_view content = whole;
    double ems = 0.0;
    while (!content.empty()) {
      const auto known = std::ranges::find_if(widths, [&](const auto& w) {
        return content.starts_with(w.character);
      });
      if (known == std::end(widths)) break;
      ems += (bold ? known->bold : known->book) / 2048.0;
      content.remove_prefix(known->character.size());
    }
    if (!content.empty() || whole.size() < 20) continue;  // not a long name
    const double width = ems * std::stod(text[2]);
    double left = std::stod(text[1]);
    if (text[3] == "middle") left -= width / 2;
    EXPECT_GE(left, 0.0) << whole.substr(0, 20);
    EXPECT_LE(left + width, 800.0) << whole.substr(0, 20);
    ++checked;
  }
  EXPECT_EQ(checked, 3);
}

TEST(RenderLineChartTest, AChartWithoutDataStillHasAxes) {
  LineChart chart;
  chart.title = "empty";
  chart.panels = {ChartPanel{"y", {{"none", 0, {{1, kGap}}}}, {}}};
  const std::string svg = RenderLineChart(chart);
  EXPECT_TRUE(testing::CheckWellFormed(svg).ok());
  const std::vector<std::string> texts = Texts(svg);
  EXPECT_THAT(texts, ::testing::Contains("0.0"));
  EXPECT_THAT(texts, ::testing::Contains("1.0"));
}

// A one-panel chart of one curve through `ys` at x = 0, 1, ...
LineChart OneCurve(const std::vector<double>& ys) {
  LineChart chart;
  chart.title = "one curve";
  chart.panels = {ChartPanel{"y", {{"curve", 0, {}}}, {}}};
  for (std::size_t i = 0; i < ys.size(); ++i) {
    chart.panels[0].series[0].points.push_back({static_cast<double>(i), ys[i]});
  }
  return chart;
}

// A figure that changes by less than the least span of a y axis (float
// noise in a top-speed distance) is drawn flat in the middle of its panel;
// a change larger than it fills the panel as before.
TEST(RenderLineChartTest, AFigureThatBarelyChangesIsDrawnFlat) {
  const struct {
    const char* name;
    std::vector<double> ys;
    double leastExtent;  // of the curve's height, as a fraction of the panel
    double mostExtent;
  } cases[] = {
      {"float noise in 7166 ft",
       {7166.730, 7166.7324, 7166.7305, 7166.731},
       0.0,
       0.01},
      {"thousandths near zero", {0.0001, 0.0002, 0.0001}, 0.0, 0.2},
      {"a constant", {13.21, 13.21}, 0.0, 0.0},
      {"one percent of 13 s", {13.2, 13.33, 13.25}, 0.6, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::vector<SvgPoint>> lines =
        Polylines(RenderLineChart(OneCurve(c.ys)));
    ASSERT_EQ(lines.size(), 1u);
    const auto [top, bottom] = std::ranges::minmax(lines[0], {}, &SvgPoint::y);
    // The panel of a chart without note or legend is 414 px high.
    const double extent = (bottom.y - top.y) / 414.0;
    EXPECT_GE(extent, c.leastExtent);
    EXPECT_LE(extent, c.mostExtent);
    if (c.mostExtent < 0.5) {
      // A flat curve sits inside the panel, not on its edge.
      EXPECT_GT(top.y, 40.0 + 414.0 * 0.1);
      EXPECT_LT(bottom.y, 40.0 + 414.0 * 0.9);
    }
  }
}

// An axis that spans its data ends at the data's ends: the curve runs from
// the panel's left edge to its right, the ticks lie within.
TEST(RenderLineChartTest, AnAxisThatSpansItsDataEndsAtTheData) {
  LineChart chart = OneCurve({});
  chart.panels[0].series[0].points = {{125, 16.0}, {500, 11.0}, {1000, 9.0}};
  for (const bool spans : {false, true}) {
    SCOPED_TRACE(spans);
    chart.xSpansData = spans;
    const std::string svg = RenderLineChart(chart);
    const std::vector<SvgPoint> curve = Polylines(svg).at(0);
    const std::vector<std::string> texts = Texts(svg);
    EXPECT_THAT(texts, ::testing::Contains("1000"));
    if (spans) {
      EXPECT_EQ(curve.front().x, 70.0);
      EXPECT_THAT(texts, Not(::testing::Contains("0")));
    } else {
      EXPECT_GT(curve.front().x, 70.0);
      EXPECT_THAT(texts, ::testing::Contains("0"));
    }
    EXPECT_EQ(curve.back().x, 780.0);
  }
}

// Tick labels wider than the margin move the panels right: none reaches
// into the turned y axis title (whose descenders end a quarter of its size
// right of its baseline).
TEST(RenderLineChartTest, WideTickLabelsStayClearOfTheAxisTitle) {
  static const std::regex kTickLabel(
      "<text x=\"([^\"]*)\" y=\"[^\"]*\" font-size=\"11\" "
      "text-anchor=\"end\"[^>]*>([^<]*)</text>");
  static const std::regex kYTitle("<text x=\"([^\"]*)\"[^>]*rotate\\(-90");
  for (const std::vector<double>& ys : {std::vector<double>{12.5, 15.0},
                                        {12345678.0, 12360000.0},
                                        {-1234567.5, -1234566.0}}) {
    SCOPED_TRACE(ys.front());
    const std::string svg = RenderLineChart(OneCurve(ys));
    std::smatch title;
    ASSERT_TRUE(std::regex_search(svg, title, kYTitle));
    const double titleRight = std::stod(title[1]) + 0.25 * kAxisTitleSize;
    int labels = 0;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), kTickLabel);
         it != std::sregex_iterator(); ++it, ++labels) {
      const double left =
          std::stod((*it)[1]) - TextWidth((*it)[2].str(), kTickLabelSize);
      EXPECT_GT(left, titleRight) << (*it)[2];
    }
    EXPECT_GE(labels, 3);
  }
}

// A legend name too long for its room is shortened before the end that
// tells it from the others, which stays whole.
TEST(RenderLineChartTest, ALegendNameIsShortenedBeforeTheEndItKeeps) {
  const std::string kept = " 20.5 degrees";
  const struct {
    std::string name;
    std::size_t keptEnd;
    std::string shown;  // its beginning, then its end
    std::string shownEnd;
  } cases[] = {
      {"angle 20.5 degrees", kept.size(), "angle 20.5 degrees", ""},
      {std::string(60, 'w') + kept, kept.size(), "www", "\xE2\x80\xA6" + kept},
      {std::string(60, 'w') + kept, 0, "www", "w\xE2\x80\xA6"},
      // Not even the kept end fits: cut at the end.
      {"w" + std::string(60, '9'), 60, "w999", "9\xE2\x80\xA6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LineChart chart = SampleChart();
    chart.legend = {{c.name, 0, c.keptEnd}};
    const std::vector<std::string> texts = Texts(RenderLineChart(chart));
    const auto shown = std::ranges::find_if(texts, [&](const std::string& t) {
      return t.starts_with(c.shown) && t.ends_with(c.shownEnd);
    });
    ASSERT_NE(shown, texts.end());
    EXPECT_LE(TextWidth(*shown, kLegendSize), 190.0);
  }
}

// A panel's title is drawn above it, across it, in bold: whole when it is
// no wider than the panel, however low the panel; cut to the panel's width
// when wider. Without turned y axis titles the panels start further left.
TEST(RenderLineChartTest, APanelTitleIsDrawnAboveItsPanelAsWideAsIt) {
  static const std::regex kTitle(
      "<text x=\"([^\"]*)\" y=\"([^\"]*)\" font-size=\"12\" "
      "text-anchor=\"start\" fill=\"[^\"]*\" font-weight=\"bold\">([^<]*)"
      "</text>");
  static const std::regex kYAxis(
      "<line x1=\"([^\"]*)\" y1=\"([^\"]*)\" x2=\"[^\"]*\" y2=\"[^\"]*\" "
      "stroke=\"#444444\"[^>]*/>\n<line x1=\"[^\"]*\" y1=\"[^\"]*\" "
      "x2=\"([^\"]*)\"");
  const std::string whole = "a panel title wider than its panel is high (s)";
  const std::string wide(300, 'w');
  LineChart chart = SampleChart();
  chart.panels[0].title = whole;
  chart.panels[1].title = wide;
  for (ChartPanel& panel : chart.panels) panel.yTitle.clear();
  const std::string svg = RenderLineChart(chart);
  EXPECT_THAT(svg, Not(HasSubstr("rotate(")));

  std::vector<std::smatch> titles;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), kTitle);
       it != std::sregex_iterator(); ++it) {
    titles.push_back(*it);
  }
  std::vector<std::smatch> axes;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), kYAxis);
       it != std::sregex_iterator(); ++it) {
    axes.push_back(*it);
  }
  ASSERT_EQ(titles.size(), 2u);
  ASSERT_EQ(axes.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const double left = std::stod(axes[i][1]);
    const double top = std::stod(axes[i][2]);
    const double width = std::stod(axes[i][3]) - left;
    EXPECT_LT(left, 70.0);  // the room of a y axis title given back
    EXPECT_EQ(std::stod(titles[i][1]), left);
    // Its descenders above the panel.
    EXPECT_LE(std::stod(titles[i][2]) + 0.25 * kPanelTitleSize, top);
    EXPECT_LE(TextWidth(titles[i][3].str(), kPanelTitleSize, true), width);
  }
  EXPECT_EQ(titles[0][3], whole);
  EXPECT_TRUE(titles[1][3].str().starts_with("www"));
  EXPECT_TRUE(titles[1][3].str().ends_with("\xE2\x80\xA6"));
}

// Curves must stay apart when printed in grey: by dash pattern, and no two
// share a colour either.
TEST(SeriesStyleTest, EveryStyleHasItsOwnColourAndDashPattern) {
  std::set<std::string_view> colours;
  std::set<std::string_view> dashes;
  for (std::size_t style = 0; style < kSeriesStyleCount; ++style) {
    colours.insert(StyleOf(style).colour);
    dashes.insert(StyleOf(style).dashes);
  }
  EXPECT_EQ(colours.size(), kSeriesStyleCount);
  EXPECT_EQ(dashes.size(), kSeriesStyleCount);
  EXPECT_EQ(colours.count("#ffffff"), 0u);
}

}  // namespace
}  // namespace quorvel::charts
