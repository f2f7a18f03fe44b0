// The results report of one solved pass: its lines, for the console or for
// the printer. The caller sends them where it wants.

#ifndef QUORVEL_REPORT_REPORT_H_
#define QUORVEL_REPORT_REPORT_H_

#include <vector>

#include "io/record_format.h"
#include "model/estimate.h"
#include "model/vehicle.h"

namespace quorvel::report {

// The two copies differ in four points: the printed copy has no disclaimer
// line, ends with a separator and a form-feed record, and is opened and
// closed around (by the caller).
enum class ReportCopy { kConsole, kPrinter };

// Console: 33 records, the disclaimer line included, no separator at the
// end. Printer: 34 records, no disclaimer line, then a separator and the
// form-feed record (three blanks and code 12).
// A vehicle whose frontal area is given (the command line's) shows that
// area in place of grill, windshield and angle; `fixed` values other than
// the defaults are shown after the quarter mile shifts. The dialogue's
// vehicles have neither.
std::vector<Statement> ReportLines(ReportCopy copy, const VehicleSpec& vehicle,
                                   const VehicleFigures& figures,
                                   const FixedValues& fixed = {});

}  // namespace quorvel::report

#endif  // QUORVEL_REPORT_REPORT_H_
