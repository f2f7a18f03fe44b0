// The marks as a short block under estimate's report, for estimate
// --marks: each mark's time and, at a distance, its speed, to three
// decimals, aligned as the report's figures.

#ifndef QUORVEL_FORMATS_MARK_REPORT_H_
#define QUORVEL_FORMATS_MARK_REPORT_H_

#include <span>
#include <string>

#include "model/estimate.h"
#include "model/marks.h"
#include "model/units.h"

namespace quorvel::formats {

// A blank line, a heading line and one line per mark, each ended by LF; a
// mark the run does not reach says so in place of its time. Empty when the
// estimate has no solution (the report says so).
// Precondition: `estimate` was made with `marks` (EstimateVehicle).
// The speeds are in `units`' unit of speed, as AppendFigure writes them.
std::string MarksBlock(std::span<const Mark> marks, const Estimate& estimate,
                       UnitSystem units = UnitSystem::kImperial);

}  // namespace quorvel::formats

#endif  // QUORVEL_FORMATS_MARK_REPORT_H_
