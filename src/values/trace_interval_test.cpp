/*
 * Checks ParseTraceInterval against a table of texts, each with its step count or its error
 * message. The messages are repeated here as strings, so any change in their wording fails the
 * test.
 */
#include "values/trace_interval.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <expected>
#include <string>

namespace quorvel::values {
namespace {

using Result = std::expected<std::int32_t, std::string>;

const std::string kNotANumber = "is not a number of seconds";
const std::string kNotPositive = "must be more than 0 s";
const std::string kOffGrid = "must be a multiple of the run's 0.001 s step";
const std::string kTooLong = "must be at most 2000 s";

TEST(ParseTraceIntervalTest, ReadsWholeMillisecondsExactly) {
  const struct {
    const char* text;
    // Among the accepted cases, 0.00002e2 is 2 at scale -3, giving 2 steps, and 5. reads with an
    // empty fraction as 5000.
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
      {"0.0005", std::unexpected(kOffGrid)},
      {"0.1001", std::unexpected(kOffGrid)},
      {"1e-4", std::unexpected(kOffGrid)},
      {"1e-99999", std::unexpected(kOffGrid)},
      // Zero and negative.
      {"0", std::unexpected(kNotPositive)},
      {"0.000", std::unexpected(kNotPositive)},
      {"0e5", std::unexpected(kNotPositive)},
      {"-0", std::unexpected(kNotPositive)},
      {"-0.1", std::unexpected(kNotPositive)},
      // Past the grid's end.
      {"2000.001", std::unexpected(kTooLong)},
      {"3000", std::unexpected(kTooLong)},
      {"1e99999", std::unexpected(kTooLong)},
      // Not plain decimal text.
      {"", std::unexpected(kNotANumber)},
      {".", std::unexpected(kNotANumber)},
      {"-", std::unexpected(kNotANumber)},
      {"+0.1", std::unexpected(kNotANumber)},
      {"0.1s", std::unexpected(kNotANumber)},
      {"0,1", std::unexpected(kNotANumber)},
      {" 0.1", std::unexpected(kNotANumber)},
      {"1e", std::unexpected(kNotANumber)},
      {"1e+", std::unexpected(kNotANumber)},
      {"0x10", std::unexpected(kNotANumber)},
      {"nan", std::unexpected(kNotANumber)},
      {"inf", std::unexpected(kNotANumber)},
  };
  // Comparing std::expected results fails when a value is compared with an error, as well as on a
  // wrong number or message. The text is quoted in the output so that empty and space-led texts
  // show.
  for (const auto& c : cases) {
    EXPECT_EQ(ParseTraceInterval(c.text), c.expected) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace quorvel::values
