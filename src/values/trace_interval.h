// The step interval of a run's trace, read from the seconds a user types:
// exactly, from the decimal text, so that "0.1" is 100 steps of the 1 ms
// grid and "0.0005" is refused rather than rounded.

#ifndef QUORVEL_VALUES_TRACE_INTERVAL_H_
#define QUORVEL_VALUES_TRACE_INTERVAL_H_

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace quorvel::values {

// The number of 1 ms steps in `seconds`: decimal digits with an optional
// point and an optional exponent ("0.1", "2", ".05", "5e-3"), an optional
// leading "-" (refused as not positive), nothing else. Errors are what is
// wrong with the text, for the line that names the option and the text:
// "is not a number of seconds", "must be more than 0 s", "must be a
// multiple of the run's 0.001 s step" (not whole milliseconds), "must be
// at most 2000 s" (more steps than the grid holds, kMaxGridStep).
[[nodiscard]] std::expected<std::int32_t, std::string> ParseTraceInterval(
    std::string_view seconds);

}  // namespace quorvel::values

#endif  // QUORVEL_VALUES_TRACE_INTERVAL_H_
