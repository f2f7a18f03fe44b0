#include "commands/sweep_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "io/testing/scratch_folder.h"

namespace quorvel::commands {
namespace {

using Options = std::vector<std::pair<ParameterId, std::string>>;

struct SweepRun {
  std::string text;
  Outcome outcome;
};

// The sweep written to a file, as each shard would write its part.
SweepRun RunToFile(const Options& options, formats::OutputFormat format,
                   std::optional<std::string> shard, const std::string& path) {
  Arguments arguments;
  arguments.command = Command::kSweep;
  arguments.vehicleOptions = options;
  arguments.format = format;
  arguments.outputPath = path;
  arguments.sweep.shard = std::move(shard);
  SweepRun run;
  run.outcome = RunSweep(arguments, 2);
  std::ifstream file(path, std::ios::binary);
  run.text.resize(std::filesystem::file_size(path));
  file.read(run.text.data(), static_cast<std::streamsize>(run.text.size()));
  return run;
}

// The count of "N of M combinations ... left out"; 0 without a message.
std::int64_t LeftOut(const Outcome& outcome) {
  return outcome.message.empty() ? 0 : std::stoll(outcome.message);
}

// Where two long outputs first differ, rather than both in full.
std::string FirstDifference(const std::string& got, const std::string& want) {
  const auto at =
      std::mismatch(got.begin(), got.end(), want.begin(), want.end()).first;
  const auto offset = static_cast<std::size_t>(at - got.begin());
  return "sizes " + std::to_string(got.size()) + " and " +
         std::to_string(want.size()) + ", first difference at byte " +
         std::to_string(offset);
}

struct ShardedSweep {
  Options options;
  std::int64_t combinations;
  std::vector<std::int64_t> csvShardCounts;  // the values of N to try
  std::vector<std::int64_t> jsonShardCounts;
};

// Every N from 1 to 13, then 16 and 50.
std::vector<std::int64_t> UpTo13And16And50() {
  std::vector<std::int64_t> counts;
  for (std::int64_t n = 1; n <= 13; ++n) counts.push_back(n);
  counts.insert(counts.end(), {16, 50});
  return counts;
}

// Sweeps of 1, 7, 1000 and 99 991 combinations in N shards, the shards'
// files concatenated against the whole sweep's. Misfitting shift pairs fall
// among the 7 and the 1000, in runs and scattered. 99 991 is prime, so one
// option holds every value, and a list of that many shift counts is longer
// than one argument may be: its combinations all fit. It alone spans
// several of the sweep's chunks, so its shards start inside chunks, which
// does not depend on the format; each N costs a whole sweep of estimates,
// so it takes two (sweep_shard_test slices it in every N).
TEST(SweepCommandTest, ShardsConcatenatedAreTheWholeSweep) {
  constexpr auto kAvailable = ParameterId::kAvailableShifts;
  constexpr auto kQuarterMile = ParameterId::kQuarterMileShifts;
  const ShardedSweep sweeps[] = {
      {{{ParameterId::kWeight, "3000"}},
       1,
       UpTo13And16And50(),
       UpTo13And16And50()},
      {{{kQuarterMile, "3"}, {kAvailable, "1,5,2,4,3,5,4"}},
       7,
       UpTo13And16And50(),
       UpTo13And16And50()},
      {{{kQuarterMile, "1:4:1"},
        {ParameterId::kWeight, "1500:1990:10"},
        {kAvailable, "1:5:1"}},
       1000,
       UpTo13And16And50(),
       UpTo13And16And50()},
      {{{ParameterId::kHorsepower, "125:624.95:0.005"}}, 99991, {7, 13}, {}},
  };
  quorvel::testing::ScratchFolder folder;
  const std::string path = folder.File("part");
  for (const ShardedSweep& sweep : sweeps) {
    for (const formats::OutputFormat format :
         {formats::OutputFormat::kCsv, formats::OutputFormat::kJson}) {
      const std::vector<std::int64_t>& shardCounts =
          format == formats::OutputFormat::kCsv ? sweep.csvShardCounts
                                                : sweep.jsonShardCounts;
      if (shardCounts.empty()) continue;
      SCOPED_TRACE(std::to_string(sweep.combinations) +
                   (format == formats::OutputFormat::kCsv ? " csv" : " json"));
      const SweepRun whole =
          RunToFile(sweep.options, format, std::nullopt, path);
      ASSERT_EQ(whole.outcome.status, kExitOk) << whole.outcome.message;
      const std::int64_t wholeLeftOut = LeftOut(whole.outcome);
      EXPECT_EQ(std::ranges::count(whole.text, '\n'),
                sweep.combinations - wholeLeftOut +
                    (format == formats::OutputFormat::kCsv ? 1 : 0));
      for (const std::int64_t n : shardCounts) {
        std::string joined;
        std::int64_t leftOut = 0;
        for (std::int64_t k = 1; k <= n; ++k) {
          const std::string shard = std::to_string(k) + "/" + std::to_string(n);
          const SweepRun part = RunToFile(sweep.options, format, shard, path);
          ASSERT_EQ(part.outcome.status, kExitOk)
              << shard << ": " << part.outcome.message;
          joined += part.text;
          leftOut += LeftOut(part.outcome);
        }
        EXPECT_TRUE(joined == whole.text)
            << n << " shards: " << FirstDifference(joined, whole.text);
        EXPECT_EQ(leftOut, wholeLeftOut) << n << " shards";
      }
    }
  }
}

}  // namespace
}  // namespace quorvel::commands
