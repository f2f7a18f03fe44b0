// One of N contiguous slices of a sweep's combinations, so that N machines
// share a sweep without talking to each other: each finds its slice from K,
// N and the number of combinations alone, and the slices in order are the
// whole sweep.

#ifndef QUORVEL_COMMANDS_SWEEP_SHARD_H_
#define QUORVEL_COMMANDS_SWEEP_SHARD_H_

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace quorvel::commands {

struct Shard {
  std::int64_t index = 1;  // K, from 1
  std::int64_t count = 1;  // N
};

// The combinations numbered begin to end - 1, in the sweep's order.
struct CombinationRange {
  std::int64_t begin = 0;
  std::int64_t end = 0;

  std::int64_t size() const { return end - begin; }
  bool operator==(const CombinationRange&) const = default;
};

// --shard's value "K/N": whole numbers (digits only) with 1 <= K <= N. N may
// exceed the number of combinations: the shards beyond it are empty. The
// error names the text.
[[nodiscard]] std::expected<Shard, std::string> ReadShard(
    std::string_view text);

// The K-th of N nearly equal slices of `combinations`: the first
// combinations % N slices hold one more than the rest.
// Precondition: combinations >= 0; 1 <= shard.index <= shard.count.
CombinationRange ShardRange(std::int64_t combinations, Shard shard);

// "shard K/N", as messages name it.
std::string ShardName(Shard shard);

}  // namespace quorvel::commands

#endif  // QUORVEL_COMMANDS_SWEEP_SHARD_H_
