#include "values/gearbox_text.h"

#include <algorithm>
#include <vector>

#include "model/gearbox.h"
#include "values/nearest_name.h"

namespace quorvel::values {
namespace {

std::string GearboxName(Naming naming) {
  return naming == Naming::kOption ? "--gearbox" : "gearbox";
}

std::string UnknownGearbox(std::string_view name, Naming naming) {
  std::vector<std::string_view> names;
  for (const GearboxKind& kind : kGearboxes) names.push_back(kind.name);
  const std::string question = DidYouMean(SuggestedNames(name, names));
  return GearboxName(naming) + " " + Quoted(name) + " is not a gearbox" +
         (question.empty() ? "" : "; " + question) +
         " (accepted: " + GearboxNames() + ")";
}

bool Given(std::span<const ParameterId> given, ParameterId id) {
  return std::ranges::find(given, id) != given.end();
}

}  // namespace

std::expected<VehicleInput, std::string> ApplyGearbox(
    VehicleInput vehicle, std::string_view name,
    std::span<const ParameterId> given, Naming naming) {
  const GearboxKind* kind = FindGearbox(name);
  if (kind == nullptr) return std::unexpected(UnknownGearbox(name, naming));
  if (!Given(given, ParameterId::kShiftTime)) {
    vehicle.fixed.shiftTime = kind->shiftTime;
  }
  if (kind->id != Gearbox::kSingleSpeed) return vehicle;
  for (const ParameterId id :
       {ParameterId::kAvailableShifts, ParameterId::kQuarterMileShifts}) {
    if (!Given(given, id)) {
      SetValue(vehicle, id, std::int32_t{0});
    } else if (std::get<std::int32_t>(GetValue(vehicle, id)) != 0) {
      const Parameter& parameter = ParameterOf(id);
      return std::unexpected(
          GearboxName(naming) + " single-speed makes no shift, but " +
          ParameterName(parameter, naming) + " is " +
          ValueText(GetValue(vehicle, id)) + " (leave it out or give 0)");
    }
  }
  return vehicle;
}

}  // namespace quorvel::values
