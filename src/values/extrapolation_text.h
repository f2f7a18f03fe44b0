// What the command line says about a vehicle outside the ranges the model
// was built for (the dialogue's): which of its values lie outside, and
// where the model's ranges end. Such a vehicle is computed all the same,
// as an extrapolation.

#ifndef QUORVEL_VALUES_EXTRAPOLATION_TEXT_H_
#define QUORVEL_VALUES_EXTRAPOLATION_TEXT_H_

#include <string>

#include "model/vehicle.h"
#include "values/parameter_text.h"

namespace quorvel::values {

// Empty for a vehicle within the model's ranges (OutsideModelRanges);
// otherwise each value outside them with the model's range, in table order:
// "--horsepower 116 (125 to 1000), --weight 2200 (1500 to 4500)". Quarter-mile
// shifts that lie within their own range but do not fit the available
// shifts show the model's pair rule: "(1 to --available-shifts - 1)".
std::string OutsideModelText(const VehicleSpec& vehicle, Naming naming);

}  // namespace quorvel::values

#endif  // QUORVEL_VALUES_EXTRAPOLATION_TEXT_H_
