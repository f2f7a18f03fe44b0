// sweep --shard and --count from outside: shards run as separate processes,
// as they would on separate machines, and their outputs put together.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "io/testing/lines.h"
#include "program_runner.h"

namespace quorvel::testing {
namespace {

// One sweep to split: the arguments that follow "sweep", how many combinations they span before
// unfitting ones are left out, and the N given as --shard K/N.
struct ShardedSweep {
  std::vector<std::string> options;
  std::int64_t combinations;
  std::int64_t shards;
};

// Takes first by value, so the caller's vector stays as it was, and returns it with second
// appended; whole command lines are built this way, e.g. Joined({"sweep"}, options).
std::vector<std::string> Joined(std::vector<std::string> first,
                                const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The count in a sweep's "N of M combinations ... left out" line; 0 when
// it writes nothing on standard error.
std::int64_t LeftOut(const std::string& stderrText) {
  if (stderrText.empty()) return 0;
  const std::string prefix = "quorvel: ";
  EXPECT_TRUE(stderrText.starts_with(prefix)) << stderrText;
  // std::stoll reads the leading digits and stops at the space before "of", so "quorvel: 2 of 4
  // combinations ..." gives 2; text with no leading number makes it throw std::invalid_argument.
  return std::stoll(stderrText.substr(prefix.size()));
}

// Shards written on standard output by separate processes, as on separate
// machines, put together again; sweep_command_test tries the sizes
// and shard counts in-process, without a process per shard. Misfitting
// shift pairs fall among both sweeps, and 13 shards of 7 combinations leave
// six empty.
TEST(ShardCliTest, ShardsConcatenatedAreTheWholeSweep) {
  // The first sweep has one quarter-mile shift value against seven available-shift values, 7
  // combinations in more shards than it has; the second spans 4 x 50 x 5 = 1000 (1 to 4, 1500 to
  // 1990 in steps of 10, 1 to 5).
  const ShardedSweep sweeps[] = {
      {{"--quarter-mile-shifts", "3", "--available-shifts", "1,5,2,4,3,5,4"},
       7,
       13},
      {{"--quarter-mile-shifts", "1:4:1", "--weight", "1500:1990:10",
        "--available-shifts", "1:5:1"},
       1000,
       4},
  };
  for (const ShardedSweep& sweep : sweeps) {
    for (const std::string format : {"csv", "json"}) {
      SCOPED_TRACE(std::to_string(sweep.combinations) + " " + format);
      const std::vector<std::string> options =
          Joined(Joined({"sweep"}, sweep.options), {"--format", format});
      const ProgramResult whole = RunQuorvel(options);
      ASSERT_EQ(whole.exitStatus, 0) << whole.stderrText;
      const std::int64_t wholeLeftOut = LeftOut(whole.stderrText);
      const std::size_t headerLines = format == "csv" ? 1 : 0;
      // The unsharded run is the reference: one line per fitting combination plus the CSV header,
      // e.g. 1000 combinations with 300 left out (the --count test finds 700 fitting) make 701 CSV
      // lines and 700 JSON lines.
      ASSERT_EQ(Lines(whole.stdoutText).size(),
                static_cast<std::size_t>(sweep.combinations - wholeLeftOut) +
                    headerLines);
      std::string joined;
      std::int64_t leftOut = 0;
      // Shards are numbered 1 to N and run in order, so their outputs concatenated must equal the
      // whole output byte for byte, with the CSV header once, ahead of all rows, since no --header
      // is passed.
      for (std::int64_t k = 1; k <= sweep.shards; ++k) {
        const std::string shard =
            std::to_string(k) + "/" + std::to_string(sweep.shards);
        const ProgramResult part =
            RunQuorvel(Joined(options, {"--shard", shard}));
        ASSERT_EQ(part.exitStatus, 0) << shard << ": " << part.stderrText;
        joined += part.stdoutText;
        // The shards' left-out counts must sum to the whole sweep's, so each shard may report only
        // its own misfits.
        leftOut += LeftOut(part.stderrText);
      }
      EXPECT_EQ(joined, whole.stdoutText);
      EXPECT_EQ(leftOut, wholeLeftOut);
    }
  }
}

// --header puts the CSV header on every shard, also an empty one; JSON Lines
// have none to add.
TEST(ShardCliTest, HeaderOnEveryShardWithHeader) {
  const std::vector<std::string> sweep = {"sweep", "--quarter-mile-shifts", "3",
                                          "--available-shifts",
                                          "1,5,2,4,3,5,4"};
  const std::string whole = RunQuorvel(sweep).stdoutText;
  const std::string header = Lines(whole).front() + "\n";
  // Starting from one header and stripping it from each shard rebuilds the unsharded output only
  // if every shard, given --header, repeats exactly the same header line.
  std::string joined = header;
  for (const std::string shard : {"1/3", "2/3", "3/3"}) {
    SCOPED_TRACE(shard);
    const ProgramResult part =
        RunQuorvel(Joined(sweep, {"--shard", shard, "--header"}));
    ASSERT_TRUE(part.stdoutText.starts_with(header)) << part.stdoutText;
    joined += part.stdoutText.substr(header.size());
  }
  EXPECT_EQ(joined, whole);

  // With 7 combinations in 13 shards, shard 13 has no rows, yet --header still writes the header;
  // without --header it writes nothing.
  const ProgramResult empty =
      RunQuorvel(Joined(sweep, {"--shard", "13/13", "--header"}));
  EXPECT_EQ(empty.stdoutText, header);
  EXPECT_EQ(empty.exitStatus, 0);
  EXPECT_EQ(RunQuorvel(Joined(sweep, {"--shard", "13/13"})).stdoutText, "");

  const std::vector<std::string> json = Joined(sweep, {"--format", "json"});
  EXPECT_EQ(RunQuorvel(Joined(json, {"--shard", "2/3", "--header"})).stdoutText,
            RunQuorvel(Joined(json, {"--shard", "2/3"})).stdoutText);
}

// The expected counts fit shards taken as consecutive runs of the available shifts 1,5,2,4,3,5,4
// against quarter-mile shifts 4: shard 1/2 takes 1,5,2,4 and leaves out 2, shard 2/2 takes 3,5,4
// and leaves out 1; shard 2/7 holds only the 5, which fits, so nothing goes to standard error.
TEST(ShardCliTest, EachShardCountsItsOwnLeftOut) {
  const std::vector<std::string> sweep = {"sweep", "--quarter-mile-shifts", "4",
                                          "--available-shifts",
                                          "1,5,2,4,3,5,4"};
  const struct {
    std::string shard;
    std::string message;
  } cases[] = {
      {"1/2",
       "quorvel: 2 of 4 combinations of shard 1/2 left out: their quarter-mile "
       "shifts do not fit the available shifts\n"},
      {"2/2",
       "quorvel: 1 of 3 combinations of shard 2/2 left out: their quarter-mile "
       "shifts do not fit the available shifts\n"},
      {"2/7", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shard);
    const ProgramResult result =
        RunQuorvel(Joined(sweep, {"--shard", c.shard}));
    EXPECT_EQ(result.stderrText, c.message);
    EXPECT_EQ(result.exitStatus, 0);
  }
}

// Each case is refused before any output: standard output stays empty, the exit status is 2 and
// the message ends by pointing to the sweep help.
TEST(ShardCliTest, UsageErrors) {
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"--shard", "0/8"},
       "--shard '0/8' is not K/N with whole numbers 1 <= K <= N"},
      {{"--shard", "9/8"},
       "--shard '9/8' is not K/N with whole numbers 1 <= K <= N"},
      {{"--shard", "1/0"},
       "--shard '1/0' is not K/N with whole numbers 1 <= K <= N"},
      {{"--shard", "a/b"},
       "--shard 'a/b' is not K/N with whole numbers 1 <= K <= N"},
      {{"--shard", "1.5/2"},
       "--shard '1.5/2' is not K/N with whole numbers 1 <= K <= N"},
      {{"--shard", "3"},
       "--shard '3' is not K/N with whole numbers 1 <= K <= N"},
      {{"--shard", "1/2", "--plot", "chart.svg"},
       "--plot draws the whole sweep: it does not take --shard"},
      {{"--count", "--output", "out.csv"},
       "--count writes to standard output and takes neither --output nor "
       "--plot"},
      {{"--count", "--plot", "chart.svg", "--weight", "2000,3000"},
       "--count writes to standard output and takes neither --output nor "
       "--plot"},
      // --yes counts the shard's rows: 30 000 001 in 3 shards are one of
      // 10 000 001 and two of 10 000 000.
      {{"--weight", "1500:4500:0.0001", "--shard", "1/3"},
       "shard 1/3 has 10000001 rows, more than 10000000: add --yes to run it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const ProgramResult result = RunQuorvel(Joined({"sweep"}, c.arguments));
    EXPECT_EQ(result.stderrText,
              "quorvel: " + c.message + " (see 'quorvel sweep --help')\n");
    EXPECT_EQ(result.stdoutText, "");
    EXPECT_EQ(result.exitStatus, 2);
  }
  // Shard 2 of those needs no --yes: it gets as far as opening its output.
  const ProgramResult second =
      RunQuorvel({"sweep", "--weight", "1500:4500:0.0001", "--shard", "2/3",
                  "--output", "/nonexistent/part-2.csv"});
  EXPECT_EQ(second.stderrText,
            "quorvel: cannot write '/nonexistent/part-2.csv': No such file or "
            "directory\n");
  // Exit status 3, not 2, marks a failure to write output once the arguments were accepted.
  EXPECT_EQ(second.exitStatus, 3);
}

// --count says what the sweep, or each shard, will write, without
// computing it: a sweep of quadrillions of combinations needs no --yes.
TEST(ShardCliTest, CountSaysWhatTheSweepWrites) {
  const std::vector<std::string> sweep = {
      "sweep",        "--quarter-mile-shifts", "1:4:1", "--weight",
      "1500:1990:10", "--available-shifts",    "1:5:1"};
  const ProgramResult whole = RunQuorvel(Joined(sweep, {"--count"}));
  EXPECT_EQ(whole.stdoutText, "combinations,fitting\n1000,700\n");
  EXPECT_EQ(whole.stderrText, "");
  EXPECT_EQ(whole.exitStatus, 0);
  for (const std::string shard : {"1/3", "2/3", "3/3"}) {
    SCOPED_TRACE(shard);
    const std::vector<std::string> sharded =
        Joined(sweep, {"--shard", shard, "--format", "json"});
    // The rows the shard actually writes as JSON Lines, one per line, are the fitting count its
    // --count must report, so the count is tied to the real sweep.
    const std::size_t written = Lines(RunQuorvel(sharded).stdoutText).size();
    // 1000 combinations in 3 shards split 334 + 333 + 333, the first shard taking the remainder.
    const std::string size = shard == "1/3" ? "334" : "333";
    EXPECT_EQ(RunQuorvel(Joined(sharded, {"--count"})).stdoutText,
              "{\"combinations\":" + size +
                  ",\"fitting\":" + std::to_string(written) + "}\n");
  }
  // 875 000 001 horsepower values x 3 000 001 weights x 5 available-shift values = 13 125 004 390
  // 000 005 combinations, of which four fifths fit; --count reports them without computing the
  // sweep and without the --yes that a shard of over 10 000 000 rows needs.
  const ProgramResult huge =
      RunQuorvel({"sweep", "--horsepower", "125:1000:0.000001", "--weight",
                  "1500:4500:0.001", "--available-shifts", "1:5:1", "--count"});
  EXPECT_EQ(huge.stdoutText,
            "combinations,fitting\n13125004390000005,10500003512000004\n");
  EXPECT_EQ(huge.exitStatus, 0);
}

TEST(ShardCliTest, HelpDescribesTheOptions) {
  const std::string help = RunQuorvel({"sweep", "--help"}).stdoutText;
  for (const char* option : {"[--shard K/N [--header]] [--count]",
                             "  --shard K/N ", "  --header ", "  --count "}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace quorvel::testing
