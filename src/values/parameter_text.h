// A vehicle parameter read from text, and the messages that say why a value
// or a whole vehicle is not accepted. Options and file columns share them;
// the caller chooses how a parameter is named (its option or its column).

#ifndef QUORVEL_VALUES_PARAMETER_TEXT_H_
#define QUORVEL_VALUES_PARAMETER_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/parameters.h"
#include "model/vehicle.h"
#include "values/number_text.h"
#include "values/unit_text.h"
#include "values/vehicle_options.h"

namespace quorvel::values {

// A quoted value shows at most this many bytes.
inline constexpr std::size_t kLongestQuotedText = 256;

// `text` between single quotes, as messages show what the user gave: its
// control characters escaped and a longer text shortened in its middle to
// kLongestQuotedText bytes (PrintableText), so that no input can break the
// message's line, act on the terminal or flood it.
std::string Quoted(std::string_view text);

// How messages name a parameter: "--weight" (its option, OptionName) or
// "weight_lb", or the column named for the unit `column` ("weight_kg").
enum class Naming { kOption, kColumn };
std::string ParameterName(const Parameter& parameter, Naming naming,
                          const WrittenUnit& column = {});

// A parameter's value as read, and the unit it was written in.
struct ParameterReading {
  ParameterValue value;
  WrittenUnit unit;  // none written: the program's unit
};

// `text` read as the parameter's type: a number (ReadInteger's for the
// shift counts, ReadFloat's for the reals) and, for a real with a unit, a
// unit after it (unit_text.h), the value converted exactly and rounded
// once to the program's unit (ReadFloatIn). A number without its own unit
// is in `column`, the unit a file's column is named for, or the program's
// when that is none; a column is named for its unit too. The error names the
// parameter and quotes the text: "--weight 'x' is not a plain decimal number",
// "weight_lb is empty", "--weight '300kW': kW is a unit of power; a weight
// takes lb or kg". Limits are not checked here.
[[nodiscard]] std::expected<ParameterReading, std::string> ReadParameterValue(
    const Parameter& parameter, std::string_view text, Naming naming,
    const WrittenUnit& column = {});

// ReadParameterValue's value of `text` in the program's unit when `text` is
// a short plain number, found at once: for a real ReadShortDecimal's, for a
// whole number one of up to nine digits. Empty for any other text, which
// ReadParameterValue reads, or refuses with its message. Inline, as
// ReadShortDecimal is.
[[nodiscard]] inline std::optional<ParameterValue> ReadShortValue(
    const Parameter& parameter, std::string_view text) {
  if (!parameter.isInteger()) return ReadShortDecimal(text);
  // Nine digits stay below 2^31.
  if (text.empty() || text.size() > 9) return std::nullopt;
  std::int32_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// `number`, a number without a unit, read in `unit` (none: the program's)
// as the parameter's type; the error quotes `number` as ReadParameterValue
// quotes its text. Precondition: `unit` is none or of the parameter's
// quantity.
[[nodiscard]] std::expected<ParameterValue, std::string> ReadNumberIn(
    const Parameter& parameter, std::string_view number,
    const WrittenUnit& unit, Naming naming);

// The value as the shortest text that reads back as itself.
std::string ValueText(const ParameterValue& value);

// "200 to 20000": the limits the command line accepts (the physical range),
// or those of `set`.
std::string RangeText(const Parameter& parameter,
                      RangeSet set = RangeSet::kPhysical);

// Empty when `value` lies within the parameter's physical limits; otherwise
// "--weight 90000 is outside the accepted range 200 to 20000", or, for a
// value written in a unit, the value and the limits in that unit, each the
// shortest text that reads back as itself (so that a limit typed as shown
// is accepted): "--weight 50kg is outside the accepted range 90.71847 to
// 9071.847 kg". A column is named for its unit, `column`.
std::string RangeProblem(const Parameter& parameter,
                         const ParameterValue& value, Naming naming,
                         const WrittenUnit& written = {},
                         const WrittenUnit& column = {});

// Empty when Validate accepts the vehicle within the physical ranges (and
// their shift pair rule); otherwise the message of its
// first violation, naming the parameter, its value and what is accepted. A
// value of a parameter in `defaulted` (one the user did not give) is named
// as the default: "--quarter-mile-shifts 2 (the default) does not fit
// --available-shifts 1".
std::string VehicleProblem(const VehicleSpec& vehicle, Naming naming,
                           std::span<const ParameterId> defaulted = {});

}  // namespace quorvel::values

#endif  // QUORVEL_VALUES_PARAMETER_TEXT_H_
