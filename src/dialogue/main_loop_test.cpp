#include "dialogue/main_loop.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "gtest/gtest.h"
#include "io/testing/console_doubles.h"
#include "io/testing/scratch_folder.h"
#include "model/vehicle.h"

namespace quorvel::dialogue {
namespace {

// The dialogue of whole passes, run in-process against console doubles. A
// clearing of the screen shows in the captured output as "<clear>".
class RunMainLoopTest : public ::testing::Test {
 protected:
  std::string PrinterPath() const { return scratch_.File("printer"); }

  [[nodiscard]] IoStatus Run(const std::string& input,
                             const FixedValues& fixed = {}) {
    testing::StringSource source(input);
    LineReader reader(source);
    Console console{reader, output_,
                    [this] { output_.writes.push_back("<clear>"); },
                    PrinterDevice{PrinterPath(), true}};
    return RunMainLoop(console, fixed);
  }

  testing::CapturingTarget output_;
  testing::ScratchFolder scratch_;
};

const std::string kDefaults(9, '\n');
const std::string kSeparator = "  " + std::string(53, '-') + "\r\n";

TEST_F(RunMainLoopTest, PassClearsTheScreenBetweenTheSeparatorAndTheReport) {
  ASSERT_TRUE(Run(kDefaults + "\n\n").has_value());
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
  ASSERT_FALSE(status.has_value());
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

// A pass without a solution leaves nothing behind: the next pass reports
// its own vehicle, here the default one, exactly as a first pass would. The
// step limit lets the default vehicle through (it passes the quarter mile
// at step 10 811) but not a heavier one.
TEST_F(RunMainLoopTest, PassAfterOneWithoutSolutionReportsItsOwnFigures) {
  FixedValues justEnough;
  justEnough.stepLimit = 10810;
  const std::string heavier = "\n\n4500\n" + std::string(6, '\n');
  ASSERT_TRUE(Run(heavier + "\n" + kDefaults + "\n\n", justEnough).has_value());
  const std::string text = output_.Text();
  EXPECT_NE(text.find("This problem is not solveable"), std::string::npos);
  std::ifstream golden(QUORVEL_GOLDEN_DIR "/default_report.txt",
                       std::ios::binary);
  const std::string report{std::istreambuf_iterator<char>(golden),
                           std::istreambuf_iterator<char>()};
  ASSERT_FALSE(report.empty());
  EXPECT_NE(text.find("<clear>" + report + kSeparator), std::string::npos);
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
    EXPECT_EQ(status.has_value(), !answer.yes);
  }
}

}  // namespace
}  // namespace quorvel::dialogue
