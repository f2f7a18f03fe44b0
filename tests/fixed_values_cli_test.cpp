// The fixed values and the given frontal area through the whole program:
// options and columns, the errors they give, and the program's own output
// read back.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "program_runner.h"

namespace quorvel::testing {
namespace {

TEST(FixedValuesCliTest, BadValuesAreUsageErrors) {
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"estimate", "--shift-time", "-1"},
       "--shift-time -1 is outside the accepted range 0 to 5"},
      {{"estimate", "--frontal-area", "0"},
       "--frontal-area 0 is outside the accepted range 1 to 200"},
      {{"estimate", "--drivetrain-efficiency", "0"},
       "--drivetrain-efficiency 0 is outside the accepted range 1 to 100"},
      {{"trace", "--air-density", "0.0004"},
       "--air-density 4e-04 is outside the accepted range 0.0005 to 0.003"},
      {{"estimate", "--frontal-area", "20", "--grill-area", "9"},
       "--frontal-area cannot be given with --grill-area: it replaces grill, "
       "windshield and angle"},
      {{"match", "--target", "quarter_mile_time_s=13", "--windshield-angle",
        "30", "--frontal-area", "20"},
       "--frontal-area cannot be given with --windshield-angle: it replaces "
       "grill, windshield and angle"},
      {{"sweep", "--frontal-area", "10,20", "--windshield-area", "5"},
       "--frontal-area cannot be given with --windshield-area: it replaces "
       "grill, windshield and angle"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments[1]);
    const ProgramResult result = RunQuorvel(c.arguments);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.stderrText, "quorvel: " + c.message + " (see 'quorvel " +
                                     c.arguments[0] + " --help')\n");
  }
}

// The defaults given as options change nothing, not even the report.
TEST(FixedValuesCliTest, DefaultsGivenAreToday) {
  for (const std::string format : {"report", "csv"}) {
    const ProgramResult plain = RunQuorvel({"estimate", "--format", format});
    const ProgramResult given =
        RunQuorvel({"estimate", "--format", format, "--shift-time", "0.7",
                    "--drivetrain-efficiency", "90", "--air-density", "0.002"});
    EXPECT_EQ(given.exitStatus, 0);
    EXPECT_EQ(given.stdoutText, plain.stdoutText);
  }
}

// The report says what stands in for the dialogue's values.
TEST(FixedValuesCliTest, ReportShowsTheGivenAreaAndOwnFixedValues) {
  const ProgramResult result =
      RunQuorvel({"estimate", "--frontal-area", "20", "--shift-time", "0.25"});
  ASSERT_EQ(result.exitStatus, 0) << result.stderrText;
  const std::string& report = result.stdoutText;
  EXPECT_NE(report.find("  Car weight in pounds:                        "
                        "3400.000 \n"
                        "  Car frontal area in square feet (given):       "
                        "20.000 \n"
                        "  Car wheelspin time in seconds:"),
            std::string::npos)
      << report;
  EXPECT_EQ(report.find("grill"), std::string::npos) << report;
  EXPECT_NE(report.find("  Car quarter mile shifts:                            "
                        "2 \n"
                        "  Car shift time in seconds:                      "
                        "0.250 \n"
                        "  Car drivetrain efficiency in percent:          "
                        "90.000 \n"
                        "  Air density in slugs per cubic foot:            "
                        "0.002 \n"),
            std::string::npos)
      << report;
}

// Each line of CSV `text` cut to its first `count` cells (no cell quoted).
std::string FirstCells(const std::string& text, std::size_t count) {
  std::string cut;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    std::size_t stop = start;
    for (std::size_t i = 0; i < count && stop <= end; ++i) {
      stop = text.find(',', stop) + 1;
    }
    cut += text.substr(start, std::min(stop - 1, end) - start) + "\n";
    start = end + 1;
  }
  return cut;
}

// Batch's output, in either number style and either system of units, read
// back by batch gives the same rows: a given area comes back as the given
// area (176.37 sq ft is 16.385 m2 to three decimals, another car), a
// computed one from the same three inputs.
TEST(FixedValuesCliTest, OwnOutputReadsBack) {
  const std::string input =
      "name,horsepower,frontal_area_sqft,shift_time_s,"
      "drivetrain_efficiency_pct,air_density_slug_ft3,grill_area_sqft\n"
      "given,300,21.5,0.3,85,0.0023,\n"
      "odd,300,176.37,,,,\n"
      "fine,300,24.9531,,,,\n"
      "computed,300,,,,,12.3\n";
  for (const std::vector<std::string>& style :
       {std::vector<std::string>{"batch"},
        std::vector<std::string>{"batch", "--exact"},
        std::vector<std::string>{"batch", "--units", "metric"}}) {
    SCOPED_TRACE(style.size());
    const ProgramResult first = RunQuorvel(style, input);
    ASSERT_EQ(first.exitStatus, 0) << first.stderrText;
    if (style.size() < 3) {  // imperial
      EXPECT_NE(first.stdoutText.find(
                    "\ngiven,300,0.29,3400,,,,1,5,2,0.3,85,0.0023,21.5,"),
                std::string::npos)
          << first.stdoutText;
    }
    // The name, the twelve inputs and the frontal area.
    const std::string inputs = FirstCells(first.stdoutText, 14);
    const ProgramResult again = RunQuorvel(style, inputs);
    ASSERT_EQ(again.exitStatus, 0) << again.stderrText;
    EXPECT_EQ(again.stdoutText, first.stdoutText) << inputs;
  }
}

// A row that gives the frontal area beside the three must hold what they
// give; the given area leaves the three empty, null in JSON.
TEST(FixedValuesCliTest, FrontalAreaColumnBesideTheThree) {
  const ProgramResult result =
      RunQuorvel({"batch", "--format", "json"},
                 "name,grill_area_sqft,frontal_area_sqft\nsame,9.72,14.818\n"
                 "other,9.72,15\nalone,,15\n");
  EXPECT_EQ(result.exitStatus, 1);
  const std::string& out = result.stdoutText;
  EXPECT_NE(out.find("{\"name\":\"same\",\"horsepower\":345,"
                     "\"drag_coefficient\":0.29,\"weight_lb\":3400,"
                     "\"grill_area_sqft\":9.72,"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("\"status\":\"rejected: frontal_area_sqft 15 cannot be "
                     "given with grill_area_sqft: it replaces grill, "
                     "windshield and angle (a row may hold both only when it "
                     "is the 14.818039 they give)\"}"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("{\"name\":\"alone\",\"horsepower\":345,"
                     "\"drag_coefficient\":0.29,\"weight_lb\":3400,"
                     "\"grill_area_sqft\":null,\"windshield_area_sqft\":null,"
                     "\"windshield_angle_deg\":null,"),
            std::string::npos)
      << out;
  // The given area is an input, written as its shortest text.
  EXPECT_NE(out.find("\"frontal_area_sqft\":15,"), std::string::npos) << out;
}

}  // namespace
}  // namespace quorvel::testing
