#include "commands/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel::commands {
namespace {

// ParseArguments over "quorvel" and `arguments`.
std::expected<Arguments, UsageError> Parse(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "quorvel");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  return ParseArguments(static_cast<int>(arguments.size()), argv.data());
}

struct OptionCase {
  std::vector<std::string> arguments;
  std::string error;  // empty: accepted
};

// --formulas belongs to the subcommands that write estimates; --target and
// --solve to match, which takes the vehicle options too.
TEST(CommandLineTest, FormulasTargetAndSolveBelongToTheirSubcommands) {
  const OptionCase cases[] = {
      {{"estimate", "--formulas"}, ""},
      {{"batch", "--formulas", "cars.csv"}, ""},
      {{"sweep", "--formulas", "--horsepower", "100:200:50"}, ""},
      {{"match", "--target", "top_speed_mph=150", "--solve", "horsepower",
        "--weight", "3000", "--format", "json"},
       ""},
      {{"match", "--target=quarter_mile_time_s=13", "--format", "report"}, ""},
      {{"match", "--formulas"}, "unknown or ambiguous option '--formulas'"},
      {{"estimate", "--target", "top_speed_mph=150"},
       "unknown or ambiguous option '--target'"},
      {{"sweep", "--solve", "weight_lb"},
       "unknown or ambiguous option '--solve'"},
      {{"match", "--target", "a=1", "--target", "b=2"},
       "option --target is given twice"},
      {{"match", "--solve", "weight_lb", "--solve", "horsepower"},
       "option --solve is given twice"},
      {{"match", "--target"}, "option '--target' needs a value"},
      {{"match", "--output", "x.csv"},
       "unknown or ambiguous option '--output'"},
      {{"match", "extra"}, "unexpected argument 'extra'"},
      {{"match", "--weight", "3000", "--weight", "3100"},
       "option --weight is given twice"},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
    const auto parsed = Parse(c.arguments);
    if (c.error.empty()) {
      EXPECT_TRUE(parsed.has_value()) << parsed.error().message;
    } else {
      ASSERT_FALSE(parsed.has_value());
      EXPECT_EQ(parsed.error().message, c.error);
      EXPECT_EQ(CommandName(parsed.error().command), c.arguments[0]);
    }
  }
}

TEST(CommandLineTest, MatchKeepsItsOptionsAsTyped) {
  const auto parsed =
      Parse({"match", "--weight", "3000", "--solve=drag_coefficient",
             "--target", "top_speed_mph=150.5"});
  ASSERT_TRUE(parsed.has_value()) << parsed.error().message;
  EXPECT_EQ(parsed->command, Command::kMatch);
  EXPECT_EQ(parsed->format, formats::OutputFormat::kReport);
  EXPECT_EQ(parsed->target, "top_speed_mph=150.5");
  EXPECT_EQ(parsed->solve, "drag_coefficient");
  ASSERT_EQ(parsed->vehicleOptions.size(), 1u);
  EXPECT_EQ(parsed->vehicleOptions[0].first, ParameterId::kWeight);
  EXPECT_FALSE(parsed->formulas);

  const auto estimate = Parse({"estimate", "--formulas"});
  ASSERT_TRUE(estimate.has_value());
  EXPECT_TRUE(estimate->formulas);
  EXPECT_FALSE(estimate->target.has_value());
}

// A shard's value is read against the sweep's size, so it is kept as typed;
// the other subcommands know none of the three options.
TEST(CommandLineTest, ShardHeaderAndCountBelongToSweep) {
  const auto parsed =
      Parse({"sweep", "--shard", "3/8", "--header", "--count", "--yes"});
  ASSERT_TRUE(parsed.has_value()) << parsed.error().message;
  EXPECT_EQ(parsed->shard, "3/8");
  EXPECT_TRUE(parsed->header);
  EXPECT_TRUE(parsed->count);
  const auto plain = Parse({"sweep"});
  ASSERT_TRUE(plain.has_value());
  EXPECT_FALSE(plain->shard.has_value());
  EXPECT_FALSE(plain->header);
  EXPECT_FALSE(plain->count);

  const OptionCase cases[] = {
      {{"sweep", "--shard"}, "option '--shard' needs a value"},
      {{"batch", "--shard", "1/2"}, "unknown or ambiguous option '--shard'"},
      {{"batch", "--header"}, "unknown or ambiguous option '--header'"},
      {{"estimate", "--count"}, "unknown or ambiguous option '--count'"},
      {{"plot", "--shard=1/2"}, "unknown or ambiguous option '--shard=1/2'"},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
    const auto refused = Parse(c.arguments);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().message, c.error);
  }
}

}  // namespace
}  // namespace quorvel::commands
