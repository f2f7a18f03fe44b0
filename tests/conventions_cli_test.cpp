// The conventions a Linux user expects, from outside: the last of an option
// given twice wins, help where people look for it, one layout for every
// subcommand's help, --output wherever a subcommand writes, and messages
// that read right.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/testing/scratch_folder.h"
#include "program_runner.h"

namespace quorvel::testing {
namespace {

const std::vector<std::string> kSubcommands = {"estimate", "batch", "sweep",
                                               "match",    "trace", "plot"};

TEST(ConventionsCliTest, TheLastOfAnOptionGivenTwiceWins) {
  const struct {
    std::vector<std::string> twice;
    std::vector<std::string> once;
  } cases[] = {
      {{"estimate", "--horsepower", "400", "--horsepower", "500"},
       {"estimate", "--horsepower", "500"}},
      {{"estimate", "--format", "json", "--weight", "3000", "-f", "csv"},
       {"estimate", "--weight", "3000", "--format", "csv"}},
      // The option given again takes the place of the first: here the
      // weight varies fastest, as typed last.
      {{"sweep", "--weight", "3000", "--horsepower", "300,400", "--weight",
        "2000,2500"},
       {"sweep", "--horsepower", "300,400", "--weight", "2000,2500"}},
      {{"trace", "--every", "0.5", "--every", "1"}, {"trace", "--every", "1"}},
      {{"match", "--target", "quarter_mile_time_s=13", "--solve", "weight_lb",
        "--solve", "horsepower"},
       {"match", "--target", "quarter_mile_time_s=13"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.twice[0]);
    const ProgramResult twice = RunQuorvel(c.twice);
    const ProgramResult once = RunQuorvel(c.once);
    EXPECT_EQ(twice.exitStatus, 0) << twice.stderrText;
    EXPECT_EQ(twice.stdoutText, once.stdoutText);
    EXPECT_EQ(twice.stderrText, once.stderrText);
  }
  // match's --target twice is a time slip's two figures, not an option to
  // override: the same figure twice is refused.
  const ProgramResult target =
      RunQuorvel({"match", "--target", "quarter_mile_time_s=13", "--target",
                  "quarter_mile_time_s=14"});
  EXPECT_EQ(target.exitStatus, 2);
  EXPECT_EQ(target.stderrText,
            "quorvel: --target quarter_mile_time_s is given twice; a second "
            "--target must name another figure (see 'quorvel match "
            "--help')\n");
}

TEST(ConventionsCliTest, HelpAsASubcommandIsTheSameHelp) {
  const ProgramResult overview = RunQuorvel({"help"});
  EXPECT_EQ(overview.exitStatus, 0);
  EXPECT_EQ(overview.stdoutText, RunQuorvel({"--help"}).stdoutText);
  EXPECT_NE(overview.stdoutText.find("quorvel help [SUBCOMMAND]"),
            std::string::npos);
  for (const std::string& command : kSubcommands) {
    SCOPED_TRACE(command);
    const ProgramResult help = RunQuorvel({"help", command});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_EQ(help.stderrText, "");
    EXPECT_EQ(help.stdoutText, RunQuorvel({command, "--help"}).stdoutText);
  }
  const ProgramResult extra = RunQuorvel({"help", "sweep", "batch"});
  EXPECT_EQ(extra.exitStatus, 2);
  EXPECT_EQ(extra.stdoutText, "");
}

// Usage, what it does, its options, the vehicle options where it takes
// them, and its own exit statuses, in that order, for every subcommand.
TEST(ConventionsCliTest, EverySubcommandsHelpHasOneLayout) {
  for (const std::string& command : kSubcommands) {
    SCOPED_TRACE(command);
    const std::string help = RunQuorvel({command, "--help"}).stdoutText;
    const std::size_t options = help.find("\n\nOptions:\n");
    const std::size_t helpOption = help.find("\n  -h, --help ");
    const std::size_t vehicle = help.find("\nVehicle options ");
    const std::size_t statuses = help.find("\n\nExit status:\n");
    EXPECT_TRUE(help.starts_with("Usage: quorvel " + command + " "));
    EXPECT_LT(help.find("\n\n"), options);
    EXPECT_LT(options, helpOption);
    EXPECT_NE(statuses, std::string::npos);
    if (command == "batch") {
      EXPECT_EQ(vehicle, std::string::npos);
    } else {
      EXPECT_LT(helpOption, vehicle);
      EXPECT_LT(vehicle, statuses);
    }
    EXPECT_LT(helpOption, statuses);
    EXPECT_NE(help.find("--output FILE"), std::string::npos);
    EXPECT_TRUE(help.ends_with("as SIGPIPE\n     ends it\n")) << help;
  }
  // Statuses that do not apply are not listed.
  const std::string estimate = RunQuorvel({"estimate", "--help"}).stdoutText;
  EXPECT_EQ(estimate.find("\n  1  "), std::string::npos);
  // A sweep has no input file, so no name column.
  const std::string sweep = RunQuorvel({"sweep", "--help"}).stdoutText;
  EXPECT_EQ(sweep.find("name"), std::string::npos);
  for (const char* command : {"batch", "sweep"}) {
    EXPECT_NE(RunQuorvel({command, "--help"}).stdoutText.find("at most 4 a"),
              std::string::npos)
        << command;
  }
}

// estimate, trace and match write --output as batch and sweep do: the file
// holds what standard output would have.
TEST(ConventionsCliTest, EstimateTraceAndMatchWriteOutput) {
  ScratchFolder folder;
  const std::string file = folder.File("out");
  const std::vector<std::string> cases[] = {
      {"estimate", "--weight", "3000"},
      {"estimate", "--format", "json"},
      {"trace", "--every", "1"},
      {"match", "--target", "quarter_mile_time_s=13.5"},
  };
  for (const std::vector<std::string>& arguments : cases) {
    SCOPED_TRACE(arguments[0]);
    const ProgramResult plain = RunQuorvel(arguments);
    std::vector<std::string> toFile = arguments;
    toFile.insert(toFile.end(), {"--output", file});
    const ProgramResult written = RunQuorvel(toFile);
    EXPECT_EQ(written.exitStatus, plain.exitStatus);
    EXPECT_EQ(written.stdoutText, "");
    EXPECT_EQ(ReadFile(file), plain.stdoutText);
  }
  const ProgramResult refused =
      RunQuorvel({"estimate", "--output", "/nonexistent/out.txt"});
  EXPECT_EQ(refused.exitStatus, 3);
  EXPECT_EQ(refused.stderrText,
            "quorvel: cannot write '/nonexistent/out.txt': No such file or "
            "directory\n");
}

// trace's readable format is named report, as estimate's is; table, its
// first name, still reads.
TEST(ConventionsCliTest, TraceFormatReportAndItsOldName) {
  const std::string plain = RunQuorvel({"trace"}).stdoutText;
  EXPECT_EQ(RunQuorvel({"trace", "--format", "report"}).stdoutText, plain);
  EXPECT_EQ(RunQuorvel({"trace", "--format", "table"}).stdoutText, plain);
}

TEST(ConventionsCliTest, MessagesReadRight) {
  const ProgramResult one = RunQuorvel({"batch"}, "horsepower\nfast\n");
  EXPECT_EQ(one.exitStatus, 1);
  EXPECT_EQ(one.stderrText, "quorvel: 1 of 1 row rejected\n");
  const ProgramResult two = RunQuorvel({"batch"}, "horsepower\nfast\n300\n");
  EXPECT_EQ(two.stderrText, "quorvel: 1 of 2 rows rejected\n");

  // A file that cannot be read gets no pointer to the help.
  const ProgramResult missing = RunQuorvel(
      {"plot", "--batch", "/nonexistent/cars.csv", "--output", "x.svg"});
  EXPECT_EQ(missing.exitStatus, 2);
  EXPECT_EQ(missing.stderrText,
            "quorvel: cannot read '/nonexistent/cars.csv': No such file or "
            "directory\n");

  // A value the user did not give is named as the default.
  const ProgramResult shifts = RunQuorvel({"trace", "--available-shifts", "1"});
  EXPECT_EQ(shifts.exitStatus, 2);
  EXPECT_EQ(shifts.stderrText,
            "quorvel: --quarter-mile-shifts 2 (the default) does not fit "
            "--available-shifts 1: accepted 0 to --available-shifts (see "
            "'quorvel trace --help')\n");

  // sweep --y names the figures, as match --target does.
  const ProgramResult figure = RunQuorvel(
      {"sweep", "--horsepower", "200,300", "--plot", "x.svg", "--y", "top"});
  EXPECT_EQ(figure.exitStatus, 2);
  EXPECT_NE(figure.stderrText.find("(accepted: frontal_area_sqft, "),
            std::string::npos)
      << figure.stderrText;
}

}  // namespace
}  // namespace quorvel::testing
