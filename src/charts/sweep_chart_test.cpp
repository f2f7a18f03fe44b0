#include "charts/sweep_chart.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "charts/chart_layout.h"
#include "io/testing/svg_tools.h"
#include "model/estimate.h"

namespace quorvel::charts {
namespace {

SweepFigure Figure(std::string_view column) {
  const std::optional<SweepFigure> figure = FindSweepFigure(column);
  if (!figure) throw std::logic_error("unknown figure column");
  return *figure;
}

TEST(FindSweepFigureTest, KnowsEveryFigureColumnAndItsUnit) {
  const struct {
    const char* column;
    const char* unit;
  } cases[] = {
      {"frontal_area_sqft", "sq ft"},    {"zero_to_sixty_s", "s"},
      {"zero_to_eighty_s", "s"},         {"zero_to_hundred_s", "s"},
      {"sixty_to_eighty_s", "s"},        {"quarter_mile_time_s", "s"},
      {"quarter_mile_speed_mph", "mph"}, {"quarter_mile_wind_force_lb", "lb"},
      {"simulation_distance_ft", "ft"},  {"top_speed_mph", "mph"},
      {"top_speed_time_s", "s"},         {"top_speed_wind_force_lb", "lb"},
      {"top_speed_distance_ft", "ft"},
  };
  for (const auto& c : cases) {
    const std::optional<SweepFigure> figure = FindSweepFigure(c.column);
    ASSERT_TRUE(figure.has_value()) << c.column;
    EXPECT_EQ(figure->unit, c.unit) << c.column;
  }
  // Inputs and the status are no figures.
  for (const char* column : {"horsepower", "status", "name", "", "top_speed"}) {
    EXPECT_FALSE(FindSweepFigure(column).has_value()) << column;
  }
}

TEST(SweptOptionOfTest, NamesTheOptionWithItsUnit) {
  EXPECT_EQ(SweptOptionOf(ParameterId::kHorsepower).label, "horsepower");
  EXPECT_EQ(SweptOptionOf(ParameterId::kHorsepower).unit, "hp");
  EXPECT_EQ(SweptOptionOf(ParameterId::kDragCoefficient).label,
            "drag coefficient");
  EXPECT_EQ(SweptOptionOf(ParameterId::kDragCoefficient).unit, "");
}

// `count` rows of one value per figure: x = 1, 2, ...; line values cycle
// through `lineValues`, the slower-varying option first.
SweepChartRequest Request(std::size_t figureCount, std::size_t lineCount,
                          std::size_t unitCount = 1) {
  const char* byUnit[] = {"quarter_mile_time_s", "quarter_mile_speed_mph",
                          "top_speed_wind_force_lb", "simulation_distance_ft",
                          "frontal_area_sqft"};
  const char* seconds[] = {"quarter_mile_time_s", "zero_to_sixty_s",
                           "zero_to_eighty_s",    "zero_to_hundred_s",
                           "sixty_to_eighty_s",   "top_speed_time_s"};
  SweepChartRequest request;
  request.swept = SweptOptionOf(ParameterId::kHorsepower);
  if (lineCount > 0) request.lines = SweptOptionOf(ParameterId::kWeight);
  for (std::size_t f = 0; f < figureCount; ++f) {
    request.figures.push_back(
        Figure(f < unitCount ? byUnit[f] : seconds[f - unitCount + 1]));
  }
  for (std::size_t line = 0; line < std::max<std::size_t>(lineCount, 1);
       ++line) {
    for (int x = 1; x <= 3; ++x) {
      request.rows.push_back(
          {100.0 * x, 2000.0 + 500.0 * static_cast<double>(line),
           std::vector<std::optional<double>>(figureCount, 1.0 * x)});
    }
  }
  return request;
}

TEST(SweepChartTest, RefusesWhatCannotBeDrawnApart) {
  SweepChartRequest nineFigures = Request(1, 0);
  nineFigures.figures.clear();
  for (const char* column :
       {"quarter_mile_time_s", "zero_to_sixty_s", "zero_to_eighty_s",
        "zero_to_hundred_s", "sixty_to_eighty_s", "top_speed_time_s",
        "quarter_mile_speed_mph", "top_speed_mph", "top_speed_wind_force_lb"}) {
    nineFigures.figures.push_back(Figure(column));
  }
  for (SweepRow& row : nineFigures.rows) row.figures.resize(9, 1.0);
  const struct {
    const char* name;
    SweepChartRequest request;
    std::optional<std::string> error;
  } cases[] = {
      {"one figure, one line", Request(1, 0), std::nullopt},
      {"one figure, 8 lines", Request(1, 8), std::nullopt},
      {"one figure, 9 lines", Request(1, 9), std::string(kTooManyLines)},
      {"4 figures, 8 lines", Request(4, 8), std::nullopt},
      {"5 figures, 2 lines", Request(5, 2),
       "with two swept options, a sweep chart draws at most 4 figures, a "
       "panel each"},
      {"9 figures", nineFigures,
       "a sweep chart draws at most 8 figures, a curve each"},
      {"no figure", Request(0, 0), "a sweep chart needs at least one figure"},
      {"4 units", Request(4, 0, 4), std::nullopt},
      {"5 units", Request(5, 0, 5),
       "a sweep chart holds figures of at most 4 units"},
  };
  for (const auto& c : cases) {
    const auto chart = SweepChart(c.request);
    if (c.error) {
      ASSERT_FALSE(chart.has_value()) << c.name;
      EXPECT_EQ(chart.error(), *c.error) << c.name;
    } else {
      EXPECT_TRUE(chart.has_value()) << c.name << ": " << chart.error();
    }
  }
  SweepChartRequest ragged = Request(2, 0);
  ragged.rows[1].figures.pop_back();
  ASSERT_FALSE(SweepChart(ragged).has_value());
  EXPECT_EQ(SweepChart(ragged).error(),
            "a sweep row lacks a value for a chosen figure");
}

TEST(SweepChartTest, FiguresOfOneUnitShareAPanel) {
  SweepChartRequest request = Request(0, 0);
  request.figures = {Figure("quarter_mile_time_s"), Figure("top_speed_mph"),
                     Figure("zero_to_sixty_s")};
  request.rows = {{300, 0, {13.0, 170.0, 5.0}}, {400, 0, {12.0, 180.0, 4.0}}};
  const LineChart chart = *SweepChart(request);
  ASSERT_EQ(chart.panels.size(), 2u);
  // Titled above, the quantity where a panel holds several figures.
  EXPECT_EQ(chart.panels[0].title, "time (s)");
  EXPECT_EQ(chart.panels[1].title, "top speed (mph)");
  EXPECT_EQ(chart.panels[0].yTitle, "");
  EXPECT_EQ(chart.panels[1].yTitle, "");
  ASSERT_EQ(chart.panels[0].series.size(), 2u);
  EXPECT_EQ(chart.panels[0].series[0].name, "quarter-mile time");
  EXPECT_EQ(chart.panels[0].series[1].name,
            "0\xE2\x80\x93"
            "60 mph time");
  EXPECT_EQ(chart.panels[0].series[1].points[1].y, 4.0);
  EXPECT_EQ(chart.panels[1].series[0].points[0].y, 170.0);
  // Styles are the chart's, not the panel's: no two curves look alike.
  EXPECT_EQ(chart.panels[1].series[0].style, 2u);
  EXPECT_EQ(chart.legend.size(), 3u);
  EXPECT_EQ(chart.title, "Figures against horsepower");
  EXPECT_EQ(chart.xTitle, "horsepower (hp)");
  EXPECT_TRUE(chart.note.empty());
}

TEST(SweepChartTest, OneCurvePerValueOfTheSecondOption) {
  SweepChartRequest request = Request(0, 0);
  request.lines = SweptOptionOf(ParameterId::kWeight);
  request.figures = {Figure("zero_to_hundred_s")};
  // The sweep's order; the swept values need not come ascending.
  request.rows = {{300, 3000, {9.0}},
                  {200, 3000, {12.0}},
                  {300, 2000, {7.0}},
                  {200, 2000, {std::nullopt}},
                  {400, 2000, {6.0}}};
  const LineChart chart = *SweepChart(request);
  ASSERT_EQ(chart.panels.size(), 1u);
  const auto& series = chart.panels[0].series;
  ASSERT_EQ(series.size(), 2u);
  EXPECT_EQ(series[0].name, "weight 3000 lb");
  EXPECT_EQ(series[1].name, "weight 2000 lb");
  ASSERT_EQ(series[0].points.size(), 2u);
  EXPECT_EQ(series[0].points[0].x, 200.0);
  EXPECT_EQ(series[0].points[0].y, 12.0);
  ASSERT_EQ(series[1].points.size(), 3u);
  EXPECT_EQ(series[1].points[0].x, 200.0);
  EXPECT_TRUE(std::isnan(series[1].points[0].y));
  EXPECT_EQ(chart.legend.size(), 2u);
  // One panel has the height for its y axis title, and no title above.
  EXPECT_EQ(chart.panels[0].yTitle,
            "0\xE2\x80\x93"
            "100 mph time (s)");
  EXPECT_EQ(chart.panels[0].title, "");
  EXPECT_EQ(chart.title,
            "0\xE2\x80\x93"
            "100 mph time against horsepower by weight");
  // The missing value is explained.
  EXPECT_THAT(chart.note, ::testing::HasSubstr("no value"));
}

TEST(SweepChartTest, NoRowsDrawNoCurves) {
  for (const std::size_t lines : {0u, 2u}) {
    SweepChartRequest request = Request(1, lines);
    request.rows.clear();
    const auto chart = SweepChart(request);
    ASSERT_TRUE(chart.has_value()) << lines;
    ASSERT_EQ(chart->panels.size(), 1u);
    const std::size_t expectedSeries = lines == 0 ? 1 : 0;
    EXPECT_EQ(chart->panels[0].series.size(), expectedSeries) << lines;
    EXPECT_TRUE(testing::CheckWellFormed(RenderLineChart(*chart)).ok());
  }
}

// With a second option, each figure has a panel titled by it above the
// panel (not turned beside it, where a panel of three is too low for it)
// and each value of the option one style, the same in every panel; the
// legend names each value once and keeps the value whole when it shortens
// the name.
TEST(SweepChartTest, WithTwoOptionsEachFigureHasAPanelAndEachValueAStyle) {
  SweepChartRequest request = Request(3, 2, 2);
  const LineChart chart = *SweepChart(request);
  ASSERT_EQ(chart.panels.size(), 3u);
  const char* titles[] = {"quarter-mile time (s)", "quarter-mile speed (mph)",
                          "0\xE2\x80\x93"
                          "60 mph time (s)"};
  for (std::size_t p = 0; p < chart.panels.size(); ++p) {
    SCOPED_TRACE(p);
    const ChartPanel& panel = chart.panels[p];
    EXPECT_EQ(panel.title, titles[p]);
    EXPECT_EQ(panel.yTitle, "");
    ASSERT_EQ(panel.series.size(), 2u);
    EXPECT_EQ(panel.series[0].style, 0u);
    EXPECT_EQ(panel.series[1].style, 1u);
    EXPECT_EQ(panel.series[1].name, "weight 2500 lb");
    EXPECT_EQ(panel.series[1].points.size(), 3u);
  }
  ASSERT_EQ(chart.legend.size(), 2u);
  EXPECT_EQ(chart.legend[0].name, "weight 2000 lb");
  EXPECT_EQ(chart.legend[0].style, 0u);
  EXPECT_EQ(chart.legend[1].name, "weight 2500 lb");
  EXPECT_EQ(chart.legend[1].keptEnd, std::string(" 2500 lb").size());
  EXPECT_EQ(chart.title, "Figures against horsepower by weight");
}

TEST(SweepChartTest, OneFigureWithoutSecondOptionNeedsNoLegend) {
  const LineChart chart = *SweepChart(Request(1, 0));
  EXPECT_TRUE(chart.legend.empty());
  // The x axis is the swept range, not the ticks around it.
  EXPECT_TRUE(chart.xSpansData);
  EXPECT_EQ(chart.title, "Quarter-mile time against horsepower");
}

// A sweep of millions of rows is gathered as it comes, each curve held
// reduced to what the chart's width shows, and drawn small and valid.
TEST(SweepChartBuilderTest, ALongSweepIsReducedAsItComes) {
  SweepChartRequest request = Request(1, 0);
  request.rows.clear();
  request.lines = SweptOptionOf(ParameterId::kWeight);
  request.figures = {Figure("quarter_mile_time_s"), Figure("top_speed_mph")};
  constexpr int kRows = 2'000'000;
  SweepChartBuilder builder(request, 125.0, 1000.0);
  for (int i = 0; i < kRows; ++i) {
    const double horsepower = 125.0 + 875.0 * (i / 2) / (kRows / 2 - 1);
    const double weight = i % 2 == 0 ? 2000.0 : 3000.0;
    const std::optional<double> figures[] = {
        weight / horsepower,
        i % 1000 == 7 ? std::nullopt : std::optional(horsepower / 3.0)};
    builder.Add(horsepower, weight, figures);
  }
  const auto chart = builder.Finish();
  ASSERT_TRUE(chart.has_value());
  ASSERT_EQ(chart->panels.size(), 2u);
  for (const ChartPanel& panel : chart->panels) {
    ASSERT_EQ(panel.series.size(), 2u);
    for (const ChartSeries& series : panel.series) {
      EXPECT_GT(series.points.size(), kSweepCurveColumns) << series.name;
      EXPECT_LE(series.points.size(), 3 * kSweepCurveColumns) << series.name;
      EXPECT_TRUE(std::ranges::is_sorted(series.points, {}, &ChartPoint::x));
    }
  }
  EXPECT_THAT(chart->note, ::testing::HasSubstr("no value"));
  const std::string svg = RenderLineChart(*chart);
  EXPECT_LT(svg.size(), 200'000u);
  const testing::ToolVerdict xml = testing::CheckWellFormed(svg);
  EXPECT_TRUE(xml.ok()) << xml.errors;
}

// A text of a chart and the box it takes as the layout measures it: its
// TextWidth along the baseline, ascenders to 0.76 em above it, descenders
// to 0.24 em below; turned by -90 degrees, the box turned with it.
struct DrawnText {
  std::string text;
  ChartRect box;
};

std::vector<DrawnText> DrawnTexts(const std::string& svg) {
  static const std::regex kText(
      "<text x=\"([^\"]*)\" y=\"([^\"]*)\" font-size=\"([^\"]*)\" "
      "text-anchor=\"([a-z]*)\" fill=\"[^\"]*\"( font-weight=\"bold\")?"
      "( transform=\"rotate\\(-90 [^\"]*\")?>([^<]*)</text>");
  std::vector<DrawnText> texts;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), kText);
       it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    const double x = std::stod(m[1]);
    const double y = std::stod(m[2]);
    const double size = std::stod(m[3]);
    const double width = TextWidth(m[7].str(), size, m[5].matched);
    double start = x;
    if (m[4] == "middle") start -= width / 2;
    if (m[4] == "end") start -= width;
    ChartRect box{start, y - 0.76 * size, width, size};
    if (m[6].matched)
      box = {x - 0.76 * size, y - (start + width - x), size, width};
    texts.push_back({m[7].str(), box});
  }
  return texts;
}

// The plot areas: each panel's y axis line, down its left side, and its x
// axis line, along its bottom, in the axes' ink.
std::vector<ChartRect> PlotAreas(const std::string& svg) {
  static const std::regex kAxis(
      "<line x1=\"([^\"]*)\" y1=\"([^\"]*)\" x2=\"([^\"]*)\" "
      "y2=\"([^\"]*)\" stroke=\"#444444\"");
  std::vector<ChartRect> areas;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), kAxis);
       it != std::sregex_iterator(); ++it) {
    const double x1 = std::stod((*it)[1]);
    const double y1 = std::stod((*it)[2]);
    const double x2 = std::stod((*it)[3]);
    const double y2 = std::stod((*it)[4]);
    if (x1 == x2) {
      areas.push_back({x1, y1, 0.0, y2 - y1});
    } else if (!areas.empty()) {
      areas.back().width = x2 - x1;
    }
  }
  return areas;
}

std::optional<ChartRect> LegendBox(const std::string& svg) {
  static const std::regex kLegend(
      "<rect x=\"([^\"]*)\" y=\"([^\"]*)\" width=\"([^\"]*)\" "
      "height=\"([^\"]*)\" fill=\"#ffffff\" stroke=\"#bbbbbb\"");
  std::smatch m;
  if (!std::regex_search(svg, m, kLegend)) return std::nullopt;
  return ChartRect{std::stod(m[1]), std::stod(m[2]), std::stod(m[3]),
                   std::stod(m[4])};
}

// Figures of several units whose values over a sweep of horsepower by
// weight are as wide as a sweep's get (five digits of distance).
SweepChartRequest WideSweep(const std::vector<const char*>& columns,
                            bool byWeight) {
  SweepChartRequest request;
  request.swept = SweptOptionOf(ParameterId::kHorsepower);
  if (byWeight) request.lines = SweptOptionOf(ParameterId::kWeight);
  for (const char* column : columns) request.figures.push_back(Figure(column));
  const double magnitudes[] = {12.0, 150.0, 7000.0, 300.0};
  for (double weight = 2500; weight <= (byWeight ? 4500 : 2500);
       weight += 500) {
    for (double horsepower = 125; horsepower <= 1000; horsepower += 25) {
      SweepRow row{horsepower, weight, {}};
      for (std::size_t f = 0; f < columns.size(); ++f) {
        row.figures.push_back(magnitudes[f] * weight / 2500 *
                              (1 + 100 / horsepower));
      }
      request.rows.push_back(row);
    }
  }
  return request;
}

// Every text of a sweep chart is whole, on the page, and clear of the
// other texts, of the plot areas and of the legend it is not in: the
// figures' names, which tell the panels apart, and the legend's, which
// tell the lines apart, however many panels share the page.
TEST(SweepChartTest, EveryTextIsWholeAndClearOfTheRest) {
  const struct {
    const char* name;
    std::vector<const char*> columns;
    bool byWeight;
    std::vector<const char*> titles;  // the panels' names, with their units
  } cases[] = {
      {"three figures by weight",
       {"quarter_mile_time_s", "top_speed_mph", "top_speed_distance_ft"},
       true,
       {"quarter-mile time (s)", "top speed (mph)", "top-speed distance (ft)"}},
      {"four figures by weight",
       {"quarter_mile_time_s", "quarter_mile_speed_mph", "top_speed_mph",
        "top_speed_distance_ft"},
       true,
       {"quarter-mile time (s)", "quarter-mile speed (mph)", "top speed (mph)",
        "top-speed distance (ft)"}},
      {"two figures",
       {"quarter_mile_time_s", "quarter_mile_speed_mph"},
       false,
       {"quarter-mile time (s)", "quarter-mile speed (mph)"}},
      {"four figures of three units",
       {"quarter_mile_time_s", "zero_to_sixty_s", "quarter_mile_speed_mph",
        "top_speed_distance_ft"},
       false,
       {"time (s)", "quarter-mile speed (mph)", "top-speed distance (ft)"}},
      {"one figure by weight",
       {"quarter_mile_time_s"},
       true,
       {"quarter-mile time (s)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string svg =
        RenderLineChart(*SweepChart(WideSweep(c.columns, c.byWeight)));
    const std::vector<DrawnText> texts = DrawnTexts(svg);
    // Every text is measured: none escapes the pattern.
    std::size_t written = 0;
    for (auto at = svg.find("<text"); at != std::string::npos;
         at = svg.find("<text", at + 1)) {
      ++written;
    }
    ASSERT_EQ(texts.size(), written);
    for (const char* title : c.titles) {
      EXPECT_EQ(std::ranges::count(texts, title, &DrawnText::text), 1) << title;
    }
    const std::vector<ChartRect> areas = PlotAreas(svg);
    EXPECT_EQ(areas.size(), c.titles.size());
    const std::optional<ChartRect> legend = LegendBox(svg);
    const ChartRect page{0, 0, 800, 500};
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const DrawnText& text = texts[i];
      SCOPED_TRACE(text.text);
      EXPECT_EQ(text.text.find("\xE2\x80\xA6"), std::string::npos);
      EXPECT_TRUE(Contains(page, text.box));
      for (std::size_t j = 0; j < i; ++j) {
        EXPECT_FALSE(Overlap(text.box, texts[j].box)) << texts[j].text;
      }
      for (const ChartRect& area : areas) {
        EXPECT_FALSE(Overlap(text.box, area));
      }
      if (legend && !Contains(*legend, text.box)) {
        EXPECT_FALSE(Overlap(text.box, *legend));
      }
    }
  }
}

// A regression check of the whole drawing: the quarter-mile time of the
// default vehicle against horsepower, one curve per weight.
TEST(SweepChartTest, DrawsAHorsepowerSweepAsBefore) {
  SweepChartRequest request;
  request.swept = SweptOptionOf(ParameterId::kHorsepower);
  request.lines = SweptOptionOf(ParameterId::kWeight);
  request.figures = {Figure("quarter_mile_time_s")};
  for (const float weight : {1500.0f, 2500.0f, 3500.0f, 4500.0f}) {
    for (float horsepower = 125.0f; horsepower <= 1000.0f;
         horsepower += 25.0f) {
      VehicleSpec vehicle = DefaultVehicle();
      vehicle.horsepower = horsepower;
      vehicle.weightPounds = weight;
      const Estimate estimate = EstimateVehicle(vehicle);
      ASSERT_TRUE(estimate.figures.has_value());
      request.rows.push_back({horsepower,
                              weight,
                              {estimate.figures->run.figures.quarterMileTime}});
    }
  }
  const std::string svg = RenderLineChart(*SweepChart(request));
  EXPECT_EQ(svg, testing::GoldenSvg(
                     QUORVEL_GOLDEN_DIR "/sweep_chart_horsepower.svg", svg));
  const testing::ToolVerdict xml = testing::CheckWellFormed(svg);
  EXPECT_TRUE(xml.ok()) << xml.errors;
  const testing::ToolVerdict png = testing::RenderToPng(svg);
  EXPECT_TRUE(png.ok()) << png.errors;
}

}  // namespace
}  // namespace quorvel::charts
