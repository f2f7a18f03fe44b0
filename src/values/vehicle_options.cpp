#include "values/vehicle_options.h"

#include <cstddef>

namespace quorvel::values {
namespace {

// Each row sits at its id's index, so OptionName reads it there; a row left
// out leaves a default row (the horsepower's id, no name) out of place.
constexpr bool EveryIdHasItsRow() {
  for (std::size_t i = 0; i < kVehicleOptions.size(); ++i) {
    const VehicleOption& option = kVehicleOptions[i];
    if (static_cast<std::size_t>(option.id) != i || option.name.empty() ||
        option.fieldLabel.empty() || option.help.empty()) {
      return false;
    }
  }
  return true;
}
static_assert(EveryIdHasItsRow());

const VehicleOption& OptionOf(ParameterId id) {
  return kVehicleOptions[static_cast<std::size_t>(id)];
}

}  // namespace

std::string_view OptionName(ParameterId id) { return OptionOf(id).name; }

std::string_view FieldLabel(ParameterId id) { return OptionOf(id).fieldLabel; }

std::string_view OptionHelp(ParameterId id) { return OptionOf(id).help; }

const Parameter* FindParameterByOption(std::string_view name) {
  for (const VehicleOption& option : kVehicleOptions) {
    if (option.name == name) return &ParameterOf(option.id);
  }
  return nullptr;
}

}  // namespace quorvel::values
