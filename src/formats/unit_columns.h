// The output columns in either system of units: a column of the program's
// tables (figures, parameters) renamed for the unit the output writes its
// quantity in ("weight_lb" as "weight_kg"). The names are formed once, so
// that rows written by the million do not form them again.

#ifndef QUORVEL_FORMATS_UNIT_COLUMNS_H_
#define QUORVEL_FORMATS_UNIT_COLUMNS_H_

#include <string_view>

#include "model/figures.h"
#include "model/parameters.h"
#include "model/units.h"

namespace quorvel::formats {

// The figure's output column in `units`: its column in the imperial
// system, ColumnInUnit of it in the metric one, except that a time to one
// of the report's mph marks names the mph there (zero_to_sixty_mph_s,
// sixty_to_eighty_mph_s).
std::string_view FigureColumn(const Figure& figure, UnitSystem units);

// The parameter's output column (one of kCommandLineParameters) in `units`.
std::string_view ParameterColumn(const Parameter& parameter, UnitSystem units);

}  // namespace quorvel::formats

#endif  // QUORVEL_FORMATS_UNIT_COLUMNS_H_
