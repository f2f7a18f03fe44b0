/*
 * Looks up gearbox kinds in kGearboxes by exact name, joins their names in table order, picks a
 * kind's shift time and the gear spread for a law, and counts the shifts made before the
 * quarter-mile trap. WithShiftsCounted ties these together: it estimates the vehicle with no
 * quarter-mile shifts, then passes that estimate's trap and top speeds, with the law's spread, to
 * ShiftsBeforeTrap.
 */
#include "model/gearbox.h"

#include <cmath>
#include <string>

#include "model/estimate.h"

namespace quorvel {

const GearboxKind* FindGearbox(std::string_view name) {
  for (const GearboxKind& kind : kGearboxes) {
    if (kind.name == name) return &kind;
  }
  return nullptr;
}

std::string GearboxNames() {
  std::string names;
  for (const GearboxKind& kind : kGearboxes) {
    if (!names.empty()) names.append(", ");
    names.append(kind.name);
  }
  return names;
}

float ShiftTimeOf(const GearboxKind& kind, Law law) {
  return law == Law::kRoad ? kind.roadShiftTime : kind.shiftTime;
}

double GearSpreadOf(Law law) {
  return law == Law::kRoad ? kRoadGearSpread : kGearSpread;
}

std::int32_t ShiftsBeforeTrap(std::int32_t availableShifts, float trapSpeed,
                              float topSpeed, double spread) {
  const std::int32_t gears = availableShifts + 1;
  std::int32_t shifts = 0;
  // Gear g tops out at topSpeed * spread^((g - gears) / (gears - 1)): first gear at topSpeed /
  // spread, the last at topSpeed, which the loop skips. With 6 gears, 150 mph and 1.65, first gear
  // tops at 90.9 mph; a 100 mph trap passes only that one, so 1 shift. A single gear never enters
  // the loop, so gears - 1 is never 0 here.
  for (std::int32_t gear = 1; gear < gears; ++gear) {
    const double gearTop =
        topSpeed *
        std::pow(spread, static_cast<double>(gear - gears) / (gears - 1));
    if (gearTop < trapSpeed) ++shifts;
  }
  return shifts;
}

VehicleInput WithShiftsCounted(VehicleInput vehicle) {
  // Zeroed before estimating, so the count ignores whatever count the input carried; it also stays
  // 0 when the run has no solution.
  vehicle.spec.quarterMileShifts = 0;
  const Estimate estimate = EstimateVehicle(vehicle.spec, vehicle.fixed);
  if (estimate.figures) {
    vehicle.spec.quarterMileShifts = ShiftsBeforeTrap(
        vehicle.spec.availableShifts,
        estimate.figures->run.figures.quarterMileSpeed,
        estimate.figures->topSpeed.topSpeed, GearSpreadOf(vehicle.fixed.law));
  }
  return vehicle;
}

}  // namespace quorvel
