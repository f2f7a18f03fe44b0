/*
 * Reads a vehicle parameter's value from text and builds the messages that turn a value or a
 * vehicle down. ReadParameterValue splits any unit off the text and resolves it for the
 * parameter's quantity. ReadNamedNumber then reads the number as an integer, or as a float in that
 * unit. ReadNumberIn starts at the second step with the unit already known. RangeProblem and
 * VehicleProblem check values against the physical limits and Validate, and every message names
 * the parameter through ParameterName and shows the user's text through Quoted.
 */
#include "values/parameter_text.h"

#include <algorithm>
#include <charconv>
#include <variant>

#include "io/decimal_text.h"
#include "io/printable_text.h"
#include "values/number_text.h"
#include "values/unit_value.h"

namespace quorvel::values {

std::string Quoted(std::string_view text) {
  std::string quoted(1, '\'');
  quoted += PrintableText(text, kLongestQuotedText);
  quoted += '\'';
  return quoted;
}

std::string ParameterName(const Parameter& parameter, Naming naming,
                          const WrittenUnit& column) {
  if (naming == Naming::kOption)
    return "--" + std::string(OptionName(parameter.id));
  // With no unit for the column, the parameter's own column name stands, such as weight_lb; with
  // one, ColumnInUnit renames it for that unit, as in weight_kg.
  if (column.unit == nullptr) return std::string(parameter.column);
  return ColumnInUnit(parameter.column, *column.unit);
}

namespace {

// ReadNumberIn with the parameter named by `naming` and the unit of
// `column` (ParameterName), a name formed only for a message: batch reads
// every cell here.
[[nodiscard]] std::expected<ParameterValue, std::string> ReadNamedNumber(
    const Parameter& parameter, std::string_view number,
    const WrittenUnit& unit, Naming naming, const WrittenUnit& column) {
  std::expected<ParameterValue, NumberError> value;
  // An integer parameter goes to ReadInteger alone, so `unit` plays no part in reading it.
  if (parameter.isInteger()) {
    value = ReadInteger(number);
  } else {
    // A real is read in the written unit, or in its quantity's program unit (UnitOf) when none was
    // written.
    value = ReadFloatIn(
        number, unit.unit != nullptr ? *unit.unit : UnitOf(parameter.quantity));
  }
  if (!value) {
    return std::unexpected(ParameterName(parameter, naming, column) + " " +
                           Quoted(number) + " " + value.error());
  }
  return *value;
}

}  // namespace

std::expected<ParameterValue, std::string> ReadNumberIn(
    const Parameter& parameter, std::string_view number,
    const WrittenUnit& unit, Naming naming) {
  // The column is empty, so a column-named parameter appears under its own column name.
  return ReadNamedNumber(parameter, number, unit, naming, {});
}

std::expected<ParameterReading, std::string> ReadParameterValue(
    const Parameter& parameter, std::string_view text, Naming naming,
    const WrittenUnit& column) {
  // Batch reads every cell here: the name is formed only for a message.
  if (text.empty()) {
    return std::unexpected(ParameterName(parameter, naming, column) +
                           " is empty");
  }
  const UnitSplit split = SplitUnit(text);
  // The column's unit holds unless the text writes its own, so a "300lb" cell in a weight_kg
  // column is read in lb.
  WrittenUnit unit = column;
  if (!split.unit.empty()) {
    auto written = UnitFor(split.unit, parameter.quantity);
    if (!written) {
      return std::unexpected(ParameterName(parameter, naming, column) + " " +
                             Quoted(text) + ": " + written.error());
    }
    unit = *written;
  }
  auto value = ReadNamedNumber(parameter, split.number, unit, naming, column);
  if (!value) return std::unexpected(value.error());
  // The unit is returned with the value so that RangeProblem can show the value and its limits in
  // it.
  return ParameterReading{*value, unit};
}

std::string ValueText(const ParameterValue& value) {
  // The lambda is generic, so std::visit calls the ShortestText overload for whichever type the
  // value holds, an int32 count or a float.
  return std::visit([](auto number) { return ShortestText(number); }, value);
}

namespace {

// A limit as plain decimal text, never with an exponent: "0.0005", not the
// shorter "5e-04", since people read the limits and rarely type them.
std::string LimitText(const ParameterValue& limit) {
  if (const auto* count = std::get_if<std::int32_t>(&limit)) {
    return ShortestText(*count);
  }
  char text[64];
  // Fixed notation with no precision gives the shortest fixed digits that read back as the float,
  // never an exponent.
  const auto written =
      std::to_chars(text, text + sizeof text, std::get<float>(limit),
                    std::chars_format::fixed);
  return std::string(text, written.ptr);
}

}  // namespace

std::string RangeText(const Parameter& parameter, RangeSet set) {
  return LimitText(Lowest(parameter, set)) + " to " +
         LimitText(Highest(parameter, set));
}

std::string RangeProblem(const Parameter& parameter,
                         const ParameterValue& value, Naming naming,
                         const WrittenUnit& written,
                         const WrittenUnit& column) {
  // An empty string means accepted; callers test for emptiness.
  if (InRange(parameter, value, RangeSet::kPhysical)) return {};
  const std::string name = ParameterName(parameter, naming, column);
  if (written.unit == nullptr) {
    return name + " " + ValueText(value) + " is outside the accepted range " +
           RangeText(parameter);
  }
  // Only reached when a unit was written; the limits are converted to it like the value.
  const auto inUnit = [&](const ParameterValue& number) {
    return ShortestTextIn(std::get<float>(number), *written.unit);
  };
  const std::string spelling(written.spelling);
  // The value is glued to its spelling and the limits are followed by a space and the spelling:
  // "50kg … 90.71847 to 9071.847 kg".
  return name + " " + inUnit(value) + spelling +
         " is outside the accepted range " + inUnit(parameter.physicalLowest) +
         " to " + inUnit(parameter.physicalHighest) + " " + spelling;
}

std::string VehicleProblem(const VehicleSpec& vehicle, Naming naming,
                           std::span<const ParameterId> defaulted) {
  const std::optional<Violation> violation =
      Validate(vehicle, RangeSet::kPhysical);
  if (!violation) return {};
  const Parameter& parameter = ParameterOf(violation->parameter);
  // An out-of-range violation reuses RangeProblem in program units. Any other kind is the shift
  // pair rule handled below.
  if (violation->kind == Violation::Kind::kOutOfRange) {
    return RangeProblem(parameter, GetParameter(vehicle, parameter.id), naming);
  }
  const auto shown = [&](ParameterId id, int value) {
    return std::to_string(value) +
           (std::ranges::find(defaulted, id) != defaulted.end()
                ? " (the default)"
                : "");
  };
  const std::string available =
      ParameterName(ParameterOf(ParameterId::kAvailableShifts), naming);
  // Compares the quarter-mile shifts with the available shifts and gives the accepted range as 0
  // to the available-shifts name.
  return ParameterName(parameter, naming) + " " +
         shown(parameter.id, vehicle.quarterMileShifts) + " does not fit " +
         available + " " +
         shown(ParameterId::kAvailableShifts, vehicle.availableShifts) +
         ": accepted 0 to " + available;
}

}  // namespace quorvel::values
