#include "io/decimal_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <optional>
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

// The decimals AppendRounded scales by in 64-bit integers: a float's 24-bit
// significand times 10^9 stays below 2^54, and shifted left by up to
// kMostIntegerShift bits below 2^64.
constexpr int kMostIntegerDecimals = 9;
constexpr int kMostIntegerShift = 10;

// 10^0 to 10^19, every power of ten a 64-bit integer holds.
constexpr auto kPowersOfTen = [] {
  std::array<std::uint64_t, 20> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& each : powers) {
    each = power;
    power *= 10;
  }
  return powers;
}();

// |value| * 10^decimals rounded to an integer, ties to even, worked out
// exactly from the float's significand and exponent; empty when it does
// not fit the 64-bit arithmetic.
std::optional<std::uint64_t> ScaledMagnitude(float value, int decimals) {
  if (decimals > kMostIntegerDecimals) return std::nullopt;
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const std::uint32_t biased = (bits >> 23) & 0xffu;
  const std::uint32_t fraction = bits & 0x7fffffu;
  // |value| = significand * 2^exponent (subnormals have biased 0).
  const std::uint64_t significand =
      biased == 0 ? fraction : (fraction | 0x800000u);
  const int exponent = (biased == 0 ? 1 : static_cast<int>(biased)) - 150;
  const std::uint64_t scaled = significand * kPowersOfTen[decimals];
  if (exponent >= 0) {
    if (exponent > kMostIntegerShift) return std::nullopt;
    return scaled << exponent;
  }
  const int shift = -exponent;
  // Below 2^54, so below half of 2^shift: rounds to 0.
  if (shift >= 64) return 0;
  const std::uint64_t quotient = scaled >> shift;
  const std::uint64_t remainder = scaled & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  const bool up = remainder > half || (remainder == half && (quotient & 1));
  return quotient + (up ? 1 : 0);
}

// The same for a double: its 53-bit significand times 10^9 stays below
// 2^83, shifted left by up to kMostIntegerShift bits below 2^128; the
// result is empty when it does not fit 64 bits.
std::optional<std::uint64_t> ScaledMagnitude(double value, int decimals) {
  if (decimals > kMostIntegerDecimals) return std::nullopt;
  // Most figures first, in double: below 2^40 the product, rounded once
  // (in any rounding mode), lies within 2^-12 of the exact one, so unless
  // it lies that near a half it rounds to the same integer.
  const double product =
      std::fabs(value) * static_cast<double>(kPowersOfTen[decimals]);
  if (product < 0x1p40) {
    // Signed: one instruction each way, where unsigned takes several.
    const auto whole = static_cast<std::int64_t>(product);
    const double fraction = product - static_cast<double>(whole);
    if (std::fabs(fraction - 0.5) > 0x1p-12) {
      return static_cast<std::uint64_t>(whole + (fraction > 0.5 ? 1 : 0));
    }
  }
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const std::uint64_t biased = (bits >> 52) & 0x7ffu;
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const std::uint64_t significand =
      biased == 0 ? fraction : (fraction | (std::uint64_t{1} << 52));
  const int exponent = (biased == 0 ? 1 : static_cast<int>(biased)) - 1075;
  using Wide = unsigned __int128;
  const Wide scaled = Wide{significand} * kPowersOfTen[decimals];
  Wide rounded = 0;
  if (exponent >= 0) {
    if (exponent > kMostIntegerShift) return std::nullopt;
    rounded = scaled << exponent;
  } else if (const int shift = -exponent; shift < 128) {
    const Wide quotient = scaled >> shift;
    const Wide remainder = scaled & ((Wide{1} << shift) - 1);
    const Wide half = Wide{1} << (shift - 1);
    const bool up = remainder > half || (remainder == half && (quotient & 1));
    rounded = quotient + (up ? 1 : 0);
  }
  if (rounded > UINT64_MAX) return std::nullopt;
  return static_cast<std::uint64_t>(rounded);
}

// "00" to "99", for writing two digits a division.
constexpr auto kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Writes the last two decimal digits of `value` (< 100) before `end`.
char* WritePair(char* end, std::uint64_t value) {
  end -= 2;
  std::memcpy(end, &kDigitPairs[2 * value], 2);
  return end;
}

// The length of WriteDecimalBackwards' text.
std::size_t DecimalLength(std::uint64_t digits, int decimals) {
  const int whole = std::max(1, DecimalDigitCount(digits) - decimals);
  return static_cast<std::size_t>(whole + (decimals > 0 ? decimals + 1 : 0));
}

// `scaled` / 10^decimals with all its decimals, a minus before a value
// that does not round to zero. Written straight into `out`, right to left,
// after its length is known: figures are written many to a row, and digits
// written to a buffer and copied from it at once would wait on the copy.
void AppendScaled(std::string& out, std::uint64_t scaled, int decimals,
                  bool negative) {
  const bool sign = negative && scaled != 0;
  const std::size_t length = (sign ? 1 : 0) + DecimalLength(scaled, decimals);
  const std::size_t size = out.size();
  out.resize_and_overwrite(size + length, [&](char* text, std::size_t) {
    char* const start =
        WriteDecimalBackwards(text + size + length, scaled, decimals);
    if (sign) start[-1] = '-';
    return size + length;
  });
}

// FixedText without a sign on a value that rounds to zero.
void AppendFixedUnsignedZero(std::string& out, double value, int decimals) {
  std::string text = FixedText(value, decimals);
  if (text.front() == '-' &&
      text.find_first_of("123456789") == std::string::npos) {
    text.erase(0, 1);
  }
  out += text;
}

}  // namespace

int DecimalDigitCount(std::uint64_t value) {
  // From the bit length, without a loop whose end the processor would
  // mispredict as the lengths vary: 1233 / 4096 is log10(2) closely enough
  // to give floor(log10(2^bits)) for every length up to 64, and a value
  // below that power has one digit fewer.
  // 0 has the one digit 1 has.
  const std::uint64_t counted = value | 1;
  const int decade = (std::bit_width(counted) * 1233) >> 12;
  return decade -
         (counted < kPowersOfTen[static_cast<std::size_t>(decade)] ? 1 : 0) + 1;
}

char* WriteDecimalBackwards(char* end, std::uint64_t digits, int decimals) {
  int left = decimals;
  for (; left >= 2; left -= 2, digits /= 100)
    end = WritePair(end, digits % 100);
  if (left == 1) {
    *--end = static_cast<char>('0' + digits % 10);
    digits /= 10;
  }
  if (decimals > 0) *--end = '.';
  for (; digits >= 100; digits /= 100) end = WritePair(end, digits % 100);
  if (digits >= 10) return WritePair(end, digits);
  *--end = static_cast<char>('0' + digits);
  return end;
}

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

bool IsShortestFloatText(std::string_view text) {
  std::size_t length = text.size();
  if (text.starts_with('-')) text.remove_prefix(1);
  const std::size_t point = std::min(text.find('.'), text.size());
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point < text.size() ? text.substr(point + 1) : std::string_view();
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  if (whole.empty() || !std::ranges::all_of(whole, isDigit) ||
      !std::ranges::all_of(fraction, isDigit)) {
    return false;
  }
  if (point < text.size() && (fraction.empty() || fraction.back() == '0')) {
    return false;
  }
  if (whole == "0" && fraction.empty()) return true;
  // The significant digits, and the decimal exponent of the first.
  int significant = 0;
  int exponent = 0;
  if (whole[0] != '0') {
    const std::size_t trailingZeros =
        fraction.empty() ? whole.size() - 1 - whole.find_last_not_of('0') : 0;
    significant =
        static_cast<int>(whole.size() - trailingZeros + fraction.size());
    exponent = static_cast<int>(whole.size()) - 1;
  } else {
    if (whole.size() > 1) return false;
    const std::size_t zeros = fraction.find_first_not_of('0');
    significant = static_cast<int>(fraction.size() - zeros);
    exponent = -static_cast<int>(zeros) - 1;
  }
  // Past 2^24 floats are whole numbers further apart than 1, and the
  // fixed form writes a whole float's own digits ("93083296" for
  // "93083300"): seven digits before the point stay below it.
  if (significant > 6 || whole.size() > 7) return false;
  // "1.5e+07": the digits, their point, "e", the sign and two digits.
  const std::size_t exponentForm =
      static_cast<std::size_t>(significant + (significant > 1 ? 1 : 0)) + 4 +
      (text.size() < length ? 1 : 0) + (std::abs(exponent) >= 100 ? 1 : 0);
  return length <= exponentForm;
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

void AppendRounded(std::string& out, float value, int decimals) {
  assert(decimals >= 1 && std::isfinite(value));
  if (const auto scaled = ScaledMagnitude(value, decimals)) {
    AppendScaled(out, *scaled, decimals, std::signbit(value));
  } else {
    AppendFixedUnsignedZero(out, value, decimals);
  }
}

void AppendRounded(std::string& out, double value, int decimals) {
  assert(decimals >= 1 && std::isfinite(value));
  if (const auto scaled = ScaledMagnitude(value, decimals)) {
    AppendScaled(out, *scaled, decimals, std::signbit(value));
  } else {
    AppendFixedUnsignedZero(out, value, decimals);
  }
}

std::string ScaledText(std::int64_t scaled, int decimals) {
  assert(decimals >= 1);
  // The magnitude in unsigned arithmetic, where even INT64_MIN's fits.
  const std::uint64_t magnitude = scaled < 0
                                      ? 0 - static_cast<std::uint64_t>(scaled)
                                      : static_cast<std::uint64_t>(scaled);
  std::string text;
  AppendScaled(text, magnitude, decimals, scaled < 0);
  return text;
}

}  // namespace quorvel
