// The step interval of a run's trace, read from the seconds a user types:
// exactly, from the decimal text, so that "0.1" is 100 steps of the 1 ms
// grid and "0.0005" is refused rather than rounded.

#ifndef QUORVEL_VALUES_TRACE_INTERVAL_H_
#define QUORVEL_VALUES_TRACE_INTERVAL_H_

#include <cstdint>
#include <expected>
#include <string_view>

namespace quorvel::values {

enum class TraceIntervalError {
  kNotANumber,   // not plain decimal text with an optional exponent
  kNotPositive,  // zero or negative
  kOffGrid,      // not a whole number of milliseconds
  kTooLong,      // more steps than the grid holds (kMaxGridStep)
};

// The number of 1 ms steps in `seconds`: decimal digits with an optional
// point and an optional exponent ("0.1", "2", ".05", "5e-3"), an optional
// leading "-" (refused as not positive), nothing else.
[[nodiscard]] std::expected<std::int32_t, TraceIntervalError>
ParseTraceInterval(std::string_view seconds);

// A message for the error, for the line that names the option.
std::string_view DescribeTraceIntervalError(TraceIntervalError error);

}  // namespace quorvel::values

#endif  // QUORVEL_VALUES_TRACE_INTERVAL_H_
