/*
 * Reads spec-sheet values given as text: a length in inches or millimetres, a weight in any mass
 * unit UnitFor knows, and a gear count. Each reader first splits off a trailing unit with
 * SplitUnit, then parses only the number part, and every error begins with the option name and the
 * quoted text through Named.
 */
#include "values/spec_sheet_text.h"

#include <charconv>
#include <cmath>

#include "model/spec_sheet.h"
#include "model/units.h"
#include "values/number_text.h"
#include "values/parameter_text.h"
#include "values/unit_text.h"
#include "values/unit_value.h"

namespace quorvel::values {
namespace {

// Folds only ASCII letters, so "MM" and "In" are accepted units too; any other byte must match
// exactly.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) {
      return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string Named(std::string_view name, std::string_view text) {
  return std::string(name) + " " + Quoted(text);
}

}  // namespace

std::expected<double, std::string> ReadInches(std::string_view text,
                                              std::string_view name) {
  const UnitSplit split = SplitUnit(text);
  bool inMillimetres = false;
  if (!split.unit.empty()) {
    inMillimetres = EqualIgnoringCase(split.unit, "mm");
    if (!inMillimetres && !EqualIgnoringCase(split.unit, "in")) {
      return std::unexpected(Named(name, text) + ": a length takes in or mm");
    }
  }
  double value = 0.0;
  const auto [end, error] = std::from_chars(
      split.number.data(), split.number.data() + split.number.size(), value);
  if (!IsPlainDecimal(split.number) || error != std::errc{} ||
      end != split.number.data() + split.number.size()) {
    return std::unexpected(Named(name, text) +
                           " is not a plain decimal number");
  }
  // Written negated so that a NaN fails as well; zero and infinities are refused too.
  if (!(value > 0.0) || !std::isfinite(value)) {
    return std::unexpected(Named(name, text) + " is not above 0");
  }
  // Millimetres are converted here in double: 1866.9 mm gives 1866.9 / 25.4 = 73.5 in.
  return inMillimetres ? value / kMillimetresPerInch : value;
}

std::expected<float, std::string> ReadPounds(std::string_view text,
                                             std::string_view name) {
  const UnitSplit split = SplitUnit(text);
  // Without a unit the number is in the mass parameter's own unit, pounds.
  const Unit* unit = &UnitOf(Quantity::kMass);
  if (!split.unit.empty()) {
    const auto written = UnitFor(split.unit, Quantity::kMass);
    if (!written)
      return std::unexpected(Named(name, text) + ": " + written.error());
    unit = written->unit;
  }
  // ReadFloatIn yields a float in pounds from the written unit: 1542.2140580 kg gives 3400.0f.
  const auto value = ReadFloatIn(split.number, *unit);
  if (!value) return std::unexpected(Named(name, text) + " " + value.error());
  // Negated for the same NaN reason; negative zero passes.
  if (!(*value >= 0.0f)) {
    return std::unexpected(Named(name, text) + " is below 0");
  }
  return *value;
}

std::expected<std::int32_t, std::string> ReadGears(std::string_view text,
                                                   std::string_view name,
                                                   std::int32_t most) {
  const auto gears = ReadInteger(text);
  if (!gears) return std::unexpected(Named(name, text) + " " + gears.error());
  // The range is inclusive at both ends: with most 13, 13 is accepted and 14 refused.
  if (*gears < 1 || *gears > most) {
    return std::unexpected(Named(name, text) + " is outside 1 to " +
                           std::to_string(most));
  }
  return *gears;
}

}  // namespace quorvel::values
