// The parameter dialogue at the start of every pass.

#ifndef QUORVEL_DIALOGUE_VEHICLE_ENTRY_H_
#define QUORVEL_DIALOGUE_VEHICLE_ENTRY_H_

#include "io/console.h"
#include "io/io_error.h"
#include "io/line_input.h"
#include "model/vehicle.h"

namespace quorvel::dialogue {

// Writes the title block and asks for the nine fields of `vehicle` until
// each holds an accepted value. A line that holds no value (a lone comma)
// keeps what the field holds, so the values `vehicle` holds on entry matter.
// Returns the first read or parse failure.
[[nodiscard]] IoStatus EnterVehicleSpec(Console& console, VehicleSpec& vehicle,
                                        TextVariable& entryLine);

}  // namespace quorvel::dialogue

#endif  // QUORVEL_DIALOGUE_VEHICLE_ENTRY_H_
