/*
 * Turns typed seconds into a count of 1 ms steps without floating point. The text is split into
 * sign, whole digits, fraction digits and exponent. The digits are then joined into a significand
 * with a power-of-ten scale, and the scale is moved to milliseconds. Zero, negative, off-grid and
 * too-long values are refused with fixed messages, which the caller places on the line that names
 * the option.
 */
#include "values/trace_interval.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "model/motion_law.h"

namespace quorvel::values {
namespace {

constexpr int kMillisecondsExponent = 3;
// Exponents beyond this are all the same: far too long or far off grid.
constexpr int kExponentLimit = 1000;

constexpr const char* kNotANumber = "is not a number of seconds";
constexpr const char* kNotPositive = "must be more than 0 s";
constexpr const char* kOffGrid = "must be a multiple of the run's 0.001 s step";
constexpr const char* kTooLong = "must be at most 2000 s";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The digits of `text` from its start, consumed.
std::string_view TakeDigits(std::string_view& text) {
  const std::size_t end =
      std::ranges::find_if_not(text, IsDigit) - text.begin();
  const std::string_view digits = text.substr(0, end);
  text.remove_prefix(end);
  return digits;
}

}  // namespace

std::expected<std::int32_t, std::string> ParseTraceInterval(
    std::string_view seconds) {
  std::string_view rest = seconds;
  // A leading '-' is taken only so that the value is refused as not positive; a leading '+' is not
  // taken at all.
  const bool negative = rest.starts_with('-');
  if (negative) rest.remove_prefix(1);
  const std::string_view whole = TakeDigits(rest);
  std::string_view fraction;
  if (rest.starts_with('.')) {
    rest.remove_prefix(1);
    fraction = TakeDigits(rest);
  }
  if (whole.empty() && fraction.empty()) {
    return std::unexpected(kNotANumber);
  }
  int exponent = 0;
  if (rest.starts_with('e') || rest.starts_with('E')) {
    rest.remove_prefix(1);
    const bool down = rest.starts_with('-');
    if (down || rest.starts_with('+')) rest.remove_prefix(1);
    const std::string_view digits = TakeDigits(rest);
    if (digits.empty()) return std::unexpected(kNotANumber);
    for (const char digit : digits) {
      // Clamping keeps the exponent from overflowing int: 1e99999 becomes 1e1000, which is still
      // too long, and 1e-99999 is still off grid.
      exponent = std::min(exponent * 10 + (digit - '0'), kExponentLimit);
    }
    if (down) exponent = -exponent;
  }
  if (!rest.empty()) return std::unexpected(kNotANumber);

  // value = significand * 10^scale, the significand without leading or
  // trailing zeros.
  std::string significand = std::string(whole) + std::string(fraction);
  int scale = exponent - static_cast<int>(fraction.size());
  // When every digit is zero, find_first_not_of gives npos, so everything is erased and the value
  // is zero.
  significand.erase(0, significand.find_first_not_of('0'));
  if (significand.empty() || negative) {
    return std::unexpected(kNotPositive);
  }
  // For 0.0010 the joined text 00010 at scale -4 becomes 1 at scale -3, so millisecondScale is 0
  // and the result is 1 step.
  while (significand.back() == '0') {
    significand.pop_back();
    ++scale;
  }
  const int millisecondScale = scale + kMillisecondsExponent;
  // 0.0005 gives significand 5 at scale -4, one place below a millisecond.
  if (millisecondScale < 0) {
    return std::unexpected(kOffGrid);
  }
  // kMaxGridStep has 7 digits: anything longer is too long, and what is
  // left fits a 64-bit integer.
  if (significand.size() + static_cast<std::size_t>(millisecondScale) > 7) {
    return std::unexpected(kTooLong);
  }
  std::int64_t steps = 0;
  for (const char digit : significand) steps = steps * 10 + (digit - '0');
  for (int i = 0; i < millisecondScale; ++i) steps *= 10;
  if (steps > kMaxGridStep) return std::unexpected(kTooLong);
  return static_cast<std::int32_t>(steps);
}

}  // namespace quorvel::values
