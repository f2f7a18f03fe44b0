// The classic rules of thumb as a short block under the report, for
// estimate --formulas: each rule's quarter-mile time and trap speed to
// three decimals, aligned in two columns.

#ifndef QUORVEL_FORMATS_FORMULA_REPORT_H_
#define QUORVEL_FORMATS_FORMULA_REPORT_H_

#include <string>

#include "model/units.h"
#include "model/vehicle.h"

namespace quorvel::formats {

// A blank line, a heading line and one line per rule of kClassicRules, each
// ended by LF. The rules use only the vehicle's power and weight, so any
// vehicle has them. Precondition: Validate(vehicle, RangeSet::kPhysical)
// accepts it.
// The speeds are in `units`' unit of speed, as AppendFigure writes them.
std::string ClassicFormulasBlock(const VehicleSpec& vehicle,
                                 UnitSystem units = UnitSystem::kImperial);

}  // namespace quorvel::formats

#endif  // QUORVEL_FORMATS_FORMULA_REPORT_H_
