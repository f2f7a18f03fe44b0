#include "values/parameter_text.h"

#include <algorithm>
#include <charconv>
#include <variant>

#include "io/decimal_text.h"
#include "io/printable_text.h"
#include "values/number_text.h"

namespace quorvel::values {

std::string Quoted(std::string_view text) {
  std::string quoted(1, '\'');
  quoted += PrintableText(text, kLongestQuotedText);
  quoted += '\'';
  return quoted;
}

std::string ParameterName(const Parameter& parameter, Naming naming) {
  if (naming == Naming::kColumn) return std::string(parameter.column);
  return "--" + std::string(parameter.option);
}

std::expected<ParameterValue, std::string> ReadParameterValue(
    const Parameter& parameter, std::string_view text, Naming naming) {
  // Batch reads every cell here: the name is formed only for a message.
  if (text.empty()) {
    return std::unexpected(ParameterName(parameter, naming) + " is empty");
  }
  std::expected<ParameterValue, NumberError> value;
  if (parameter.isInteger()) {
    value = ReadInteger(text);
  } else {
    value = ReadFloat(text);
  }
  if (!value) {
    return std::unexpected(ParameterName(parameter, naming) + " " +
                           Quoted(text) + " " + value.error());
  }
  return *value;
}

std::string ValueText(const ParameterValue& value) {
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
                         const ParameterValue& value, Naming naming) {
  if (InRange(parameter, value, RangeSet::kPhysical)) return {};
  return ParameterName(parameter, naming) + " " + ValueText(value) +
         " is outside the accepted range " + RangeText(parameter);
}

std::string VehicleProblem(const VehicleSpec& vehicle, Naming naming,
                           std::span<const ParameterId> defaulted) {
  const std::optional<Violation> violation =
      Validate(vehicle, RangeSet::kPhysical);
  if (!violation) return {};
  const Parameter& parameter = ParameterOf(violation->parameter);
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
  return ParameterName(parameter, naming) + " " +
         shown(parameter.id, vehicle.quarterMileShifts) + " does not fit " +
         available + " " +
         shown(ParameterId::kAvailableShifts, vehicle.availableShifts) +
         ": accepted 0 to " + available;
}

}  // namespace quorvel::values
