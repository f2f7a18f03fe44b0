#include "values/sweep_axis.h"

#include <algorithm>
#include <array>
#include <vector>

#include "values/number_text.h"
#include "values/parameter_text.h"
#include "values/unit_text.h"
#include "values/unit_value.h"

namespace quorvel::values {
namespace {

// Significant digits a range's texts may carry, so that sums and products
// fit in 128 bits.
constexpr int kMaxDigits = 18;

// A plain decimal text as an exact integer times a power of ten.
struct Decimal {
  __int128 mantissa = 0;
  int exponent = 0;
};

// Precondition: ReadFloat accepted `text`.
std::optional<Decimal> ToDecimal(std::string_view text) {
  const DecimalParts parts = SplitDecimal(text);
  Decimal decimal;
  int digits = 0;
  for (const char digit : parts.digits) {
    if (decimal.mantissa != 0 || digit != '0') ++digits;
    if (digits > kMaxDigits) return std::nullopt;
    decimal.mantissa = decimal.mantissa * 10 + (digit - '0');
  }
  decimal.exponent = static_cast<int>(parts.pointShift);
  if (!parts.exponent.empty()) {
    const auto exponent = ReadInteger(parts.exponent);
    if (!exponent || *exponent > 40 || *exponent < -60) return std::nullopt;
    decimal.exponent += *exponent;
  }
  if (parts.negative) decimal.mantissa = -decimal.mantissa;
  return decimal;
}

// `decimal` with its exponent lowered to `exponent`; empty when too large.
std::optional<__int128> Rescaled(const Decimal& decimal, int exponent) {
  __int128 mantissa = decimal.mantissa;
  for (int e = decimal.exponent; e > exponent; --e) {
    if (mantissa > __int128{1} << 120 || mantissa < -(__int128{1} << 120)) {
      return std::nullopt;
    }
    mantissa *= 10;
  }
  return mantissa;
}

std::string DecimalText(__int128 mantissa, int exponent) {
  std::string text;
  const bool negative = mantissa < 0;
  if (negative) mantissa = -mantissa;
  do {
    text.push_back(static_cast<char>('0' + static_cast<int>(mantissa % 10)));
    mantissa /= 10;
  } while (mantissa != 0);
  if (negative) text.push_back('-');
  std::reverse(text.begin(), text.end());
  if (exponent != 0) {
    text.push_back('e');
    text += std::to_string(exponent);
  }
  return text;
}

// A list's or range's text without the unit written at its end, which
// applies to every item of it.
struct AxisText {
  std::string_view numbers;
  WrittenUnit unit;  // none written: the program's unit
};

[[nodiscard]] std::expected<AxisText, std::string> SplitAxisUnit(
    const Parameter& parameter, std::string_view text) {
  // find_last_of's npos + 1 is 0: a single value is its own last item.
  const std::size_t lastItem = text.find_last_of(",:") + 1;
  const UnitSplit split = SplitUnit(text.substr(lastItem));
  if (split.unit.empty()) return AxisText{text, {}};
  auto unit = UnitFor(split.unit, parameter.quantity);
  if (!unit) {
    return std::unexpected(ParameterName(parameter, Naming::kOption) + " " +
                           Quoted(text) + ": " + unit.error());
  }
  return AxisText{text.substr(0, lastItem + split.number.size()), *unit};
}

// One item of a list or range, a number in the axis's unit. A unit of its
// own is refused: "1000kg,2000" could mean 2000 lb or 2000 kg.
[[nodiscard]] std::expected<ParameterValue, std::string> ReadItem(
    const Parameter& parameter, std::string_view item, const WrittenUnit& unit,
    std::string_view text) {
  const std::string name = ParameterName(parameter, Naming::kOption);
  if (item.empty()) return std::unexpected(name + " is empty");
  if (!SplitUnit(item).unit.empty()) {
    return std::unexpected(
        name + " " + Quoted(text) +
        ": write the unit once, at the end of the list or range "
        "(1000,2000kg or 1000:2000:100kg)");
  }
  return ReadNumberIn(parameter, item, unit, Naming::kOption);
}

// The values of a list a,b,c (or of a single value), each within range.
[[nodiscard]] std::expected<std::vector<ParameterValue>, std::string> ReadList(
    const Parameter& parameter, const AxisText& axis, std::string_view text) {
  std::vector<ParameterValue> values;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = axis.numbers.find(',', start);
    auto value = ReadItem(parameter, axis.numbers.substr(start, comma - start),
                          axis.unit, text);
    if (!value) return std::unexpected(value.error());
    if (std::string problem =
            RangeProblem(parameter, *value, Naming::kOption, axis.unit);
        !problem.empty()) {
      return std::unexpected(problem);
    }
    values.push_back(*value);
    if (comma == std::string_view::npos) return values;
    start = comma + 1;
  }
}

// The grid of a range: value i is (start + i * step) * 10^exponent, exactly.
struct Grid {
  __int128 start = 0;
  __int128 step = 0;
  int exponent = 0;
  std::int64_t count = 0;
};

// The three parts of start:stop:step, each a value of the parameter (range
// aside: only the values on the grid need to lie within it), as exact
// decimals.
[[nodiscard]] std::expected<std::array<Decimal, 3>, std::string> ReadRangeParts(
    const Parameter& parameter, const AxisText& axis, std::string_view whole) {
  const std::string_view text = axis.numbers;
  const std::string name = ParameterName(parameter, Naming::kOption);
  const std::size_t firstColon = text.find(':');
  const std::size_t secondColon = text.find(':', firstColon + 1);
  if (secondColon == std::string_view::npos ||
      text.find(':', secondColon + 1) != std::string_view::npos) {
    return std::unexpected(name + " " + Quoted(whole) +
                           " is not a range start:stop:step");
  }
  const std::string_view parts[3] = {
      text.substr(0, firstColon),
      text.substr(firstColon + 1, secondColon - firstColon - 1),
      text.substr(secondColon + 1)};
  std::array<Decimal, 3> decimals;
  for (int i = 0; i < 3; ++i) {
    auto number = ReadItem(parameter, parts[i], axis.unit, whole);
    if (!number) return std::unexpected(number.error());
    const std::optional<Decimal> decimal = ToDecimal(parts[i]);
    if (!decimal) {
      return std::unexpected(name + " " + Quoted(parts[i]) +
                             " has too many digits for a range");
    }
    decimals[i] = *decimal;
  }
  return decimals;
}

// The grid of start:stop:step, the stop included when the grid lands on it.
[[nodiscard]] std::expected<Grid, std::string> ReadGrid(
    const Parameter& parameter, const AxisText& axis, std::string_view text) {
  const auto decimals = ReadRangeParts(parameter, axis, text);
  if (!decimals) return std::unexpected(decimals.error());
  const auto& [startDecimal, stopDecimal, stepDecimal] = *decimals;
  const std::string problem =
      ParameterName(parameter, Naming::kOption) + " " + Quoted(text);
  const int exponent = std::min(
      {startDecimal.exponent, stopDecimal.exponent, stepDecimal.exponent});
  const auto start = Rescaled(startDecimal, exponent);
  const auto stop = Rescaled(stopDecimal, exponent);
  const auto step = Rescaled(stepDecimal, exponent);
  if (!start || !stop || !step) {
    return std::unexpected(problem + " has too many digits for a range");
  }
  if (*step <= 0) {
    return std::unexpected(problem + ": the step must be above 0");
  }
  if (*stop < *start) {
    return std::unexpected(problem + ": the stop lies below the start");
  }
  const __int128 count = (*stop - *start) / *step + 1;
  if (count > INT64_MAX / 2) {
    return std::unexpected(problem + " has too many values");
  }
  return Grid{*start, *step, exponent, static_cast<std::int64_t>(count)};
}

}  // namespace

ParameterValue SweepAxis::At(std::int64_t index) const {
  if (!values_.empty()) return values_[static_cast<std::size_t>(index)];
  const std::string text = DecimalText(start_ + step_ * index, exponent_);
  if (ParameterOf(id_).isInteger()) return *ReadInteger(text);
  return *ReadFloatIn(text, *unit_);
}

// A range's values ascend: rounding keeps the order of the exact values.
ParameterValue SweepAxis::Lowest() const {
  if (!values_.empty()) return std::ranges::min(values_);
  return At(0);
}

ParameterValue SweepAxis::Highest() const {
  if (!values_.empty()) return std::ranges::max(values_);
  return At(count_ - 1);
}

std::expected<SweepAxis, std::string> ReadSweepAxis(const Parameter& parameter,
                                                    std::string_view text) {
  const auto axisText = SplitAxisUnit(parameter, text);
  if (!axisText) return std::unexpected(axisText.error());
  SweepAxis axis;
  axis.id_ = parameter.id;
  axis.unit_ = axisText->unit.unit != nullptr ? axisText->unit.unit
                                              : &UnitOf(parameter.quantity);
  if (text.find(':') == std::string_view::npos) {
    auto values = ReadList(parameter, *axisText, text);
    if (!values) return std::unexpected(values.error());
    axis.values_ = std::move(*values);
    axis.count_ = static_cast<std::int64_t>(axis.values_.size());
    return axis;
  }
  const auto grid = ReadGrid(parameter, *axisText, text);
  if (!grid) return std::unexpected(grid.error());
  axis.start_ = grid->start;
  axis.step_ = grid->step;
  axis.exponent_ = grid->exponent;
  axis.count_ = grid->count;
  // Rounding keeps the order, so the ends bound every value.
  for (const std::int64_t index : {std::int64_t{0}, axis.count_ - 1}) {
    const ParameterValue value = axis.At(index);
    if (std::string problem =
            RangeProblem(parameter, value, Naming::kOption, axisText->unit);
        !problem.empty()) {
      return std::unexpected(problem);
    }
  }
  return axis;
}

}  // namespace quorvel::values
