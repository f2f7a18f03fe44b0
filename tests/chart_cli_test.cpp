// trace, plot and sweep --plot from outside: the built program's tables
// checked against the calculation core, its charts against real SVG tools,
// its refusals, and the files it leaves behind.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "io/testing/scratch_folder.h"
#include "io/testing/svg_tools.h"
#include "model/estimate.h"
#include "model/frontal_area.h"
#include "model/motion_law.h"
#include "model/quarter_mile.h"
#include "model/run_trace.h"
#include "model/speed_marks.h"
#include "model/testing/sample_vehicles.h"
#include "program_runner.h"

namespace quorvel::testing {
namespace {

// Runs the built binary with the given arguments after it, through RunProgram with every other
// ProgramOptions field at its default; each test that needs no stdout path or closed reader goes
// through this.
ProgramResult RunQuorvel(std::vector<std::string> arguments) {
  ProgramOptions options;
  options.argv = {QUORVEL_BINARY};
  options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
  return RunProgram(options);
}

// Collects each piece between separators via getline; a trailing separator yields no empty last
// piece. So "a,b,,c," gives a, b, "", c, and output ending in '\n' gives exactly one entry per
// line, while empty text gives none.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  return parts;
}

// Pairs a sample vehicle spec with the command-line options meant to describe the same vehicle, so
// the program's output can be checked against the core run on the spec.
struct TraceVehicle {
  const char* name;
  VehicleSpec vehicle;
  std::vector<std::string> options;
};

// The default case passes no options, so the program's defaults must describe DefaultVehicle();
// the other two spell their values out, and the trace test relies on each list matching its paired
// spec.
std::vector<TraceVehicle> TraceVehicles() {
  return {
      {"default", DefaultVehicle(), {}},
      {"slowest",
       SlowestVehicle(),
       {"--horsepower", "125", "--drag-coefficient", "0.40", "--weight", "4500",
        "--grill-area", "20", "--windshield-area", "20", "--windshield-angle",
        "45", "--wheelspin-time", "3", "--available-shifts", "5",
        "--quarter-mile-shifts", "4"}},
      {"light",
       LightVehicle(3),
       {"--horsepower", "1000", "--drag-coefficient", "0.20", "--weight",
        "1500", "--grill-area", "2", "--windshield-area", "2",
        "--windshield-angle", "20", "--wheelspin-time", "1",
        "--quarter-mile-shifts", "3"}},
  };
}

// With --exact every CSV row is the core's law at its step, bit for bit; the
// marked rows, with the allowances added, give back the report's figures.
TEST(TraceCliTest, CsvRowsAreTheLawAndMarksGiveTheReportsFigures) {
  for (const TraceVehicle& c : TraceVehicles()) {
    SCOPED_TRACE(c.name);
    // Rows every 0.25 s plus the rows where events fall; the cell checks below are exact float
    // equalities, which rest on --exact.
    std::vector<std::string> arguments = {"trace",   "--format", "csv",
                                          "--every", "0.25",     "--exact"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const ProgramResult result = RunQuorvel(arguments);
    ASSERT_EQ(result.exitStatus, 0) << result.stderrText;
    const std::vector<std::string> lines = Split(result.stdoutText, '\n');
    // At least the header and two rows, so the loop below sees data.
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(lines[0], "time_s,speed_mph,distance_ft,wind_force_lb,event");

    // The same law terms the core forms for this vehicle with default FixedValues, so ReplayStep
    // can rebuild any row from its step number alone.
    const LawTerms terms =
        FormLawTerms(c.vehicle, FrontalArea(c.vehicle), FixedValues{});
    // Indexed by each speed mark's id; a mark the run never reaches keeps 0 here.
    std::array<float, kSpeedMarkCount> crossingTimes{};
    std::optional<ReplayState> last;
    int marks = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      // A row whose event cell is empty ends in a comma, and Split drops that trailing empty
      // piece: "0.25,1,2,3," gives four cells, hence the padding to five.
      std::vector<std::string> cells = Split(lines[i], ',');
      if (cells.size() == 4) cells.emplace_back();  // an empty event
      ASSERT_EQ(cells.size(), 5u) << lines[i];
      const float time = std::strtof(cells[0].c_str(), nullptr);
      // The run's grid step is 0.001 s, so the printed time times 1000, rounded, is the integer
      // step; "2.75" gives 2750, and lround absorbs the error of parsing into a float.
      const auto step = static_cast<std::int32_t>(std::lround(time * 1000.0));
      const ReplayState state = ReplayStep(terms, GridTime(step));
      // The printed time must read back as the exact float time of that grid step, so every row
      // sits on the grid.
      EXPECT_EQ(time, static_cast<float>(state.t)) << lines[i];
      EXPECT_EQ(std::strtof(cells[1].c_str(), nullptr), SpeedInMph(state.speed))
          << lines[i];
      EXPECT_EQ(std::strtof(cells[2].c_str(), nullptr), state.distance)
          << lines[i];
      EXPECT_EQ(std::strtof(cells[3].c_str(), nullptr), state.windForce)
          << lines[i];
      if (cells[4].empty()) {
        // A row with no event is one of the --every rows, so its step must be a multiple of 250
        // (0.25 s): 2750 passes, 2751 fails.
        EXPECT_EQ(step % 250, 0) << lines[i];
        continue;
      }
      // Several events can share one row, joined by ';'; each counts once toward marks.
      for (const std::string& event : Split(cells[4], ';')) {
        ++marks;
        // The quarter-mile row's whole state is kept for AddLosses; it is no speed mark, so it is
        // not looked up in kSpeedMarks.
        if (event == "quarter_mile") {
          last = state;
          continue;
        }
        // Matches the event text against each mark's eventName; a name not in kSpeedMarks fails
        // the test.
        const auto mark = std::ranges::find(kSpeedMarks, event,
                                            &StandardSpeedMark::eventName);
        ASSERT_NE(mark, kSpeedMarks.end()) << event;
        crossingTimes[static_cast<std::size_t>(mark->id)] =
            static_cast<float>(state.t);
      }
    }
    ASSERT_TRUE(last.has_value());
    const Estimate estimate = EstimateVehicle(c.vehicle);
    ASSERT_TRUE(estimate.figures.has_value());
    // Starts at 1 for the quarter-mile event, then adds one per speed mark the core's run reached;
    // the CSV must show exactly that many events, so none is missing or repeated.
    std::size_t reached = 1;
    for (const auto& step : estimate.figures->run.steps.markSteps) {
      if (step) ++reached;
    }
    EXPECT_EQ(static_cast<std::size_t>(marks), reached);
    // Passing the kept quarter-mile state and the crossing times through AddLosses must give
    // exactly the figures the estimate reports.
    EXPECT_EQ(AddLosses(*last, crossingTimes, c.vehicle, FixedValues{}),
              estimate.figures->run.figures);
  }
}

// The default table's first line is the note about timing, the second the column header, and the
// last row is the quarter-mile event.
TEST(TraceCliTest, TableSaysWhatTheTimeIsAndJsonHoldsTheSameRows) {
  const ProgramResult table = RunQuorvel({"trace"});
  ASSERT_EQ(table.exitStatus, 0);
  const std::vector<std::string> lines = Split(table.stdoutText, '\n');
  ASSERT_GT(lines.size(), 3u);
  EXPECT_NE(lines[0].find("before the wheelspin and shift allowances"),
            std::string::npos);
  EXPECT_NE(lines[1].find("time_s"), std::string::npos);
  EXPECT_NE(lines.back().find("quarter_mile"), std::string::npos);

  const ProgramResult csv = RunQuorvel({"trace", "--format", "csv"});
  const ProgramResult json = RunQuorvel({"trace", "--format=json"});
  ASSERT_EQ(json.exitStatus, 0);
  // A header and the same rows: the default 0.1 s steps and the marks.
  EXPECT_EQ(Split(json.stdoutText, '\n').size() + 1,
            Split(csv.stdoutText, '\n').size());
  // The table has two lines more than the JSON output, its note and its header, since JSON writes
  // one object per row and no header.
  EXPECT_EQ(Split(json.stdoutText, '\n').size() + 2, lines.size());
  // The subcommand's help must carry the same note as the table.
  const ProgramResult help = RunQuorvel({"trace", "--help"});
  EXPECT_NE(help.stdoutText.find("before the wheelspin and shift"),
            std::string::npos);
}

TEST(PlotCliTest, OneVehicleAndABatchAreChartsThatToolsRead) {
  ScratchFolder folder;
  const std::string cars = folder.File("cars.csv");
  // After CSV unquoting, the first name holds XML-special characters and quotes, which the legend
  // must show escaped as "&lt;&amp;&gt;"; the second row's empty name must appear as "row 2".
  WriteText(cars,
            "name,horsepower,weight_lb\n"
            "\"<&> \"\"odd\"\" 'name'\",345,3400\n"
            ",500,3000\n"
            "light,1000,1500\n");
  const struct {
    std::vector<std::string> arguments;
    std::vector<std::string> legend;
  } cases[] = {
      {{"plot", "--horsepower", "500"}, {"Quarter-mile run: 500 hp, 3400 lb"}},
      {{"plot", "--batch", cars}, {"&lt;&amp;&gt;", "row 2", "light"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    std::vector<std::string> arguments = c.arguments;
    // Named after the second argument, "--horsepower" or "--batch", so each case writes its own
    // file.
    const std::string chart = folder.File(c.arguments[1] + ".svg");
    arguments.insert(arguments.end(), {"--output", chart});
    const ProgramResult result = RunQuorvel(arguments);
    EXPECT_EQ(result.exitStatus, 0) << result.stderrText;
    // With --output, the chart goes to the file and nothing goes to standard output.
    EXPECT_EQ(result.stdoutText, "");
    const std::string svg = ReadFile(chart);
    // The chart is handed to external SVG tools; a failed verdict carries their messages in
    // errors.
    const ToolVerdict xml = CheckWellFormed(svg);
    EXPECT_TRUE(xml.ok()) << xml.errors;
    const ToolVerdict png = RenderToPng(svg);
    EXPECT_TRUE(png.ok()) << png.errors;
    for (const std::string& name : c.legend) {
      EXPECT_NE(svg.find(name), std::string::npos) << name;
    }
  }
}

TEST(PlotCliTest, RowsThatCannotBeDrawnAreNamedAndLeftOut) {
  ScratchFolder folder;
  const std::string cars = folder.File("cars.csv");
  // "fast" is no number for horsepower, and 1.9 is refused as a drag coefficient; only "fine" can
  // be drawn, so the run ends with status 1 but still writes the chart.
  WriteText(cars,
            "name,horsepower,drag_coefficient\n"
            "fine,345,0.29\n"
            "words,fast,0.29\n"
            ",345,1.9\n");
  const std::string chart = folder.File("chart.svg");
  const ProgramResult result =
      RunQuorvel({"plot", "--batch", cars, "--output", chart});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.stderrText.find("row 2 ('words')"), std::string::npos)
      << result.stderrText;
  EXPECT_NE(result.stderrText.find("row 3: drag_coefficient"),
            std::string::npos)
      << result.stderrText;
  // Both rejections are reported on one stderr line, so exactly one newline.
  EXPECT_EQ(
      std::count(result.stderrText.begin(), result.stderrText.end(), '\n'), 1);
  const std::string svg = ReadFile(chart);
  // One run left: the title names it.
  EXPECT_NE(svg.find("Quarter-mile run: fine<"), std::string::npos);
  EXPECT_EQ(svg.find("words"), std::string::npos);
}

// No row that can be drawn is an input error: status 2, a line saying the
// chart was not written, and an older chart at the target left as it was.
TEST(PlotCliTest, NothingToDrawIsAnInputErrorAndLeavesTheOldChart) {
  ScratchFolder folder;
  const std::string chart = folder.File("chart.svg");
  const std::string cars = folder.File("cars.csv");
  const struct {
    const char* name;
    std::string rows;
    // Each case appends its own reasons to the fixed message; the case with no data rows adds
    // nothing.
    std::string leftOut;  // after "was not written"
  } cases[] = {
      {"every row rejected", "name,horsepower\nwords,fast\n,9000\n",
       ": row 1 ('words'): horsepower 'fast' is not a plain decimal number; "
       "row 2: horsepower 9000 is outside the accepted range 1 to 5000"},
      {"no row", "name,horsepower\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Rewritten before each case, so an untouched old chart can be told apart from a rewritten
    // one.
    WriteText(chart, "<svg>older</svg>\n");
    WriteText(cars, c.rows);
    const ProgramResult result =
        RunQuorvel({"plot", "--batch", cars, "--output", chart});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.stderrText, "quorvel: nothing to draw, so '" + chart +
                                     "' was not written" + c.leftOut +
                                     " (see 'quorvel plot --help')\n");
    EXPECT_EQ(ReadFile(chart), "<svg>older</svg>\n");
    // Exactly the two files the test wrote remain: no temporary or new file beside the target.
    EXPECT_EQ(FilesIn(folder.path()),
              (std::vector<std::string>{"cars.csv", "chart.svg"}));
  }
}

TEST(SweepPlotCliTest, RowsAreWrittenAsWithoutPlotAndTheChartIsRead) {
  ScratchFolder folder;
  // Two weights by five horsepower values (200 to 600 by 100) give ten rows; weight, given first,
  // makes the lines and horsepower, given last, the x axis, as the title checked below reads.
  const std::vector<std::string> sweep = {"sweep", "--weight", "1500,3000",
                                          "--horsepower", "200:600:100"};
  const ProgramResult plain = RunQuorvel(sweep);
  std::vector<std::string> plotted = sweep;
  const std::string chart = folder.File("sweep.svg");
  // Two --y figures give two panels, both named in the title.
  plotted.insert(plotted.end(), {"--plot", chart, "--y",
                                 "quarter_mile_time_s,quarter_mile_speed_mph"});
  const ProgramResult withPlot = RunQuorvel(plotted);
  ASSERT_EQ(withPlot.exitStatus, 0) << withPlot.stderrText;
  // --plot must not change the rows: the standard output is byte for byte that of the plain sweep.
  EXPECT_EQ(withPlot.stdoutText, plain.stdoutText);
  const std::string svg = ReadFile(chart);
  EXPECT_TRUE(CheckWellFormed(svg).ok());
  EXPECT_TRUE(RenderToPng(svg).ok());
  for (const char* text :
       {"Quarter-mile time and quarter-mile speed against horsepower by weight",
        "quarter-mile speed (mph)", "horsepower (hp)"}) {
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  }
}

// A sweep of many points draws each curve as its width shows it: the
// chart stays small and valid however many rows the sweep writes (175 002
// rows once made a 2.4 MB chart; 800 000 one that no SVG reader took).
TEST(SweepPlotCliTest, AChartOfManyPointsStaysSmallAndValid) {
  ScratchFolder folder;
  const std::string chart = folder.File("many.svg");
  // 125 to 1000 by 0.01 is 87 501 values per weight, times two weights; the rows go to rows.csv,
  // and the chart must stay under 100 000 bytes.
  const ProgramResult result = RunQuorvel(
      {"sweep", "--weight", "2000,3000", "--horsepower", "125:1000:0.01",
       "--plot", chart, "--output", folder.File("rows.csv")});
  ASSERT_EQ(result.exitStatus, 0) << result.stderrText;
  const std::string svg = ReadFile(chart);
  EXPECT_LT(svg.size(), 100'000u);
  const ToolVerdict xml = CheckWellFormed(svg);
  EXPECT_TRUE(xml.ok()) << xml.errors;
  const ToolVerdict png = RenderToPng(svg);
  EXPECT_TRUE(png.ok()) << png.errors;
  // The second weight's line is still named after the points are reduced.
  EXPECT_NE(svg.find("weight 3000 lb"), std::string::npos);
}

// The texts of a document's <text> elements.
std::vector<std::string> SvgTexts(const std::string& svg) {
  std::vector<std::string> texts;
  // Searching again from at + 1 moves past the tag just found, so each "<text" occurrence is taken
  // once.
  for (std::size_t at = svg.find("<text"); at != std::string::npos;
       at = svg.find("<text", at + 1)) {
    // Takes from the first '>' after the tag to the next '<': <text x="1">12</text> yields "12";
    // text split by a nested tag gives only its first piece.
    const std::size_t start = svg.find('>', at) + 1;
    texts.push_back(svg.substr(start, svg.find('<', start) - start));
  }
  return texts;
}

// The first given of two swept options makes the lines: too many of them
// is refused with the way out, and the chart of the options swapped names
// each line once, whole, in every panel alike, and each panel's figure
// whole, on an x axis that spans the swept range; a figure that does not
// change is drawn flat.
TEST(SweepPlotCliTest, LinesFollowTheFirstOptionAndAreNamedOnce) {
  ScratchFolder folder;
  const std::string chart = folder.File("sweep.svg");
  // Horsepower first gives 36 lines (125 to 1000 by 25), more than a chart takes, so it is
  // refused; with weight first (2500 to 4500 by 500) there would be 5.
  const ProgramResult refused =
      RunQuorvel({"sweep", "--horsepower", "125:1000:25", "--weight",
                  "2500:4500:500", "--plot", chart});
  EXPECT_EQ(refused.exitStatus, 2);
  EXPECT_NE(refused.stderrText.find("--horsepower has 36 values; swap the "
                                    "options, --weight first, for 5 lines"),
            std::string::npos)
      << refused.stderrText;
  EXPECT_EQ(refused.stdoutText, "");

  // Weights 2500, 3500 and 4500 give three lines over 36 horsepower points, in two panels.
  const ProgramResult drawn = RunQuorvel(
      {"sweep", "--weight", "2500:4500:1000", "--horsepower", "125:1000:25",
       "--plot", chart, "--y", "quarter_mile_time_s,top_speed_distance_ft",
       "--output", folder.File("rows.csv")});
  ASSERT_EQ(drawn.exitStatus, 0) << drawn.stderrText;
  const std::vector<std::string> texts = SvgTexts(ReadFile(chart));
  for (const char* weight :
       {"weight 2500 lb", "weight 3500 lb", "weight 4500 lb"}) {
    // Each line's name appears once in the whole chart, not once per panel.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), weight), 1) << weight;
  }
  for (const char* title :
       {"quarter-mile time (s)", "top-speed distance (ft)"}) {
    EXPECT_EQ(std::count(texts.begin(), texts.end(), title), 1) << title;
  }
  for (const std::string& text : texts) {
    // No text holds this byte sequence; with the exact title counts, this shows labels are written
    // whole.
    EXPECT_EQ(text.find("\xE2\x80\xA6"), std::string::npos) << text;
  }
  // The x axis starts at 125 hp: no tick at 0.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "0"), 0);

  // Three panels, each too low for its figure's name turned beside it:
  // each figure named whole, once.
  ASSERT_EQ(RunQuorvel({"sweep", "--weight", "2500:4500:500", "--horsepower",
                        "125:1000:25", "--plot", chart, "--y",
                        "quarter_mile_time_s,top_speed_mph,top_speed_"
                        "distance_ft"})
                .exitStatus,
            0);
  // Five weight lines and three figures: each figure's title must appear exactly once.
  const std::vector<std::string> threePanels = SvgTexts(ReadFile(chart));
  for (const char* title : {"quarter-mile time (s)", "top speed (mph)",
                            "top-speed distance (ft)"}) {
    EXPECT_EQ(std::ranges::count(threePanels, title), 1) << title;
  }
  for (const std::string& text : threePanels) {
    EXPECT_EQ(text.find("\xE2\x80\xA6"), std::string::npos) << text;
  }

  // One weight: the top-speed distance, 7166.73 ft give or take float
  // noise, on an axis of at least 0.1 % of it.
  ASSERT_EQ(RunQuorvel({"sweep", "--horsepower", "125:1000:25", "--plot", chart,
                        "--y", "top_speed_distance_ft"})
                .exitStatus,
            0);
  // Only texts starting "71" are taken as tick values on the distance axis; the bound 7.166 is
  // just under 0.1 % of 7166.73, leaving room for float noise.
  std::vector<double> ticks;
  for (const std::string& text : SvgTexts(ReadFile(chart))) {
    if (text.starts_with("71")) ticks.push_back(std::stod(text));
  }
  // At least two such ticks, so a figure that never changes still gets an axis with width.
  ASSERT_GE(ticks.size(), 2u);
  EXPECT_GE(ticks.back() - ticks.front(), 7.166);
}

// Every refusal is one line, a usage status, and no file.
TEST(ChartCliRefusalTest, BadInputsAreUsageErrorsAndWriteNothing) {
  ScratchFolder folder;
  const std::string nine = folder.File("nine.csv");
  std::string rows = "name,horsepower\n";
  // Nine rows, one more than plot's limit of 8 named in the expected message.
  for (int i = 0; i < 9; ++i) rows += "car" + std::to_string(i) + ",345\n";
  WriteText(nine, rows);
  const std::string chart = folder.File("chart.svg");
  // Bad --every values: below the 0.001 s step, not a multiple of it, zero, negative, or written
  // with a decimal comma.
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"trace", "--every", "0.0005"}, "multiple of the run's 0.001 s step"},
      {{"trace", "--every", "0.0105"}, "multiple of the run's 0.001 s step"},
      {{"trace", "--every", "0"}, "must be more than 0 s"},
      {{"trace", "--every", "-0.1"}, "must be more than 0 s"},
      {{"trace", "--every", "1,5"}, "is not a number"},
      {{"trace", "--format", "xml"}, "not one of report, csv, json"},
      {{"trace", "--batch", nine}, "unknown option"},
      {{"plot"}, "needs --output"},
      {{"plot", "--batch", nine, "--output", chart}, "more than 8 rows"},
      {{"plot", "--batch", nine, "--weight", "2000", "--output", chart},
       "do not go together"},
      {{"plot", "--format", "csv", "--output", chart}, "unknown"},
      {{"plot", "--batch", folder.File("none.csv"), "--output", chart},
       "cannot read"},
      {{"sweep", "--weight", "1500,2500", "--horsepower", "200,300",
        "--drag-coefficient", "0.2,0.3", "--plot", chart},
       "one or two options"},
      {{"sweep", "--horsepower", "345", "--plot", chart}, "one or two options"},
      {{"sweep", "--weight", "1500:4500:250", "--horsepower", "200,300",
        "--plot", chart},
       "at most 8 lines, one per value of the first swept option (the last "
       "is the x axis): --weight has 13 values; swap the options, "
       "--horsepower first, for 2 lines"},
      {{"sweep", "--horsepower", "200,300", "--plot", chart, "--y",
        "quarter_mile_time_s,status"},
       "'status' is not a figure"},
      {{"sweep", "--horsepower", "200,300", "--y", "top_speed_mph"},
       "--y needs --plot"},
      // A chart is SVG whatever the file's name says; refused before any
      // vehicle is read or row written.
      {{"plot", "--output", folder.File("run.png")},
       "--output '" + folder.File("run.png") +
           "' names a PNG file, but the chart is written as SVG"},
      {{"plot", "--batch", nine, "--output", folder.File("run.Pdf")},
       "names a PDF file"},
      {{"sweep", "--horsepower", "200,300", "--plot", folder.File("s.JPG")},
       "--plot '" + folder.File("s.JPG") + "' names a JPEG file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const ProgramResult result = RunQuorvel(c.arguments);
    // Every refusal is a usage error, status 2, with nothing on standard output.
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_NE(result.stderrText.find(c.message), std::string::npos)
        << result.stderrText;
    EXPECT_EQ(result.stdoutText, "");
    // Only the input file remains: no chart, temporary or row file, whichever stage refused.
    EXPECT_EQ(FilesIn(folder.path()), std::vector<std::string>{"nine.csv"});
  }
}

// An --output or --plot that cannot be written: status 3, a clear line, no
// partial file beside it.
TEST(ChartCliRefusalTest, UnwritableChartFilesLeaveNothingBehind) {
  ScratchFolder folder;
  const std::string aFolder = folder.File("taken");
  // A directory where the chart file would go, so writing there fails with "Is a directory".
  ASSERT_EQ(mkdir(aFolder.c_str(), 0755), 0);
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"plot", "--output", "/nonexistent/chart.svg"},
       "cannot write '/nonexistent/chart.svg': No such file or directory"},
      {{"plot", "--output", aFolder},
       "cannot write '" + aFolder + "': Is a directory"},
      {{"sweep", "--horsepower", "200,300", "--plot", aFolder},
       "cannot write '" + aFolder + "': Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    const ProgramResult result = RunQuorvel(c.arguments);
    EXPECT_EQ(result.exitStatus, 3);
    // The whole of standard error is the one prefixed line.
    EXPECT_EQ(result.stderrText, "quorvel: " + c.message + "\n");
    EXPECT_EQ(FilesIn(folder.path()), std::vector<std::string>{"taken"});
    // Nothing was written inside the directory either.
    EXPECT_EQ(FilesIn(aFolder), std::vector<std::string>{});
  }
}

// The README's images are what its documented commands write.
TEST(ReadmeChartsTest, CommittedImagesAreWhatTheCommandsWrite) {
  // The committed images sit in doc, two levels above the golden folder.
  const std::string doc = std::string(QUORVEL_GOLDEN_DIR) + "/../../doc/";
  ScratchFolder folder;
  const struct {
    const char* image;
    std::vector<std::string> arguments;  // before the chart's path
  } cases[] = {
      {"run_chart.svg", {"plot", "--output"}},
      {"sweep_chart.svg",
       {"sweep", "--weight", "1500:4500:1000", "--horsepower", "125:1000:25",
        "--plot"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.image);
    std::vector<std::string> arguments = c.arguments;
    // The chart path goes last, as the value of the trailing --output or --plot.
    arguments.push_back(folder.File(c.image));
    const ProgramResult result = RunQuorvel(arguments);
    ASSERT_EQ(result.exitStatus, 0) << result.stderrText;
    const std::string written = ReadFile(folder.File(c.image));
    ASSERT_FALSE(written.empty());
    // The written chart must equal the committed image byte for byte, so any change to chart
    // output fails here until doc's images match it.
    EXPECT_EQ(written, ReadFile(doc + c.image));
  }
}

// When the reader of the rows goes away (sweep --plot FILE | head), the
// rows stop, but the chart is drawn from every row and written whole
// before the process ends as SIGPIPE ends it.
TEST(SweepPlotCliTest, AReaderGoneStopsTheRowsButNotTheChart) {
  ScratchFolder folder;
  const std::vector<std::string> sweep = {
      QUORVEL_BINARY, "sweep", "--weight", "2000,3000",          "--horsepower",
      "125:1000:0.1", "--yes", "--y",      "quarter_mile_time_s"};
  ProgramOptions whole;
  whole.argv = sweep;
  whole.argv.insert(whole.argv.end(), {"--plot", folder.File("whole.svg")});
  // Standard output goes to /dev/null so this run writes every row; its chart is the reference.
  whole.stdoutPath = "/dev/null";
  const ProgramResult wholeResult = RunProgram(whole);
  ASSERT_EQ(wholeResult.exitStatus, 0) << wholeResult.stderrText;

  ProgramOptions cut;
  cut.argv = sweep;
  cut.argv.insert(cut.argv.end(), {"--plot", folder.File("cut.svg")});
  // The reader of standard output is gone, so the program's writes to it raise SIGPIPE.
  cut.stdoutReaderGone = true;
  const ProgramResult cutResult = RunProgram(cut);
  // The process ends by SIGPIPE, as a pipeline expects, with nothing on standard error.
  EXPECT_EQ(cutResult.termSignal, SIGPIPE);
  EXPECT_EQ(cutResult.stderrText, "");
  // The cut run's chart equals the whole run's, so it was drawn from every row although the rows
  // stopped.
  EXPECT_EQ(ReadFile(folder.File("cut.svg")),
            ReadFile(folder.File("whole.svg")));
}

}  // namespace
}  // namespace quorvel::testing
