#include "values/frontal_area_text.h"

#include <algorithm>

#include "io/record_format.h"
#include "model/frontal_area.h"
#include "values/number_text.h"
#include "values/parameter_text.h"

namespace quorvel::values {
namespace {

constexpr std::string_view kReplaces =
    ": it replaces grill, windshield and angle";

// The first of grill, windshield and angle in `given` when the frontal area
// is there too.
const Parameter* PartBesideArea(std::span<const ParameterId> given) {
  const auto part = std::ranges::find_if(given, IsFrontalAreaPart);
  if (part == given.end() ||
      std::ranges::find(given, ParameterId::kFrontalArea) == given.end()) {
    return nullptr;
  }
  return &ParameterOf(*part);
}

}  // namespace

std::string FrontalAreaConflict(std::span<const ParameterId> given) {
  const Parameter* part = PartBesideArea(given);
  if (part == nullptr) return {};
  return ParameterName(kFrontalAreaParameter, Naming::kOption) +
         " cannot be given with " + ParameterName(*part, Naming::kOption) +
         std::string(kReplaces);
}

std::expected<VehicleInput, std::string> SettleFrontalArea(
    VehicleInput vehicle, std::span<const ParameterId> given, int decimals) {
  const Parameter* part = PartBesideArea(given);
  if (part == nullptr) return vehicle;
  const float givenArea = *vehicle.spec.frontalArea;
  vehicle.spec.frontalArea.reset();
  const float computed = FrontalArea(vehicle.spec);
  if (givenArea == computed ||
      givenArea == ReadFloat(RoundedText(computed, decimals))) {
    return vehicle;
  }
  return std::unexpected(ParameterName(kFrontalAreaParameter, Naming::kColumn) +
                         " " + ValueText(givenArea) + " cannot be given with " +
                         ParameterName(*part, Naming::kColumn) +
                         std::string(kReplaces) +
                         " (a row may hold both only when it is the " +
                         ValueText(computed) + " they give)");
}

}  // namespace quorvel::values
