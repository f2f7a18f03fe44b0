#include "app/main_loop.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/vehicle.h"
#include "gtest/gtest.h"
#include "io/testing/console_doubles.h"
#include "io/testing/scratch_printer.h"

namespace quorvel {
namespace {

std::string ThreeDecimals(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
  return text;
}

struct FrontalAreaCase {
  const char* name;
  float windshieldAngle;  // degrees
  float windshieldArea;   // square feet
  float grillArea;        // square feet
  const char* printed;    // square feet, three decimals
};

// The slowest vehicle's figure also pins the angle conversion: dividing by
// 57.3 gives 34.141 square feet, a true radian conversion 34.142.
TEST(FrontalAreaTest, ProjectsTheWindshieldOntoTheGrill) {
  const FrontalAreaCase cases[] = {
      {"defaults", 22.0f, 13.61f, 9.72f, "14.818"},
      {"slowest vehicle", 45.0f, 20.0f, 20.0f, "34.141"},
      {"light vehicle", 20.0f, 2.0f, 2.0f, "2.684"},
  };
  for (const FrontalAreaCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ThreeDecimals(FrontalArea(c.windshieldAngle, c.windshieldArea,
                                        c.grillArea)),
              c.printed);
  }
}

// The dialogue of whole passes, run in-process against console doubles. A
// clearing of the screen shows in the captured output as "<clear>".
class RunMainLoopTest : public ::testing::Test {
 protected:
  std::string PrinterPath() const { return printer_.path(); }

  IoStatus Run(const std::string& input, const FixedValues& fixed = {}) {
    testing::StringSource source(input);
    LineReader reader(source);
    Console console{reader, output_,
                    [this] { output_.writes.push_back("<clear>"); },
                    PrinterDevice{PrinterPath(), true}};
    return RunMainLoop(console, fixed);
  }

  testing::CapturingTarget output_;
  testing::ScratchPrinter printer_;
};

const std::string kDefaults(9, '\n');
const std::string kSeparator = "  " + std::string(53, '-') + "\r\n";

TEST_F(RunMainLoopTest, PassClearsTheScreenBetweenTheSeparatorAndTheReport) {
  ASSERT_TRUE(Run(kDefaults + "\n\n").ok());
  const std::string text = output_.Text();
  EXPECT_EQ(output_.writes.front(), "<clear>");
  const std::string reportStart = kSeparator + "<clear>\r\n  Quorvel 3.0 ...";
  EXPECT_NE(text.find(reportStart), std::string::npos);
  EXPECT_TRUE(
      text.ends_with(kSeparator +
                     "  Print the results?(Press 'Y', or 'Enter' to continue) "
                     "  Re-run program?(Press 'Y', or 'Enter' to end) "));
}

TEST_F(RunMainLoopTest, RunWithoutSolutionStartsANewEntryWhateverIsTyped) {
  FixedValues tooFewSteps;
  tooFewSteps.stepLimit = 100;
  const IoStatus status = Run(kDefaults + "Y\n", tooFewSteps);

  // The next pass asks again and meets the end of the input.
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error(), ConsoleInputError(kErrorEndOfFile));
  const std::string text = output_.Text();
  const std::string message =
      "  Enter car quarter mile shifts:                      2 "
      "\r\n  This problem is not solveable - Please press 'Enter'"
      "<clear>\r\n  Quorvel 3.0 ...";
  EXPECT_NE(text.find(message), std::string::npos);
  EXPECT_EQ(text.find("Print the results?"), std::string::npos);
  EXPECT_EQ(text.find("Simulation distance"), std::string::npos);
}

TEST_F(RunMainLoopTest, OnlyYOrLowercaseYAloneIsAYes) {
  struct Answer {
    std::string typed;
    bool yes;
  };
  const Answer answers[] = {
      {"Y", true},    {"y", true},   {"Y    ", true}, {"Y    x", true},
      {"y\r", true},  {"", false},   {" Y", false},   {"yes", false},
      {"YES", false}, {"Yy", false}, {"N", false},    {"\tY", false},
  };
  for (const Answer& answer : answers) {
    SCOPED_TRACE("answer '" + answer.typed + "'");
    std::remove(PrinterPath().c_str());
    output_.writes.clear();
    // The answer at the print question, then the same at the re-run
    // question: a yes there starts a second pass, which meets the end of
    // the input.
    const IoStatus status =
        Run(kDefaults + answer.typed + "\n" + answer.typed + "\n");
    EXPECT_EQ(access(PrinterPath().c_str(), F_OK) == 0, answer.yes);
    EXPECT_EQ(status.ok(), !answer.yes);
  }
}

}  // namespace
}  // namespace quorvel
