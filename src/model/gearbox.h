// The kinds of gearbox the command line knows, each with the time a shift
// of it costs, and the rule that counts the shifts a gearbox makes before
// the quarter mile from its number of gears.
//
// The shift times and the gears' spread were fitted together on the road
// tests in data/road-tests.csv (scripts/road_tests.py fit): each car entered
// by the README's input rules, the spread and each kind's shift time on grids
// of 0.05 and 0.01 chosen for the least sum of squared quarter-mile errors.
// The magazine's times start after a one-foot rollout and the model's from
// rest: the fitted times absorb that difference (and whatever else the
// model leaves out), so they are shorter than a stopwatch on a shift would
// read. The README gives their cross-validated error.

#ifndef QUORVEL_MODEL_GEARBOX_H_
#define QUORVEL_MODEL_GEARBOX_H_

#include <array>
#include <cstdint>
#include <string_view>

#include "model/command_line_parameters.h"

namespace quorvel {

enum class Gearbox { kManual, kAutomatic, kDualClutch, kSingleSpeed };

struct GearboxKind {
  Gearbox id;
  std::string_view name;  // as --gearbox and the column gearbox take it
  float shiftTime;        // s, the value --shift-time would give
  // The letters after the gear count in a spec sheet's gearbox ("8AT",
  // "6MT", "7DCT"); empty for a kind that has no gear count.
  std::string_view code;
  // s, the shift time under the road law, fitted for it as shiftTime was
  // for the classic law (with kRoadGearSpread).
  float roadShiftTime;
};

// A single-speed gearbox (an electric car, a continuously variable
// gearbox) never shifts: its shift time is never used.
inline constexpr std::array<GearboxKind, 4> kGearboxes = {{
    {Gearbox::kManual, "manual", 0.53f, "MT", 0.13f},
    {Gearbox::kAutomatic, "automatic", 0.38f, "AT", 0.06f},
    {Gearbox::kDualClutch, "dual-clutch", 0.18f, "DCT", 0.0f},
    {Gearbox::kSingleSpeed, "single-speed", 0.0f, "", 0.0f},
}};

// The gears' top speeds grow geometrically, from the car's top speed over
// this spread in first gear to the top speed in the last.
inline constexpr double kGearSpread = 1.65;
// The spread under the road law, fitted with the road shift times on the
// road tests (scripts/road_tests.py fit), the law's power-in-gears factor
// fitted first on the trap speeds alone. The road law's own figures leave
// less to the shifts: its shift times are far shorter, the dual-clutch's
// at the grid's floor of 0.
inline constexpr double kRoadGearSpread = 1.80;

// The shift time and spread of `kind` under `law`.
float ShiftTimeOf(const GearboxKind& kind, Law law);
double GearSpreadOf(Law law);

// The kind named `name` exactly, or null.
const GearboxKind* FindGearbox(std::string_view name);

// "manual, automatic, dual-clutch, single-speed".
std::string GearboxNames();

// The shifts a gearbox of availableShifts + 1 gears makes before the trap
// speed: one out of each gear but the last whose top speed (see
// `spread`, kGearSpread unless given) lies below `trapSpeed`. 0 for a
// single gear.
// Precondition: availableShifts >= 0, speeds finite and positive.
std::int32_t ShiftsBeforeTrap(std::int32_t availableShifts, float trapSpeed,
                              float topSpeed, double spread = kGearSpread);

// `vehicle` with its quarter-mile shifts counted by ShiftsBeforeTrap from
// its own trap and top speeds under its law, with the law's spread, which no
// shift changes; 0 when its run has no solution. Precondition:
// Validate(vehicle.spec, RangeSet::kPhysical) accepts it whatever its
// quarter-mile shifts.
VehicleInput WithShiftsCounted(VehicleInput vehicle);

}  // namespace quorvel

#endif  // QUORVEL_MODEL_GEARBOX_H_
