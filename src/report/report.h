// The results report of one solved pass: its lines, for the console or for
// the printer. The caller sends them where it wants.

#ifndef QUORVEL_REPORT_REPORT_H_
#define QUORVEL_REPORT_REPORT_H_

#include <string>
#include <string_view>
#include <vector>

#include "io/record_format.h"
#include "model/estimate.h"
#include "model/vehicle.h"

namespace quorvel::report {

// The two copies differ in four points: the printed copy has no disclaimer
// line, ends with a separator and a form-feed record, and is opened and
// closed around (by the caller).
enum class ReportCopy { kConsole, kPrinter };

// How a figure the run does not reach (the time to a speed it never passes
// within the quarter mile) is shown: the dialogue's 0.000, or the command
// line's "not reached", ending in the column where the number would.
enum class Unreached { kZero, kWords };

// Console: 33 records, the disclaimer line included, no separator at the
// end. Printer: 34 records, no disclaimer line, then a separator and the
// form-feed record (three blanks and code 12).
// A vehicle whose frontal area is given (the command line's) shows that
// area in place of grill, windshield and angle; `fixed` values other than
// the defaults are shown after the quarter mile shifts. The dialogue's
// vehicles have neither. `unreached` says how a figure not reached is
// shown.
std::vector<Statement> ReportLines(ReportCopy copy, const VehicleSpec& vehicle,
                                   const VehicleFigures& figures,
                                   const FixedValues& fixed = {},
                                   Unreached unreached = Unreached::kZero);

// The console copy in metric units, as text whose records end with
// `lineEnd`: the console copy's lines, with the power, the weight, the
// areas, the air density, the speeds, the distances and the wind forces in
// kW, kg, m², kg/m³, km/h, m and N and labelled so ("Car weight in
// kilograms:"), the times to 60, 80 and 100 mph named by their speed in mph
// ("Zero to sixty mph time in seconds:"), a figure not reached as
// Unreached::kWords shows it, and the default air density followed by a
// line calling it the model's calibrated value, thinner than sea-level air.
// Each such value is double(float) times the unit's size
// (perProgramUnit) rounded once to three decimals, in the field its line
// has (asterisks when too wide); the times, counts, angle, drag and
// efficiency are the console copy's.
std::string MetricReportText(const VehicleSpec& vehicle,
                             const VehicleFigures& figures,
                             const FixedValues& fixed,
                             std::string_view lineEnd);

}  // namespace quorvel::report

#endif  // QUORVEL_REPORT_REPORT_H_
