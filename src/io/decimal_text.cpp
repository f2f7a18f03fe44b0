#include "io/decimal_text.h"

#include <cassert>
#include <charconv>
#include <cstddef>
#include <limits>
#include <system_error>

namespace quorvel {
namespace {

// Longer than any shortest float ("-1.17549435e-38") or int32_t.
constexpr std::size_t kShortestRoom = 32;

// A sign, the 309 integer digits of the largest double and the point.
constexpr std::size_t kFixedRoomBeforeDecimals =
    1 + (std::numeric_limits<double>::max_exponent10 + 1) + 1;

template <typename Number>
void AppendWithToChars(std::string& out, Number value) {
  char text[kShortestRoom];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  assert(error == std::errc{});
  out.append(text, end);
}

}  // namespace

void AppendShortest(std::string& out, float value) {
  AppendWithToChars(out, value);
}

void AppendShortest(std::string& out, std::int32_t value) {
  AppendWithToChars(out, value);
}

std::string ShortestText(float value) {
  std::string text;
  AppendShortest(text, value);
  return text;
}

std::string ShortestText(std::int32_t value) {
  std::string text;
  AppendShortest(text, value);
  return text;
}

std::string FixedText(double value, int decimals) {
  assert(decimals >= 0);
  std::string text(
      kFixedRoomBeforeDecimals + static_cast<std::size_t>(decimals), '\0');
  const auto [end, error] =
      std::to_chars(text.data(), text.data() + text.size(), value,
                    std::chars_format::fixed, decimals);
  assert(error == std::errc{});
  text.resize(static_cast<std::size_t>(end - text.data()));
  return text;
}

std::string ScaledText(std::int64_t scaled, int decimals) {
  assert(decimals >= 1);
  // The magnitude in unsigned arithmetic, where even INT64_MIN's fits.
  const std::uint64_t magnitude = scaled < 0
                                      ? 0 - static_cast<std::uint64_t>(scaled)
                                      : static_cast<std::uint64_t>(scaled);
  std::string digits;
  AppendWithToChars(digits, magnitude);
  // At least one digit before the point.
  const auto fractionDigits = static_cast<std::size_t>(decimals);
  if (digits.size() <= fractionDigits) {
    digits.insert(0, fractionDigits + 1 - digits.size(), '0');
  }
  digits.insert(digits.size() - fractionDigits, 1, '.');
  return scaled < 0 ? '-' + digits : digits;
}

}  // namespace quorvel
