#include "values/unit_value.h"

#include <gmpxx.h>
#include <mpfr.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "io/decimal_text.h"

namespace quorvel::values {
namespace {

mpz_class PowerOfTen(unsigned long exponent) {
  mpz_class power;
  mpz_ui_pow_ui(power.get_mpz_t(), 10, exponent);
  return power;
}

// digits * 10^exponent, exactly.
mpq_class Scaled(const mpz_class& digits, long exponent) {
  const unsigned long magnitude =
      exponent < 0 ? 0UL - static_cast<unsigned long>(exponent)
                   : static_cast<unsigned long>(exponent);
  mpq_class value = exponent < 0 ? mpq_class(digits, PowerOfTen(magnitude))
                                 : mpq_class(digits * PowerOfTen(magnitude));
  value.canonicalize();
  return value;
}

// The exact value of a plain decimal text; empty when its exponent does not
// fit a long (a text no float range check would let through anyway).
// Precondition: ReadFloat accepts `text`.
std::optional<mpq_class> ExactValue(std::string_view text) {
  const DecimalParts parts = SplitDecimal(text);
  const mpz_class mantissa(parts.digits, 10);
  if (mantissa == 0) return mpq_class(0);
  long exponent = parts.pointShift;
  if (!parts.exponent.empty()) {
    std::string_view written = parts.exponent;
    if (written[0] == '+') written.remove_prefix(1);
    long more = 0;
    const auto [end, error] =
        std::from_chars(written.data(), written.data() + written.size(), more);
    if (error != std::errc{} || end != written.data() + written.size() ||
        __builtin_add_overflow(exponent, more, &exponent)) {
      return std::nullopt;
    }
  }
  mpq_class value = Scaled(mantissa, exponent);
  return parts.negative ? mpq_class(-value) : value;
}

// One program unit in `unit`, exactly.
mpq_class SizeOf(const Unit& unit) {
  mpq_class size = *ExactValue(unit.perProgramNumerator) /
                   *ExactValue(unit.perProgramDenominator);
  size.canonicalize();
  return size;
}

// `value` rounded once to the nearest float, ties to even, as a float
// arithmetic would round it: 24 bits down to 2^-126, fewer below, down to
// the smallest subnormal 2^-149. Empty beyond the largest float. A zero
// keeps the sign `negative` says.
std::optional<float> NearestFloat(const mpq_class& value, bool negative) {
  if (value == 0) return negative ? -0.0f : 0.0f;
  mpfr_t rounded;
  mpfr_init2(rounded, 24);
  mpfr_set_q(rounded, value.get_mpq_t(), MPFR_RNDN);
  // rounded = m * 2^exponent with 1/2 <= |m| < 1.
  const long exponent = mpfr_get_exp(rounded);
  std::optional<float> result;
  if (exponent > 128) {
    result = std::nullopt;
  } else if (exponent > -126) {
    result = mpfr_get_flt(rounded, MPFR_RNDN);
  } else if (const long bits = exponent + 149; bits >= 1) {
    // A subnormal keeps the bits from its leading one down to 2^-149.
    mpfr_set_prec(rounded, bits);
    mpfr_set_q(rounded, value.get_mpq_t(), MPFR_RNDN);
    result = mpfr_get_flt(rounded, MPFR_RNDN);
  } else {
    // Below 2^-149: the smallest subnormal when above half of it, else 0.
    const mpq_class half = Scaled(1, 0) / (mpz_class(1) << 150);
    const float magnitude = abs(value) > half ? std::ldexp(1.0f, -149) : 0.0f;
    result = value < 0 ? -magnitude : magnitude;
  }
  mpfr_clear(rounded);
  return result;
}

// `written` * 10^exponent (`written` digits, the first not 0) as
// std::to_chars writes a float's shortest text: fixed or scientific,
// whichever is shorter, fixed on a tie. Formed in one string, since echoed
// inputs pass here once a cell.
std::string FormatDecimal(std::string_view written, long exponent,
                          bool negative) {
  while (written.size() > 1 && written.back() == '0') {
    written.remove_suffix(1);
    ++exponent;
  }
  const long count = static_cast<long>(written.size());
  const long decade = exponent + count - 1;
  const long decadeMagnitude = decade < 0 ? -decade : decade;
  const long fixedLength = exponent >= 0       ? count + exponent
                           : -exponent < count ? count + 1
                                               : 2 - exponent;
  const long scientificLength =
      (count > 1 ? count + 1 : 1) + 2 + (decadeMagnitude < 100 ? 2 : 3);
  std::string text;
  text.reserve(static_cast<std::size_t>(
      (negative ? 1 : 0) + std::min(fixedLength, scientificLength)));
  if (negative) text += '-';
  if (scientificLength < fixedLength) {
    text += written[0];
    if (count > 1) {
      text += '.';
      text.append(written.substr(1));
    }
    text += decade < 0 ? "e-" : "e+";
    if (decadeMagnitude < 10) text += '0';
    text += std::to_string(decadeMagnitude);
  } else if (exponent >= 0) {
    text.append(written);
    text.append(static_cast<std::size_t>(exponent), '0');
  } else if (-exponent < count) {
    text.append(written.substr(0, static_cast<std::size_t>(count + exponent)));
    text += '.';
    text.append(written.substr(static_cast<std::size_t>(count + exponent)));
  } else {
    text += "0.";
    text.append(static_cast<std::size_t>(-exponent - count), '0');
    text.append(written);
  }
  return text;
}

// The power of ten of `magnitude` (> 0): 10^k <= magnitude < 10^(k+1).
long DecadeOf(const mpq_class& magnitude) {
  // In double, not with MPFR's logarithm: that one keeps a cache of log 2
  // in each thread, which a worker thread that ends leaks. The magnitude
  // of a float in any unit lies well within the doubles.
  long decade = std::lround(std::floor(std::log10(magnitude.get_d())));
  // The logarithm's rounding can land a power of ten in either decade.
  while (Scaled(1, decade) > magnitude) --decade;
  while (Scaled(1, decade + 1) <= magnitude) ++decade;
  return decade;
}

// Rounding `approximate`, known to lie within a relative 2^-50 of an exact
// value, to float gives the exact value's float, unless a midpoint between
// two floats lies that close to it; empty then, and for values near or
// beyond the ends of the normal floats.
std::optional<float> SurelyNearestFloat(double approximate) {
  const double magnitude = std::fabs(approximate);
  if (!(magnitude >= 0x1p-125 && magnitude <= 0x1p127)) return std::nullopt;
  const float nearest = static_cast<float>(approximate);
  // Midpoints of floats are exact in double.
  const double below =
      (static_cast<double>(nearest) +
       static_cast<double>(std::nextafter(nearest, -HUGE_VALF))) /
      2;
  const double above =
      (static_cast<double>(nearest) +
       static_cast<double>(std::nextafter(nearest, HUGE_VALF))) /
      2;
  const double margin = magnitude * 0x1p-50;
  if (approximate - below <= margin || above - approximate <= margin) {
    return std::nullopt;
  }
  return nearest;
}

// Powers of ten a double holds exactly.
constexpr double kExactPowersOfTen[] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// digits * 10^exponent (digits < 2^53) in double, rounded once; empty when
// the power of ten is not exact in double.
std::optional<double> DecimalInDouble(std::uint64_t digits, long exponent) {
  if (exponent < -22 || exponent > 22) return std::nullopt;
  const double power = kExactPowersOfTen[exponent < 0 ? -exponent : exponent];
  return exponent < 0 ? static_cast<double>(digits) / power
                      : static_cast<double>(digits) * power;
}

// ShortestTextIn in double, when double decides it. A text reads back as
// `value` when it lies between the midpoints that part `value` from its
// neighbouring floats, taken into the written unit; for each length, the
// candidates are the grid's two points around value * size, the nearer
// first, as on the exact path. Every quantity below is a double within a
// relative 2^-50 of the exact one, so whenever no decision lies within a
// relative 2^-48 of its edge, double decides as exact arithmetic would.
// Empty otherwise (the exact path decides), and for magnitudes near the
// ends of the normal floats or beyond 10^22, where powers of ten are
// inexact in double.
class DoubleGrid {
 public:
  DoubleGrid(float magnitude, const Unit& unit) {
    const auto bits = std::bit_cast<std::uint32_t>(magnitude);
    const double exact = magnitude;
    const double size = unit.perProgramUnit;
    center_ = exact * size;
    low_ = (exact + std::bit_cast<float>(bits - 1)) / 2 * size;
    high_ = (exact + std::bit_cast<float>(bits + 1)) / 2 * size;
    margin_ = center_ * 0x1p-48;
  }

  double center() const { return center_; }
  double margin() const { return margin_; }

  // Of the grid of `count` digits from `decade` (10^decade <= center <
  // 10^(decade+1)): the nearer of center's two neighbours that lies
  // between the midpoints, 0 when neither does; empty when double cannot
  // tell.
  std::optional<std::uint64_t> PointAt(long decade, long count) const {
    const long exponent = decade - count + 1;
    if (exponent < -22 || exponent > 22) return std::nullopt;
    // One rounding: a multiplication by an exact power of ten, or a
    // division by one.
    const double scaled = exponent < 0 ? center_ * kExactPowersOfTen[-exponent]
                                       : center_ / kExactPowersOfTen[exponent];
    const double floorOfScaled = std::floor(scaled);
    const double fraction = scaled - floorOfScaled;
    const double scaledMargin = scaled * 0x1p-48;
    if (std::fabs(fraction - 0.5) <= scaledMargin) return std::nullopt;
    const auto below = static_cast<std::uint64_t>(floorOfScaled);
    const std::uint64_t nearer = fraction < 0.5 ? below : below + 1;
    const std::uint64_t farther = fraction < 0.5 ? below + 1 : below;
    // Value * size on the grid, or as near as double cannot tell (a short
    // input times an exact size often is): on either side of it the exact
    // path tries that point first, and it lies between the midpoints.
    const bool onTheGrid =
        fraction <= scaledMargin || 1 - fraction <= scaledMargin;
    for (const std::uint64_t digits : {nearer, farther}) {
      if (digits == 0) continue;
      const double candidate = *DecimalInDouble(digits, exponent);
      if (std::fabs(candidate - low_) <= margin_ ||
          std::fabs(candidate - high_) <= margin_) {
        return std::nullopt;
      }
      if (low_ < candidate && candidate < high_) return digits;
      if (onTheGrid) return std::nullopt;
    }
    return 0;
  }

 private:
  double center_ = 0.0, low_ = 0.0, high_ = 0.0, margin_ = 0.0;
};

// The longest grid tried in double: its digits stay below 2^53.
constexpr long kMostDoubleDigits = 15;
// The digits a float's value in another unit mostly needs: its own 24 bits
// take 8 or 9.
constexpr long kUsualDigits = 8;

std::optional<std::string> SurelyShortestTextIn(float value, const Unit& unit) {
  const float magnitude = std::fabs(value);
  if (!(magnitude >= 0x1p-125f && magnitude <= 0x1p126f)) return std::nullopt;
  const DoubleGrid grid(magnitude, unit);
  // The decade from the binary exponent: log10 of the center lies within
  // log10(2) above (exponent - 1) * log10(2), so one step up may be due.
  int binaryExponent = 0;
  std::frexp(grid.center(), &binaryExponent);
  long decade =
      std::lround(std::floor((binaryExponent - 1) * 0.30102999566398120));
  if (const auto next = DecimalInDouble(1, decade + 1);
      next && *next <= grid.center()) {
    ++decade;
  }
  const auto decadeStart = DecimalInDouble(1, decade);
  const auto nextDecade = DecimalInDouble(1, decade + 1);
  if (!decadeStart || !nextDecade ||
      grid.center() - *decadeStart <= grid.margin() ||
      *nextDecade - grid.center() <= grid.margin()) {
    return std::nullopt;
  }
  // The grids nest (a shorter grid's points are all a longer one's), so
  // whether one has a point between the midpoints grows with its length:
  // start at the length most floats need in another unit and walk to the
  // shortest that has one.
  long count = kUsualDigits;
  std::optional<std::uint64_t> point = grid.PointAt(decade, count);
  if (!point) return std::nullopt;
  while (*point == 0 && count < kMostDoubleDigits) {
    point = grid.PointAt(decade, ++count);
    if (!point) return std::nullopt;
  }
  if (*point == 0) return std::nullopt;
  while (count > 1) {
    const std::optional<std::uint64_t> shorter =
        grid.PointAt(decade, count - 1);
    if (!shorter) return std::nullopt;
    if (*shorter == 0) break;
    point = shorter;
    --count;
  }
  char digits[24];
  const auto written = std::to_chars(digits, digits + sizeof digits, *point);
  return FormatDecimal(std::string_view(digits, written.ptr),
                       decade - count + 1, std::signbit(value));
}

constexpr std::string_view kOutsideFloats =
    "is outside the range of single precision";

// `text` as the nearest double, the plain decimal numbers alone. A text
// beyond the doubles is beyond the floats in every unit, whose sizes lie
// between 10^-3 and 10^3; it is refused before exact arithmetic would work
// on its exponent. A text the floats of its own unit do not reach may
// still give a float of the program's unit, and is read.
std::expected<double, NumberError> ReadDouble(std::string_view text) {
  if (!IsPlainDecimal(text)) {
    return std::unexpected("is not a plain decimal number");
  }
  if (text[0] == '+') text.remove_prefix(1);
  double value = 0.0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) {
    return std::unexpected(std::string(kOutsideFloats));
  }
  return value;
}

}  // namespace

namespace unit_value_internal {

std::expected<float, NumberError> ExactReadFloatIn(std::string_view text,
                                                   const Unit& unit) {
  if (HasProgramSize(unit)) return ReadFloat(text);
  if (const auto written = ReadDouble(text); !written) {
    return std::unexpected(written.error());
  }
  const std::optional<mpq_class> exact = ExactValue(text);
  std::optional<float> value;
  if (exact) value = NearestFloat(*exact / SizeOf(unit), text[0] == '-');
  if (!value) return std::unexpected(std::string(kOutsideFloats));
  return *value;
}

std::string ExactShortestTextIn(float value, const Unit& unit) {
  if (HasProgramSize(unit) || value == 0.0f) return ShortestText(value);
  const bool negative = std::signbit(value);
  mpq_class exact(static_cast<double>(value));
  exact *= SizeOf(unit);
  const mpq_class magnitude = abs(exact);
  const long decade = DecadeOf(magnitude);
  // A float is told apart from its neighbours by 9 significant digits in
  // its own unit; a unit's size that is no power of two can need one more.
  for (long count = 1;; ++count) {
    const long exponent = decade - count + 1;
    const mpq_class scaled = magnitude / Scaled(1, exponent);
    mpz_class below;
    mpz_fdiv_q(below.get_mpz_t(), scaled.get_num_mpz_t(),
               scaled.get_den_mpz_t());
    // The nearest texts of `count` digits on either side: when a text that
    // short reads back as `value`, one of these does.
    // The nearer first; of two as near, the even one, as rounding ties.
    std::pair<mpz_class, mpz_class> candidates(below, below + 1);
    const int side = cmp(2 * (scaled - below), 1);
    if (side > 0 || (side == 0 && mpz_odd_p(below.get_mpz_t()))) {
      std::swap(candidates.first, candidates.second);
    }
    for (const mpz_class& digits : {candidates.first, candidates.second}) {
      if (digits == 0) continue;
      mpq_class candidate = Scaled(digits, exponent) / SizeOf(unit);
      if (negative) candidate = -candidate;
      const std::optional<float> back = NearestFloat(candidate, negative);
      if (back && std::bit_cast<std::uint32_t>(*back) ==
                      std::bit_cast<std::uint32_t>(value)) {
        return FormatDecimal(digits.get_str(), exponent, negative);
      }
    }
  }
}

}  // namespace unit_value_internal

std::expected<float, NumberError> ReadFloatIn(std::string_view text,
                                              const Unit& unit) {
  if (HasProgramSize(unit)) return ReadFloat(text);
  // Most texts are decided in double: read correctly rounded, divided by
  // the unit's size, rounded to float, when no midpoint of two floats lies
  // within the double's error of it.
  const auto written = ReadDouble(text);
  if (!written) return std::unexpected(written.error());
  if (const auto value = SurelyNearestFloat(*written / unit.perProgramUnit)) {
    return *value;
  }
  return unit_value_internal::ExactReadFloatIn(text, unit);
}

std::string ShortestTextIn(float value, const Unit& unit) {
  if (HasProgramSize(unit) || value == 0.0f) return ShortestText(value);
  if (auto text = SurelyShortestTextIn(value, unit)) return *std::move(text);
  return unit_value_internal::ExactShortestTextIn(value, unit);
}

}  // namespace quorvel::values
