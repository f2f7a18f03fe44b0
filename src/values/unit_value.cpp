#include "values/unit_value.h"

#include <gmpxx.h>
#include <mpfr.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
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

// Appends `digits` * 10^exponent (`digits` > 0) as std::to_chars writes a
// float's shortest text: fixed or scientific, whichever is shorter, fixed
// on a tie. Echoed inputs pass here once a cell, so the text is laid out
// first and written straight into `out`, right to left.
void AppendDecimal(std::string& out, std::uint64_t digits, long exponent,
                   bool negative) {
  while (digits % 10 == 0) {
    digits /= 10;
    ++exponent;
  }
  const long count = DecimalDigitCount(digits);
  const long decade = exponent + count - 1;
  const long decadeMagnitude = decade < 0 ? -decade : decade;
  const long fixedLength = exponent >= 0       ? count + exponent
                           : -exponent < count ? count + 1
                                               : 2 - exponent;
  const long scientificLength =
      (count > 1 ? count + 1 : 1) + 2 + (decadeMagnitude < 100 ? 2 : 3);
  const bool scientific = scientificLength < fixedLength;
  const auto length = static_cast<std::size_t>(
      (negative ? 1 : 0) + (scientific ? scientificLength : fixedLength));
  const std::size_t size = out.size();
  out.resize_and_overwrite(size + length, [&](char* text, std::size_t) {
    char* end = text + size + length;
    if (scientific) {
      *--end = static_cast<char>('0' + decadeMagnitude % 10);
      *--end = static_cast<char>('0' + decadeMagnitude / 10 % 10);
      if (decadeMagnitude >= 100) {
        *--end = static_cast<char>('0' + decadeMagnitude / 100);
      }
      *--end = decade < 0 ? '-' : '+';
      *--end = 'e';
      WriteDecimalBackwards(end, digits, static_cast<int>(count - 1));
    } else if (exponent >= 0) {
      std::fill(end - exponent, end, '0');
      WriteDecimalBackwards(end - exponent, digits, 0);
    } else {
      // With fewer digits than decimals, the zeros after the point and
      // the one before it.
      WriteDecimalBackwards(end, digits, static_cast<int>(-exponent));
    }
    if (negative) text[size] = '-';
    return size + length;
  });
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
constexpr long kMostExactPower = 22;

// `x` * 10^-exponent rounded once: a multiplication by an exact power of
// ten, or a division by one. Precondition: |exponent| <= kMostExactPower.
double ScaledByTen(double x, long exponent) {
  return exponent < 0 ? x * kExactPowersOfTen[-exponent]
                      : x / kExactPowersOfTen[exponent];
}

// ShortestTextIn in double, when double decides it. A text reads back as
// `value` when it lies between the midpoints that part `value` from its
// neighbouring floats, taken into the written unit; for each length, the
// candidates are the grid's two points around value * size, the nearer
// first, as on the exact path. Each grid is looked at scaled to integers
// (value * size * 10^-exponent), where its points are exact doubles. Every
// other quantity below is a double within a relative 2^-50 of the exact
// one, so whenever no decision lies within a relative 2^-48 of its edge,
// double decides as exact arithmetic would. Empty otherwise (the exact
// path decides), and for magnitudes near the ends of the normal floats or
// whose grids need powers of ten beyond 10^22, inexact in double.
class DoubleGrid {
 public:
  DoubleGrid(float magnitude, const Unit& unit) {
    const auto bits = std::bit_cast<std::uint32_t>(magnitude);
    const double exact = magnitude;
    const double size = unit.perProgramUnit;
    center_ = exact * size;
    low_ = (exact + std::bit_cast<float>(bits - 1)) / 2 * size;
    high_ = (exact + std::bit_cast<float>(bits + 1)) / 2 * size;
  }

  double center() const { return center_; }

  // Of the grid of the points digits * 10^exponent (center * 10^-exponent
  // below 2^53): the nearer of center's two neighbours that lies between
  // the midpoints, 0 when neither does; empty when double cannot tell.
  std::optional<std::uint64_t> PointAt(long exponent) const {
    if (exponent < -kMostExactPower || exponent > kMostExactPower) {
      return std::nullopt;
    }
    const double scaled = ScaledByTen(center_, exponent);
    // Exact: scaled lies below 2^53, so its whole part converts to a signed
    // integer and back unchanged (one instruction each way, where an
    // unsigned one takes several).
    const double whole = static_cast<double>(static_cast<std::int64_t>(scaled));
    const double fraction = scaled - whole;
    const double margin = scaled * 0x1p-48;
    if (std::fabs(fraction - 0.5) <= margin) return std::nullopt;
    // Which neighbour is nearer is as good as random from one value to the
    // next: chosen by arithmetic rather than by a branch the processor
    // would mispredict half the time.
    const bool up = fraction > 0.5;
    const double nearer = whole + (up ? 1.0 : 0.0);
    const double farther = whole + (up ? 0.0 : 1.0);
    // Value * size on the grid, or as near as double cannot tell (a short
    // input times an exact size often is): on either side of it the exact
    // path tries that point first, and it lies between the midpoints.
    const bool onTheGrid = (fraction <= margin) | (1 - fraction <= margin);
    const double low = ScaledByTen(low_, exponent);
    const double high = ScaledByTen(high_, exponent);
    for (const double candidate : {nearer, farther}) {
      if (candidate == 0) continue;
      if ((std::fabs(candidate - low) <= margin) |
          (std::fabs(candidate - high) <= margin)) {
        return std::nullopt;
      }
      if ((low < candidate) & (candidate < high)) {
        return static_cast<std::uint64_t>(static_cast<std::int64_t>(candidate));
      }
      if (onTheGrid) return std::nullopt;
    }
    return 0;
  }

 private:
  double center_ = 0.0, low_ = 0.0, high_ = 0.0;
};

// The longest grid tried in double: its digits stay below 2^53.
constexpr long kMostDoubleDigits = 15;
// The digits a float's value in another unit mostly needs: its own 24 bits
// take 8 or 9.
constexpr long kUsualDigits = 8;

// Powers of ten from 10^-kMostExactPower to 10^kMostExactPower, each the
// nearest double (the negative ones within a relative 2^-53).
constexpr auto kPowersOfTen = [] {
  std::array<double, 2 * kMostExactPower + 1> powers{};
  for (long k = 0; k <= kMostExactPower; ++k) {
    powers[kMostExactPower + k] = kExactPowersOfTen[k];
    powers[kMostExactPower - k] = 1 / kExactPowersOfTen[k];
  }
  return powers;
}();

// The power of ten of `magnitude`, 10^decade <= magnitude < 10^(decade+1),
// when double tells it: empty when a power of ten lies within a relative
// 2^-48 of it, or beyond the exact powers.
std::optional<long> SurelyDecadeOf(double magnitude) {
  // From the binary exponent e (2^(e-1) <= magnitude < 2^e): log10 of the
  // magnitude lies within log10(2) above (e - 1) * log10(2), whose floor
  // 78913 / 2^18 gives exactly over this range, so one step up may be due.
  const int binaryExponent =
      static_cast<int>((std::bit_cast<std::uint64_t>(magnitude) >> 52) &
                       0x7ff) -
      1022;
  const long decade = ((binaryExponent - 1) * 78913) >> 18;
  if (decade < -kMostExactPower || decade + 1 > kMostExactPower) {
    return std::nullopt;
  }
  const double margin = magnitude * 0x1p-48;
  const double start = kPowersOfTen[kMostExactPower + decade];
  const double next = kPowersOfTen[kMostExactPower + decade + 1];
  if (std::fabs(magnitude - start) <= margin ||
      std::fabs(magnitude - next) <= margin) {
    return std::nullopt;
  }
  return magnitude > next ? decade + 1 : decade;
}

// Appends ShortestTextIn's text when double decides it; returns whether it
// did (and appends nothing when not).
bool SurelyAppendShortestTextIn(std::string& out, float value,
                                const Unit& unit) {
  const float magnitude = std::fabs(value);
  if (!(magnitude >= 0x1p-125f && magnitude <= 0x1p126f)) return false;
  const DoubleGrid grid(magnitude, unit);
  const std::optional<long> decade = SurelyDecadeOf(grid.center());
  if (!decade) return false;
  // The grids nest (a shorter grid's points are all a longer one's), so
  // whether one has a point between the midpoints grows with its length:
  // start at the length most floats need in another unit and walk to the
  // shortest that has one. A grid of `count` digits has the exponent
  // decade - count + 1.
  long count = kUsualDigits;
  std::optional<std::uint64_t> point = grid.PointAt(*decade - count + 1);
  if (!point) return false;
  while (*point == 0 && count < kMostDoubleDigits) {
    ++count;
    point = grid.PointAt(*decade - count + 1);
    if (!point) return false;
  }
  if (*point == 0) return false;
  while (count > 1) {
    const std::optional<std::uint64_t> shorter =
        grid.PointAt(*decade - count + 2);
    if (!shorter) return false;
    if (*shorter == 0) break;
    point = shorter;
    --count;
  }
  AppendDecimal(out, *point, *decade - count + 1, std::signbit(value));
  return true;
}

constexpr std::string_view kOutsideFloats =
    "is outside the range of single precision";

// `text` as the nearest double, the plain decimal numbers alone. A text
// beyond the doubles is beyond the floats in every unit, whose sizes lie
// between 10^-3 and 10^3; it is refused before exact arithmetic would work
// on its exponent. A text the floats of its own unit do not reach may
// still give a float of the program's unit, and is read.
[[nodiscard]] std::expected<double, NumberError> ReadDouble(
    std::string_view text) {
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
        // A shortest text has the few digits that tell floats apart.
        assert(mpz_fits_ulong_p(digits.get_mpz_t()));
        std::string text;
        AppendDecimal(text, mpz_get_ui(digits.get_mpz_t()), exponent, negative);
        return text;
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

void AppendShortestTextIn(std::string& out, float value, const Unit& unit) {
  if (HasProgramSize(unit) || value == 0.0f) {
    AppendShortest(out, value);
  } else if (!SurelyAppendShortestTextIn(out, value, unit)) {
    out += unit_value_internal::ExactShortestTextIn(value, unit);
  }
}

std::string ShortestTextIn(float value, const Unit& unit) {
  std::string text;
  AppendShortestTextIn(text, value, unit);
  return text;
}

}  // namespace quorvel::values
