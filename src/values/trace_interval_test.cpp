#include "values/trace_interval.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <expected>

namespace quorvel::values {
namespace {

using Result = std::expected<std::int32_t, TraceIntervalError>;

TEST(ParseTraceIntervalTest, ReadsWholeMillisecondsExactly) {
  const struct {
    const char* text;
    Result expected;
  } cases[] = {
      // The grid's multiples, however they are written.
      {"0.1", 100},
      {"0.001", 1},
      {"1", 1000},
      {"2.5", 2500},
      {".05", 50},
      {"5.", 5000},
      {"0.0010", 1},
      {"000.100", 100},
      {"1e-3", 1},
      {"100E-3", 100},
      {"0.00002e2", 2},
      {"2e3", 2'000'000},
      {"1.5e+1", 15'000},
      // Off the grid: never rounded to it.
      {"0.0005", std::unexpected(TraceIntervalError::kOffGrid)},
      {"0.1001", std::unexpected(TraceIntervalError::kOffGrid)},
      {"1e-4", std::unexpected(TraceIntervalError::kOffGrid)},
      {"1e-99999", std::unexpected(TraceIntervalError::kOffGrid)},
      // Zero and negative.
      {"0", std::unexpected(TraceIntervalError::kNotPositive)},
      {"0.000", std::unexpected(TraceIntervalError::kNotPositive)},
      {"0e5", std::unexpected(TraceIntervalError::kNotPositive)},
      {"-0", std::unexpected(TraceIntervalError::kNotPositive)},
      {"-0.1", std::unexpected(TraceIntervalError::kNotPositive)},
      // Past the grid's end.
      {"2000.001", std::unexpected(TraceIntervalError::kTooLong)},
      {"3000", std::unexpected(TraceIntervalError::kTooLong)},
      {"1e99999", std::unexpected(TraceIntervalError::kTooLong)},
      // Not plain decimal text.
      {"", std::unexpected(TraceIntervalError::kNotANumber)},
      {".", std::unexpected(TraceIntervalError::kNotANumber)},
      {"-", std::unexpected(TraceIntervalError::kNotANumber)},
      {"+0.1", std::unexpected(TraceIntervalError::kNotANumber)},
      {"0.1s", std::unexpected(TraceIntervalError::kNotANumber)},
      {"0,1", std::unexpected(TraceIntervalError::kNotANumber)},
      {" 0.1", std::unexpected(TraceIntervalError::kNotANumber)},
      {"1e", std::unexpected(TraceIntervalError::kNotANumber)},
      {"1e+", std::unexpected(TraceIntervalError::kNotANumber)},
      {"0x10", std::unexpected(TraceIntervalError::kNotANumber)},
      {"nan", std::unexpected(TraceIntervalError::kNotANumber)},
      {"inf", std::unexpected(TraceIntervalError::kNotANumber)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseTraceInterval(c.text), c.expected) << '"' << c.text << '"';
  }
}

TEST(ParseTraceIntervalTest, EveryErrorHasAMessage) {
  for (const TraceIntervalError error :
       {TraceIntervalError::kNotANumber, TraceIntervalError::kNotPositive,
        TraceIntervalError::kOffGrid, TraceIntervalError::kTooLong}) {
    EXPECT_FALSE(DescribeTraceIntervalError(error).empty());
  }
}

}  // namespace
}  // namespace quorvel::values
