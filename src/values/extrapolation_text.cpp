#include "values/extrapolation_text.h"

namespace quorvel::values {
namespace {

// The model's range of one value of `vehicle`, as the text shows it.
std::string ModelRangeText(const Parameter& parameter,
                           const VehicleSpec& vehicle, Naming naming) {
  const ParameterValue value = GetParameter(vehicle, parameter.id);
  if (InRange(parameter, value, RangeSet::kModel)) {
    // Only the quarter-mile shifts are listed within their own range: they
    // do not fit the available shifts.
    return "1 to " +
           ParameterName(ParameterOf(ParameterId::kAvailableShifts), naming) +
           " - 1";
  }
  return RangeText(parameter, RangeSet::kModel);
}

}  // namespace

std::string OutsideModelText(const VehicleSpec& vehicle, Naming naming) {
  std::string text;
  for (const ParameterId id : OutsideModelRanges(vehicle)) {
    const Parameter& parameter = ParameterOf(id);
    if (!text.empty()) text += ", ";
    text += ParameterName(parameter, naming) + " " +
            ValueText(GetParameter(vehicle, id)) + " (" +
            ModelRangeText(parameter, vehicle, naming) + ")";
  }
  return text;
}

}  // namespace quorvel::values
