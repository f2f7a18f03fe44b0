// A vehicle parameter read from text, and the messages that say why a value
// or a whole vehicle is not accepted. Options and file columns share them;
// the caller chooses how a parameter is named (its option or its column).

#ifndef QUORVEL_VALUES_PARAMETER_TEXT_H_
#define QUORVEL_VALUES_PARAMETER_TEXT_H_

#include <cstddef>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "model/parameters.h"
#include "model/vehicle.h"

namespace quorvel::values {

// A quoted value shows at most this many bytes.
inline constexpr std::size_t kLongestQuotedText = 256;

// `text` between single quotes, as messages show what the user gave: its
// control characters escaped and a longer text shortened in its middle to
// kLongestQuotedText bytes (PrintableText), so that no input can break the
// message's line, act on the terminal or flood it.
std::string Quoted(std::string_view text);

// How messages name a parameter: "--weight" or "weight_lb".
enum class Naming { kOption, kColumn };
std::string ParameterName(const Parameter& parameter, Naming naming);

// `text` read by ReadFloat or ReadInteger as the parameter's type. The error
// names the parameter and quotes the text: "--weight '12abc' is not a plain
// decimal number", "weight_lb is empty". Limits are not checked here.
[[nodiscard]] std::expected<ParameterValue, std::string> ReadParameterValue(
    const Parameter& parameter, std::string_view text, Naming naming);

// The value as the shortest text that reads back as itself.
std::string ValueText(const ParameterValue& value);

// "200 to 20000": the limits the command line accepts (the physical range),
// or those of `set`.
std::string RangeText(const Parameter& parameter,
                      RangeSet set = RangeSet::kPhysical);

// Empty when `value` lies within the parameter's physical limits; otherwise
// "--weight 90000 is outside the accepted range 200 to 20000".
std::string RangeProblem(const Parameter& parameter,
                         const ParameterValue& value, Naming naming);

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
