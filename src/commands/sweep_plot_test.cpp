/*
 * Tests planning a sweep chart from command-line arguments and drawing it from the values
 * AppendChartValues lays out. The plan test builds a grid from each case's options with --plot
 * set, then checks either the axes and figure count chosen or the beginning of the error. The
 * drawing tests feed rows as the sweep would, through AppendChartValues into SweepPlotDrawing.
 * They then look for text in the rendered SVG or compare each row's values with its estimate.
 */
#include "commands/sweep_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formats/row_format.h"
#include "model/estimate.h"
#include "model/testing/sample_vehicles.h"
#include "values/mark_text.h"

namespace quorvel::commands {
namespace {

// One option list and --y, with either the plan expected from them or, when error is non-empty,
// the start of the error message; in that case the plan fields go unchecked.
struct PlanCase {
  const char* name;
  std::vector<std::pair<ParameterId, std::string>> options;
  std::optional<std::string> figures;  // --y
  // The plan: the x axis's and the line axis's indexes among the options,
  // the figures' count; or the error's beginning.
  std::size_t xAxis = 0;
  std::optional<std::size_t> lineAxis;
  std::size_t figureCount = 0;
  std::string error;
};

TEST(PlanSweepPlotTest, ChoosesTheAxesAndRefusesWhatNoChartHolds) {
  using enum ParameterId;
  // The step ranges set the counts the limits turn on. 1500:4300:400 is 8 weights, the most lines
  // accepted; 1500:4500:375 is 9, one too many; 1500:3100:400 is 5; and 200:1000:50 is 17
  // horsepowers.
  const PlanCase cases[] = {
      {"one swept option, the default figure",
       {{kHorsepower, "200:600:100"}},
       std::nullopt,
       0,
       std::nullopt,
       1,
       ""},
      {"two: the first given makes the lines",
       {{kWeight, "1500,2500"}, {kHorsepower, "200,300,400"}},
       "quarter_mile_time_s,top_speed_mph",
       1,
       0,
       2,
       ""},
      {"single values are not swept",
       {{kWeight, "2000"}, {kHorsepower, "200,300"}, {kDragCoefficient, "0.3"}},
       std::nullopt,
       1,
       std::nullopt,
       1,
       ""},
      {"eight lines",
       {{kWeight, "1500:4300:400"}, {kHorsepower, "200,300"}},
       std::nullopt,
       1,
       0,
       1,
       ""},
      {"three swept options",
       {{kWeight, "1500,2500"},
        {kHorsepower, "200,300"},
        {kDragCoefficient, "0.2,0.3"}},
       std::nullopt,
       0,
       std::nullopt,
       0,
       "--plot draws a sweep of one or two options of several values; this "
       "one has 3"},
      {"nothing swept",
       {{kHorsepower, "300"}},
       std::nullopt,
       0,
       std::nullopt,
       0,
       "--plot draws a sweep of one or two options of several values; this "
       "one has 0"},
      {"nine lines: swapping the options helps",
       {{kWeight, "1500:4500:375"}, {kHorsepower, "200,300"}},
       std::nullopt,
       0,
       std::nullopt,
       0,
       "a sweep chart draws at most 8 lines, one per value of the first "
       "swept option (the last is the x axis): --weight has 9 values; swap "
       "the options, --horsepower first, for 2 lines"},
      {"nine lines either way",
       {{kWeight, "1500:4500:375"}, {kHorsepower, "200:1000:50"}},
       std::nullopt,
       0,
       std::nullopt,
       0,
       "a sweep chart draws at most 8 lines, one per value of the first "
       "swept option (the last is the x axis): --weight has 9 values and "
       "--horsepower 17: sweep at most 8 values of one of them"},
      {"two figures of five lines, a panel each",
       {{kWeight, "1500:3100:400"}, {kHorsepower, "200,300"}},
       "quarter_mile_time_s,zero_to_sixty_s",
       1,
       0,
       2,
       ""},
      {"five figures of two lines",
       {{kWeight, "1500,2500"}, {kHorsepower, "200,300"}},
       "quarter_mile_time_s,zero_to_sixty_s,zero_to_eighty_s,"
       "zero_to_hundred_s,top_speed_mph",
       0,
       std::nullopt,
       0,
       "with two swept options, a sweep chart draws at most 4 figures, a "
       "panel each"},
      {"five units",
       {{kHorsepower, "200,300"}},
       "quarter_mile_time_s,quarter_mile_speed_mph,top_speed_wind_force_lb,"
       "simulation_distance_ft,frontal_area_sqft",
       0,
       std::nullopt,
       0,
       "a sweep chart holds figures of at most 4 units"},
      {"an input is no figure",
       {{kHorsepower, "200,300"}},
       "horsepower",
       0,
       std::nullopt,
       0,
       "--y 'horsepower' is not a figure's output column"},
      {"an empty item",
       {{kHorsepower, "200,300"}},
       "quarter_mile_time_s,",
       0,
       std::nullopt,
       0,
       "--y '' is not a figure's output column"},
      {"a misspelt figure, with the figures listed",
       {{kHorsepower, "200,300"}},
       "top_sped_mph",
       0,
       std::nullopt,
       0,
       "--y 'top_sped_mph' is not a figure's output column; did you mean "
       "'top_speed_mph'? (accepted: " +
           formats::FigureColumnList(formats::FigureChoice::kAll) + ")"},
  };
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(c.name);
    Arguments arguments;
    arguments.command = Command::kSweep;
    arguments.vehicleOptions = c.options;
    // Every case has --plot, so only the grid's options and --y decide the plan.
    arguments.sweep.plotPath = "chart.svg";
    arguments.sweep.figures = c.figures;
    const auto grid = SweepGrid::Make(arguments);
    ASSERT_TRUE(grid.has_value()) << grid.error();
    const auto plan = PlanSweepPlot(arguments, *grid);
    if (!c.error.empty()) {
      ASSERT_FALSE(plan.has_value());
      // Only the error's beginning is compared, so messages that go on with suggestions or
      // accepted lists still match.
      EXPECT_EQ(plan.error().substr(0, c.error.size()), c.error);
      continue;
    }
    ASSERT_TRUE(plan.has_value()) << plan.error();
    // An expected value holding an empty optional would mean no --plot, which cannot happen here.
    ASSERT_TRUE(plan->has_value());
    EXPECT_EQ((*plan)->xAxis, c.xAxis);
    EXPECT_EQ((*plan)->lineAxis, c.lineAxis);
    EXPECT_EQ((*plan)->request.figures.size(), c.figureCount);
    // A line option is set in the request exactly when the plan has a line axis.
    EXPECT_EQ((*plan)->request.lines.has_value(), c.lineAxis.has_value());
    EXPECT_EQ((*plan)->path, "chart.svg");
  }
}

TEST(PlanSweepPlotTest, WithoutPlotThereIsNoChartAndNoFigures) {
  Arguments arguments;
  arguments.vehicleOptions = {{ParameterId::kHorsepower, "200,300"}};
  const auto grid = SweepGrid::Make(arguments);
  ASSERT_TRUE(grid.has_value());
  const auto none = PlanSweepPlot(arguments, *grid);
  ASSERT_TRUE(none.has_value());
  EXPECT_FALSE(none->has_value());
  // Adding --y while --plot is still absent turns the empty plan into a usage error.
  arguments.sweep.figures = "top_speed_mph";
  const auto figuresAlone = PlanSweepPlot(arguments, *grid);
  ASSERT_FALSE(figuresAlone.has_value());
  EXPECT_EQ(figuresAlone.error(), "--y needs --plot");
}

// A speed a run does not reach breaks its curve, and the chart says why.
TEST(SweepPlotDrawingTest, AFigureWithoutValueBreaksTheCurve) {
  Arguments arguments;
  // Two horsepowers by three shift counts make six rows. Available shifts, given last, is the x
  // axis, and horsepower makes the lines.
  arguments.vehicleOptions = {{ParameterId::kHorsepower, "125,400"},
                              {ParameterId::kAvailableShifts, "3,4,5"}};
  arguments.sweep.plotPath = "chart.svg";
  arguments.sweep.figures = "zero_to_hundred_s";
  const auto grid = SweepGrid::Make(arguments);
  ASSERT_TRUE(grid.has_value());
  const auto plan = PlanSweepPlot(arguments, *grid);
  ASSERT_TRUE(plan.has_value() && plan->has_value());
  // Fed as the sweep feeds it: the values of each row written.
  std::vector<double> values;
  for (std::int64_t index = 0; index < grid->rows(); ++index) {
    const VehicleInput vehicle = grid->At(index);
    // Only rows whose shift counts fit are written and so drawn; the six rows expected below mean
    // every pair here fits.
    if (!ShiftPairFits(vehicle.spec)) continue;
    AppendChartValues(**plan, *grid, vehicle, EstimateVehicle(vehicle.spec),
                      values);
  }
  // Six rows of the swept value, the line's and the one figure.
  EXPECT_EQ(values.size(), 6u * 3u);
  // All rows go into one Add; its stride of 2 plus one figure splits the 18 values back into six
  // rows.
  SweepPlotDrawing drawing(**plan, *grid);
  drawing.Add(values);
  const std::string svg = drawing.Render();
  // The title names the figure, then the x option, then the line option, and each line is labelled
  // by its horsepower.
  EXPECT_NE(svg.find("0–100 mph time against available shifts by "
                     "horsepower"),
            std::string::npos);
  EXPECT_NE(svg.find("horsepower 400 hp"), std::string::npos);
  // 125 hp never reaches 100 mph.
  EXPECT_NE(svg.find("Where a curve breaks off"), std::string::npos);
}

// A mark of --marks is drawn by its name or its columns, with the values
// the row writes: its time, or the speed at its distance, and none where
// the run does not reach it.
TEST(SweepPlotDrawingTest, MarksAreDrawnFromTheirFigures) {
  Arguments arguments;
  arguments.vehicleOptions = {{ParameterId::kHorsepower, "125,400"}};
  arguments.sweep.plotPath = "chart.svg";
  // --y resolves its items against arguments.marks, so the marks must be set before planning.
  arguments.marks = *values::ReadMarks("0-100mph,eighth");
  // The first item names a mark; the other two are columns, which the labels below show belong to
  // the eighth mark.
  arguments.sweep.figures = "0-100mph,speed_at_660_ft_mph,time_to_660_ft_s";
  const auto grid = SweepGrid::Make(arguments);
  ASSERT_TRUE(grid.has_value());
  const auto plan = PlanSweepPlot(arguments, *grid);
  ASSERT_TRUE(plan.has_value() && plan->has_value()) << plan.error();
  const auto& figures = (*plan)->request.figures;
  ASSERT_EQ(figures.size(), 3u);
  // A mark named by itself is drawn as its time column.
  EXPECT_EQ(figures[0].column, "time_to_100_mph_s");
  // The literal is split right after the escape so that the digits of 100 are not read as part of
  // the hex escape.
  EXPECT_EQ(figures[0].label,
            "0\xE2\x80\x93"
            "100 mph time");
  EXPECT_EQ(figures[1].label, "speed at eighth");
  EXPECT_EQ(figures[1].unit, "mph");
  for (std::int64_t index = 0; index < grid->rows(); ++index) {
    const VehicleInput vehicle = grid->At(index);
    // Passing the marks to the estimate fills estimate.figures, which ChartValue reads for mark
    // figures and which is dereferenced just below.
    const Estimate estimate =
        EstimateVehicle(vehicle.spec, vehicle.fixed, arguments.marks);
    std::vector<double> values;
    AppendChartValues(**plan, *grid, vehicle, estimate, values);
    // Five values: the x value, 0 for the absent line axis, and the three figures in --y order.
    ASSERT_EQ(values.size(), 5u);
    const MarkFigures& hundred = estimate.figures->marks[0];
    const MarkFigures& eighth = estimate.figures->marks[1];
    // 125 hp never reaches 100 mph within the quarter mile.
    EXPECT_EQ(std::isnan(values[2]), !hundred.time.has_value());
    if (hundred.time) {
      EXPECT_EQ(values[2], *hundred.time);
    }
    // Both horsepowers reach the eighth, so its speed and time are dereferenced without a check.
    EXPECT_EQ(values[3], *eighth.speed);
    EXPECT_EQ(values[4], *eighth.time);
  }
  // A mark that --marks does not hold is refused, and because marks were given, the error's
  // accepted list mentions them.
  arguments.sweep.figures = "0-200mph";
  const auto unknown = PlanSweepPlot(arguments, *grid);
  ASSERT_FALSE(unknown.has_value());
  EXPECT_NE(unknown.error().find("a mark of --marks or its columns"),
            std::string::npos);
}

}  // namespace
}  // namespace quorvel::commands
