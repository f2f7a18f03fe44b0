/*
 * Parses a "K/N" shard option, maps a shard to its contiguous slice of a sweep's numbered
 * combinations, and names a shard for messages. ReadShard checks that 1 <= K <= N, which
 * ShardRange then relies on. ShardRange uses only division and remainder, so callers that know K,
 * N and the size agree on every boundary.
 */
#include "commands/sweep_shard.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "values/parameter_text.h"

namespace quorvel::commands {
namespace {

// Digits only: a sign, blanks or a fraction make no shard number.
std::optional<std::int64_t> ReadWhole(std::string_view text) {
  // The digit check comes first so that a sign, a blank or a dot is refused even where from_chars
  // alone would take it.
  if (text.empty() ||
      !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::int64_t value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  // A digit string beyond the int64 range, such as "9223372036854775808", gives
  // result_out_of_range here and so no number.
  if (error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::expected<Shard, std::string> ReadShard(std::string_view text) {
  // Only the first slash splits, so "1/2/3" leaves "2/3" as the count, and that fails the digit
  // check.
  const std::size_t slash = text.find('/');
  if (slash != std::string_view::npos) {
    const auto index = ReadWhole(text.substr(0, slash));
    const auto count = ReadWhole(text.substr(slash + 1));
    if (index && count && *index >= 1 && *index <= *count) {
      return Shard{*index, *count};
    }
  }
  return std::unexpected("--shard " + values::Quoted(text) +
                         " is not K/N with whole numbers 1 <= K <= N");
}

CombinationRange ShardRange(std::int64_t combinations, Shard shard) {
  const std::int64_t base = combinations / shard.count;
  const std::int64_t longer = combinations % shard.count;
  const std::int64_t before = shard.index - 1;
  // base * before stays below combinations: no overflow.
  const std::int64_t begin = base * before + std::min(before, longer);
  return {begin, begin + base + (before < longer ? 1 : 0)};
}

std::string ShardName(Shard shard) {
  return "shard " + std::to_string(shard.index) + "/" +
         std::to_string(shard.count);
}

}  // namespace quorvel::commands
