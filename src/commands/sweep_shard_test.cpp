/*
 * Tests ReadShard on accepted texts and on rejected texts with the exact error message, ShardRange
 * at chosen points up to INT64_MAX, and, for many sizes and shard counts, that consecutive shards
 * tile the sweep.
 */
#include "commands/sweep_shard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel::commands {
namespace {

TEST(SweepShardTest, ReadsKOfN) {
  const struct {
    std::string text;
    std::int64_t index;
    std::int64_t count;
  } cases[] = {
      {"1/1", 1, 1},
      {"3/8", 3, 8},
      {"8/8", 8, 8},
      {"007/010", 7, 10},
      // More shards than any sweep has combinations: allowed, mostly empty.
      {"2/100000000000", 2, 100000000000},
      {"9223372036854775807/9223372036854775807", INT64_MAX, INT64_MAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto shard = ReadShard(c.text);
    // ASSERT stops the case before shard-> would be read from an error value, and it prints the
    // parser's message on failure.
    ASSERT_TRUE(shard.has_value()) << shard.error();
    EXPECT_EQ(shard->index, c.index);
    EXPECT_EQ(shard->count, c.count);
  }
}

TEST(SweepShardTest, RejectsAnythingElseNamingTheValue) {
  // Each text breaks one rule: K zero or above N, a missing part, non-digits, a sign, blanks, an
  // extra slash, an exponent or hex prefix, or N one past INT64_MAX.
  for (const std::string text : {"0/8",    "9/8",   "1/0",
                                 "0/0",    "8",     "",
                                 "/",      "1/",    "/8",
                                 "a/b",    "1.5/2", "1/2.0",
                                 "-1/2",   "+1/2",  " 1/2",
                                 "1/2 ",   "1 /2",  "1/2/3",
                                 "1e1/20", "0x1/2", "1/9223372036854775808"}) {
    SCOPED_TRACE(text);
    const auto shard = ReadShard(text);
    ASSERT_FALSE(shard.has_value());
    // The expected message puts the text between single quotes, so values::Quoted must give that
    // form for every text listed.
    EXPECT_EQ(shard.error(), "--shard '" + text +
                                 "' is not K/N with whole numbers 1 <= K <= N");
  }
}

TEST(SweepShardTest, SlicesAtChosenPoints) {
  const struct {
    std::int64_t combinations;
    Shard shard;
    CombinationRange range;
  } cases[] = {
      {7, {1, 1}, {0, 7}},
      {7, {1, 3}, {0, 3}},
      {7, {2, 3}, {3, 5}},
      {7, {3, 3}, {5, 7}},
      {1, {1, 3}, {0, 1}},
      {1, {3, 3}, {1, 1}},
      {INT64_MAX, {2, 2}, {INT64_MAX / 2 + 1, INT64_MAX}},
      {INT64_MAX, {INT64_MAX, INT64_MAX}, {INT64_MAX - 1, INT64_MAX}},
      {INT64_MAX - 1, {INT64_MAX, INT64_MAX}, {INT64_MAX - 1, INT64_MAX - 1}},
  };
  // Take INT64_MAX in 2 shards: base is INT64_MAX / 2 and the remainder is 1. Shard 2 therefore
  // begins at base + 1 and ends at 2*base + 1, which is INT64_MAX.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.combinations) + " " + ShardName(c.shard));
    EXPECT_EQ(ShardRange(c.combinations, c.shard), c.range);
  }
}

// Every shard is found from K, N and the size alone, yet the shards in order
// cover the sweep exactly once, each within one combination of the others.
TEST(SweepShardTest, ShardsInOrderAreTheWholeSweep) {
  std::vector<std::int64_t> shardCounts;
  for (std::int64_t n = 1; n <= 13; ++n) shardCounts.push_back(n);
  // Counts of 99991 and 100003 exceed most of the sizes tried, so many shards are empty, and 99991
  // in 99991 gives one combination each.
  for (std::int64_t n : {16, 64, 1000, 99991, 100003}) {
    shardCounts.push_back(n);
  }
  // INT64_MAX checks that base * before and the end sum stay within range for every count.
  for (const std::int64_t combinations :
       {std::int64_t{1}, std::int64_t{7}, std::int64_t{1000},
        std::int64_t{99991}, std::int64_t{43046721}, INT64_MAX}) {
    for (const std::int64_t n : shardCounts) {
      SCOPED_TRACE(std::to_string(combinations) + " in " + std::to_string(n));
      // Each shard's size must be this floor or one more.
      const std::int64_t smallest = combinations / n;
      // next is where the following shard must begin, so gaps or overlaps fail at once, and the
      // final end must equal the size.
      std::int64_t next = 0;
      for (std::int64_t k = 1; k <= n; ++k) {
        const CombinationRange range = ShardRange(combinations, {k, n});
        ASSERT_EQ(range.begin, next) << "shard " << k;
        ASSERT_GE(range.size() - smallest, 0) << "shard " << k;
        ASSERT_LE(range.size() - smallest, 1) << "shard " << k;
        next = range.end;
      }
      EXPECT_EQ(next, combinations);
    }
  }
}

}  // namespace
}  // namespace quorvel::commands
