// Feeds arbitrary bytes to the readers of values with units, as every
// vehicle option, and as a sweep axis, and checks what the commands rely
// on: the split gives back the text (number, spaces, unit); a value read
// is finite, in the program's unit, and its unit is of the parameter's
// quantity; written again as the shortest text of that unit, it reads back
// as the same float; every refusal is one line that names the option.

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>

#include "model/command_line_parameters.h"
#include "values/parameter_text.h"
#include "values/sweep_axis.h"
#include "values/unit_text.h"
#include "values/unit_value.h"
#include "values/vehicle_options.h"

namespace {

using quorvel::values::Naming;

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckSplit(std::string_view text) {
  const quorvel::values::UnitSplit split = quorvel::values::SplitUnit(text);
  Check(text.starts_with(split.number) && text.ends_with(split.unit));
  const std::string_view between =
      text.substr(split.number.size(),
                  text.size() - split.number.size() - split.unit.size());
  Check(between.find_first_not_of(' ') == std::string_view::npos);
  Check(split.unit.empty() ||
        split.number.find_first_of("0123456789") != std::string_view::npos);
}

void CheckRefusal(const std::string& message, const quorvel::Parameter& p) {
  Check(message.starts_with("--" +
                            std::string(quorvel::values::OptionName(p.id))));
  Check(message.find('\n') == std::string::npos);
}

void CheckReading(std::string_view text, const quorvel::Parameter& parameter) {
  const auto reading =
      quorvel::values::ReadParameterValue(parameter, text, Naming::kOption);
  if (!reading) return CheckRefusal(reading.error(), parameter);
  if (parameter.isInteger()) {
    Check(reading->unit.unit == nullptr);
    return;
  }
  const float value = std::get<float>(reading->value);
  Check(std::isfinite(value));
  if (reading->unit.unit == nullptr) return;
  Check(reading->unit.unit->quantity == parameter.quantity);
  const std::string again =
      quorvel::values::ShortestTextIn(value, *reading->unit.unit) +
      std::string(reading->unit.spelling);
  const auto back =
      quorvel::values::ReadParameterValue(parameter, again, Naming::kOption);
  Check(back.has_value() &&
        std::bit_cast<std::uint32_t>(std::get<float>(back->value)) ==
            std::bit_cast<std::uint32_t>(value));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckSplit(text);
  for (const quorvel::Parameter& parameter : quorvel::kCommandLineParameters) {
    CheckReading(text, parameter);
    const auto axis = quorvel::values::ReadSweepAxis(parameter, text);
    if (!axis) {
      CheckRefusal(axis.error(), parameter);
    } else {
      Check(axis->count() >= 1);
    }
  }
  return 0;
}
