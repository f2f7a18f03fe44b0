/*
 * Tests RunChart and DescribeVehicle on sample vehicles. Each test traces runs with TraceRun at
 * the chart's step, and compares the chart's marks, positions and labels with EstimateVehicle's
 * figures as AsPrinted prints them. Other tests cover the run-count limits, the legend and short
 * labels for many runs, and a golden SVG of the whole drawing.
 */
#include "charts/run_chart.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "io/testing/svg_tools.h"
#include "model/estimate.h"
#include "model/parameters.h"
#include "model/testing/sample_vehicles.h"
#include "values/mark_text.h"

namespace quorvel::charts {
namespace {

using testing::AsPrinted;
using ::testing::HasSubstr;

// Traces `vehicle` with the command-line fixed values and `marks`. A vehicle with no solution
// throws, so a test fails loudly instead of dereferencing an empty optional.
ChartedRun Charted(const std::string& name, const VehicleSpec& vehicle,
                   std::span<const Mark> marks = {}) {
  std::optional<RunTrace> trace =
      TraceRun(vehicle, kRunChartEvery, kCommandLineFixedValues, marks);
  if (!trace) throw std::logic_error("a sample vehicle without solution");
  return {name, std::move(*trace), marks};
}

// Marks asked for sit on the steps their figures are read at, speeds on
// the speed and distances on the distance, labelled with the figures; a
// speed not reached is not drawn.
TEST(RunChartTest, MarksAskedForAreDrawnWithTheirFigures) {
  // 0-300 km/h is never reached, so it gets no mark. That leaves the three standard speed marks
  // plus two requested ones, and the quarter-mile mark plus eighth on the distance panel.
  const auto marks = values::ReadMarks("0-100kmh,80-120kmh,eighth,0-300kmh");
  ASSERT_TRUE(marks);
  const ChartedRun run = Charted("car", DefaultVehicle(), *marks);
  const LineChart chart = *RunChart(std::span(&run, 1));
  const Estimate estimate =
      EstimateVehicle(DefaultVehicle(), kCommandLineFixedValues, *marks);
  // The figures follow the order of the marks: [0] is 0-100 km/h, [1] is 80-120 km/h, [2] is
  // eighth.
  const std::vector<MarkFigures>& figures = estimate.figures->marks;
  const ChartPanel& speed = chart.panels[0];
  const ChartPanel& distance = chart.panels[1];
  // The report's three, then 0-100 km/h and 80-120 km/h.
  ASSERT_EQ(speed.marks.size(), 5u);
  EXPECT_EQ(speed.marks[3].label,
            "0\xE2\x80\x93"
            "100 km/h: " +
                AsPrinted(*figures[0].time, "0.000") + " s");
  EXPECT_EQ(speed.marks[4].label,
            "80\xE2\x80\x93"
            "120 km/h: " +
                AsPrinted(*figures[1].time, "0.000") + " s");
  // The chart draws in mph by default, and 100 km/h is about 62.14 mph, so the mark's speed must
  // fall just above it, between 62.1 and 62.2.
  EXPECT_GT(speed.marks[3].at.y, 62.1);
  EXPECT_LT(speed.marks[3].at.y, 62.2);
  ASSERT_EQ(distance.marks.size(), 2u);
  // The eighth is a distance mark, so its label also carries the speed, in mph because the default
  // units are imperial.
  EXPECT_EQ(distance.marks[1].label,
            "eighth: " + AsPrinted(*figures[2].time, "0.000") + " s, " +
                AsPrinted(*figures[2].speed, "0.000") + " mph");
  // An eighth mile is 660 ft; the test requires the mark's row to sit between 659 and 660 ft.
  EXPECT_LT(distance.marks[1].at.y, 660.0);
  EXPECT_GT(distance.marks[1].at.y, 659.0);
}

struct FigureCase {
  const char* name;
  VehicleSpec vehicle;
  // The slowest vehicle passes only 60 mph, so it has one speed mark.
  std::size_t speedMarks;  // the 60, 80 and 100 mph marks the run passes
};

// Each label carries the report's figure, printed as the report prints it,
// at the step where the run's clock passes the mark.
TEST(RunChartTest, MarksSitOnTheRunsStepsAndLabelsGiveTheReportsFigures) {
  const FigureCase cases[] = {
      {"default", DefaultVehicle(), 3},
      {"slowest", testing::SlowestVehicle(), 1},
      {"light", testing::LightVehicle(1), 3},
  };
  for (const FigureCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<ChartedRun> runs = {Charted(c.name, c.vehicle)};
    const LineChart chart = *RunChart(runs);
    const QuarterMileFigures report =
        EstimateVehicle(c.vehicle).figures->run.figures;
    ASSERT_EQ(chart.panels.size(), 2u);
    const ChartPanel& speed = chart.panels[0];
    const ChartPanel& distance = chart.panels[1];

    // These figures and names follow the order of the standard speed marks, which markSteps also
    // follows.
    const float crossingFigures[] = {report.zeroToSixtyTime,
                                     report.zeroToEightyTime,
                                     report.zeroToHundredTime};
    const char* markNames[] = {"60 mph", "80 mph", "100 mph"};
    ASSERT_EQ(speed.marks.size(), c.speedMarks);
    for (std::size_t mark = 0; mark < c.speedMarks; ++mark) {
      const ChartMark& drawn = speed.marks[mark];
      const std::int32_t step = *runs[0].trace.steps.markSteps[mark];
      // Marks are drawn at the grid time of the step the mark's figures are read at.
      EXPECT_DOUBLE_EQ(drawn.at.x, GridTime(step));
      EXPECT_THAT(drawn.label, HasSubstr(markNames[mark]));
      EXPECT_THAT(drawn.label,
                  HasSubstr(AsPrinted(crossingFigures[mark], "0.000") + " s"));
    }
    ASSERT_EQ(distance.marks.size(), 1u);
    const ChartMark& quarter = distance.marks[0];
    // The quarter-mile mark sits on the trace's last step.
    EXPECT_DOUBLE_EQ(quarter.at.x, GridTime(runs[0].trace.steps.lastStep));
    EXPECT_THAT(quarter.label,
                HasSubstr(AsPrinted(report.quarterMileTime, "0.000") + " s"));
    EXPECT_THAT(
        quarter.label,
        HasSubstr(AsPrinted(report.quarterMileSpeed, "0.000") + " mph"));

    // The curves are the trace's rows, to the last step before the quarter
    // mile.
    ASSERT_EQ(speed.series.size(), 1u);
    // One curve point for each trace row.
    ASSERT_EQ(speed.series[0].points.size(), runs[0].trace.rows.size());
    const TraceRow& last = runs[0].trace.rows.back();
    // Comparing drawn values with raw row values only holds if imperial units leave the program's
    // values unchanged.
    EXPECT_DOUBLE_EQ(speed.series[0].points.back().y, last.speedMph);
    EXPECT_DOUBLE_EQ(distance.series[0].points.back().y, last.state.distance);
    EXPECT_THAT(chart.title, HasSubstr(c.name));
    EXPECT_THAT(chart.note, HasSubstr("without the wheelspin and shift"));
    // A single run gets no legend.
    EXPECT_TRUE(chart.legend.empty());
  }
}

// kMaxChartedRuns runs with power 200, 300, 400 hp and so on, so each curve differs. With more
// than two runs, speed marks have empty labels and the quarter-mile mark shows only its time.
TEST(RunChartTest, SeveralRunsGetALegendAndShorterLabels) {
  std::vector<ChartedRun> runs;
  for (std::size_t i = 0; i < kMaxChartedRuns; ++i) {
    VehicleSpec vehicle = DefaultVehicle();
    vehicle.horsepower = 200.0f + 100.0f * static_cast<float>(i);
    runs.push_back(Charted("car " + std::to_string(i), vehicle));
  }
  const LineChart chart = *RunChart(runs);
  ASSERT_EQ(chart.legend.size(), kMaxChartedRuns);
  for (std::size_t i = 0; i < kMaxChartedRuns; ++i) {
    EXPECT_EQ(chart.legend[i].name, runs[i].name);
    EXPECT_EQ(chart.legend[i].style, i);
    EXPECT_EQ(chart.panels[0].series[i].style, i);
    EXPECT_EQ(chart.panels[1].series[i].style, i);
  }
  for (const ChartMark& mark : chart.panels[0].marks) {
    EXPECT_EQ(mark.label, "");
  }
  // Each run has one quarter-mile mark.
  ASSERT_EQ(chart.panels[1].marks.size(), kMaxChartedRuns);
  const float time = runs[0].trace.figures.quarterMileTime;
  EXPECT_EQ(chart.panels[1].marks[0].label, AsPrinted(time, "0.000") + " s");
  EXPECT_THAT(chart.title, HasSubstr("8 vehicles"));
}

// Checks the boundaries: zero runs, one run, the maximum, and one run over the maximum, which must
// fail with the limit in its message.
TEST(RunChartTest, DrawsOneToEightRuns) {
  const ChartedRun run = Charted("car", DefaultVehicle());
  const struct {
    std::size_t count;
    std::optional<std::string> error;
  } cases[] = {
      {0, "a run chart needs at least one run"},
      {1, std::nullopt},
      {kMaxChartedRuns, std::nullopt},
      {kMaxChartedRuns + 1, "a run chart draws at most 8 runs"},
  };
  for (const auto& c : cases) {
    // Charts `count` copies of the same run.
    const std::vector<ChartedRun> runs(c.count, run);
    const auto chart = RunChart(runs);
    if (c.error) {
      ASSERT_FALSE(chart.has_value()) << c.count;
      EXPECT_EQ(chart.error(), *c.error);
    } else {
      EXPECT_TRUE(chart.has_value()) << c.count;
    }
  }
}

// A regression check of the whole drawing; the parts have tests of their
// own.
TEST(RunChartTest, DrawsTheDefaultVehicleAsBefore) {
  // Compares the whole SVG with a golden file, then checks that it is well-formed XML and that it
  // renders to PNG.
  const std::vector<ChartedRun> runs = {
      Charted(DescribeVehicle(DefaultVehicle()), DefaultVehicle())};
  const std::string svg = RenderLineChart(*RunChart(runs));
  EXPECT_EQ(svg, testing::GoldenSvg(QUORVEL_GOLDEN_DIR "/run_chart_default.svg",
                                    svg));
  const testing::ToolVerdict xml = testing::CheckWellFormed(svg);
  EXPECT_TRUE(xml.ok()) << xml.errors;
  const testing::ToolVerdict png = testing::RenderToPng(svg);
  EXPECT_TRUE(png.ok()) << png.errors;
}

TEST(DescribeVehicleTest, NamesPowerWeightAndDrag) {
  // Shortest drops trailing zeros, so whole figures print with no decimals and 0.20 prints as 0.2.
  EXPECT_EQ(DescribeVehicle(DefaultVehicle()), "345 hp, 3400 lb, Cd 0.29");
  EXPECT_EQ(DescribeVehicle(testing::LightVehicle(1)),
            "1000 hp, 1500 lb, Cd 0.2");
}

}  // namespace
}  // namespace quorvel::charts
