// The results report of one solved pass, to the console or the printer.

#ifndef QUORVEL_APP_REPORT_H_
#define QUORVEL_APP_REPORT_H_

#include "app/vehicle.h"
#include "io/console.h"
#include "io/io_error.h"

namespace quorvel {

enum class ReportTarget { kConsole, kPrinter };

// Console: 33 records to console.output, the disclaimer line included, no
// separator at the end. Printer: opens console.printer, writes 34 records
// (no disclaimer line, a separator, then the form-feed record of three
// blanks and code 12) and closes it. Returns the first failed open or
// write; records written before it stay written.
IoStatus WriteReport(ReportTarget target, Console& console,
                     const VehicleSpec& vehicle, const RunResults& results);

}  // namespace quorvel

#endif  // QUORVEL_APP_REPORT_H_
