// How the command line writes numbers: figures with the digits the report
// prints, inputs as typed, and with --exact every number as its float's
// shortest text.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "io/record_format.h"
#include "io/testing/lines.h"
#include "model/figures.h"
#include "program_runner.h"

namespace quorvel::testing {
namespace {

// The numbers of `text` in order: the runs of digits, signs, points and
// exponents between the separators of CSV and JSON.
std::vector<std::string> Numbers(const std::string& text) {
  std::vector<std::string> numbers;
  std::string number;
  for (const char c : text + "\n") {
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' ||
        c == 'e' || c == '+') {
      number.push_back(c);
      continue;
    }
    if (!number.empty() &&
        std::isdigit(static_cast<unsigned char>(number.back()))) {
      numbers.push_back(number);
    }
    number.clear();
  }
  return numbers;
}

// The figures a report prints, from the line of the simulation distance on.
std::vector<std::string> ReportFigures(const std::string& report) {
  const std::size_t start = report.find("Simulation distance");
  EXPECT_NE(start, std::string::npos) << report;
  std::vector<std::string> figures = Numbers(report.substr(start));
  std::sort(figures.begin(), figures.end());
  return figures;
}

// The figure cells of a CSV header and one row that the report prints,
// found by the header's names in the figure table, sorted; a speed not
// reached (an empty cell), which the report says in words, left out.
std::vector<std::string> RowFigures(const std::string& csv) {
  const std::size_t headerEnd = csv.find('\n');
  const std::vector<std::string> names = Cells(csv.substr(0, headerEnd));
  const std::string row = csv.substr(headerEnd + 1);
  const std::vector<std::string> cells =
      Cells(std::string_view(row).substr(0, row.find('\n')));
  std::vector<std::string> figures;
  for (std::size_t i = 0; i < names.size() && i < cells.size(); ++i) {
    // The report prints no frontal area.
    const Figure* figure = FindFigureByColumn(names[i]);
    if (figure == nullptr || figure->id == FigureId::kFrontalArea) continue;
    if (!cells[i].empty()) figures.push_back(cells[i]);
  }
  std::sort(figures.begin(), figures.end());
  return figures;
}

const std::vector<std::vector<std::string>> kVehicles = {
    {},
    {"--horsepower", "500", "--weight", "2.2e3", "--quarter-mile-shifts", "3"},
    // Reaches no 100 mph: the report says "not reached", the row an empty
    // cell.
    {"--horsepower", "125", "--drag-coefficient", "0.4", "--weight", "4500",
     "--grill-area", "20", "--windshield-area", "20", "--windshield-angle",
     "45", "--wheelspin-time", "3", "--quarter-mile-shifts", "4"},
};

TEST(NumbersCliTest, RowFiguresAreTheReportsDigits) {
  for (const std::vector<std::string>& options : kVehicles) {
    std::vector<std::string> report = {"estimate"};
    report.insert(report.end(), options.begin(), options.end());
    std::vector<std::string> csv = report;
    csv.insert(csv.end(), {"--format", "csv"});
    const ProgramResult printed = RunQuorvel(report);
    const ProgramResult written = RunQuorvel(csv);
    ASSERT_EQ(written.exitStatus, 0) << written.stderrText;
    EXPECT_EQ(RowFigures(written.stdoutText), ReportFigures(printed.stdoutText))
        << written.stdoutText;
  }
}

// Every number --exact writes differently is a figure whose default text
// is its float's report digits; inputs, counts and integers are alike.
TEST(NumbersCliTest, EverySubcommandThatWritesFiguresTakesExact) {
  const struct {
    std::vector<std::string> arguments;
    std::string input;
  } cases[] = {
      {{"estimate", "--format", "csv", "--formulas"}, ""},
      {{"estimate", "--format", "json", "--drag-coefficient", "0.31"}, ""},
      {{"batch"}, "name,horsepower,weight_lb\nA,300,2900.5\nB,300,x\n"},
      {{"batch", "--format", "json"}, "weight_lb\n3100\n"},
      {{"sweep", "--horsepower", "300,400", "--weight", "3000:3500:250"}, ""},
      {{"sweep", "--format", "json", "--horsepower", "400"}, ""},
      {{"trace", "--format", "csv", "--every", "0.5"}, ""},
      {{"trace", "--format", "json", "--every", "2"}, ""},
      {{"match", "--target", "quarter_mile_time_s=13.5", "--format", "csv"},
       ""},
      {{"match", "--target", "top_speed_mph=170", "--format", "json"}, ""},
  };
  for (const auto& c : cases) {
    std::string commandLine;
    for (const std::string& argument : c.arguments) {
      commandLine += argument + " ";
    }
    SCOPED_TRACE(commandLine);
    std::vector<std::string> exactArguments = c.arguments;
    exactArguments.push_back("--exact");
    const ProgramResult shown = RunQuorvel(c.arguments, c.input);
    const ProgramResult exact = RunQuorvel(exactArguments, c.input);
    EXPECT_EQ(shown.exitStatus, exact.exitStatus);
    EXPECT_EQ(shown.stderrText, exact.stderrText);
    const std::vector<std::string> shownNumbers = Numbers(shown.stdoutText);
    const std::vector<std::string> exactNumbers = Numbers(exact.stdoutText);
    ASSERT_EQ(shownNumbers.size(), exactNumbers.size()) << shown.stdoutText;
    int figures = 0;
    for (std::size_t i = 0; i < shownNumbers.size(); ++i) {
      if (shownNumbers[i] == exactNumbers[i]) continue;
      ++figures;
      EXPECT_EQ(shownNumbers[i],
                RoundedText(std::strtof(exactNumbers[i].c_str(), nullptr), 3))
          << exactNumbers[i];
    }
    EXPECT_GT(figures, 0) << shown.stdoutText;
  }
}

TEST(NumbersCliTest, ExactWritesTheShortestTextAndPlotHasNone) {
  const ProgramResult exact =
      RunQuorvel({"estimate", "--format", "csv", "--exact"});
  EXPECT_NE(exact.stdoutText.find(",14.818039,4.8320003,8.0720005,11.567,"),
            std::string::npos)
      << exact.stdoutText;
  const ProgramResult plot =
      RunQuorvel({"plot", "--exact", "--output", "/dev/null"});
  EXPECT_EQ(plot.exitStatus, 2);
}

}  // namespace
}  // namespace quorvel::testing
