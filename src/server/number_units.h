// The unit a request's number is in. Under /api/v1/ a value given as a
// JSON number is in the unit of the request's system of units, so
// {"units": "metric", "weight": 1540} is 1540 kg, as the command line
// reads --weight '1540 kg'; the unversioned paths read a number in the
// program's unit, as they always have, so that their answers to a request
// stay what they were.

#ifndef QUORVEL_SERVER_NUMBER_UNITS_H_
#define QUORVEL_SERVER_NUMBER_UNITS_H_

#include <string_view>
#include <vector>

#include "model/units.h"
#include "server/request_members.h"

namespace quorvel::server {

// The unit a value of `unit` is written with after its number, where the
// program's unit is not also the unit: "kg", "m2" (not "m²"), "kg/m3";
// empty where it is.
std::string_view InputUnit(const Unit& unit);

// The unit of `system` that a JSON number given to the option `key` is
// written in: that of a vehicle option's quantity (InputUnit), "mm" for a
// spec sheet's width and height, that of a weight for its curb weight and
// load. Empty for an option that takes no quantity, and in imperial, whose
// units are the program's.
std::string_view NumberUnit(std::string_view key, UnitSystem system);

// `members` as /api/v1/ reads them: when one of them is "units": "metric",
// each number (Member::number) given to an option with a NumberUnit has
// that unit written after it, " kg", as a text carrying its unit is read.
void WriteNumbersUnits(std::vector<Member>& members);

}  // namespace quorvel::server

#endif  // QUORVEL_SERVER_NUMBER_UNITS_H_
