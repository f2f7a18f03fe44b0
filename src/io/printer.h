// The printer unit (unit 1): a device or file that a printed report is
// appended to, opened and closed around each report.

#ifndef QUORVEL_IO_PRINTER_H_
#define QUORVEL_IO_PRINTER_H_

#include <string>
#include <string_view>

#include "io/io_error.h"

namespace quorvel {

struct PrinterDevice {
  std::string path;      // shown as the file name in diagnostics
  bool createIfMissing;  // create a missing file (mode 0666 less the umask)
};

// The printer that a value of QUORVEL_PRINTER names (`variable` null when
// unset): that path when not empty, else /dev/lp0. A missing file is
// created, except the parallel port /dev/lp0 itself, however the path
// reaches it (/dev//lp0, a relative path, a link to /dev): a regular file
// there would swallow every later default print.
PrinterDevice PrinterDeviceFor(const char* variable);

// PrinterDeviceFor(getenv("QUORVEL_PRINTER")).
PrinterDevice PrinterDeviceFromEnvironment();

// Opens `device` for appending, writes `report` (whole records) in one
// write under an exclusive flock(2) and closes it; the console events wait
// meanwhile. A report that fails part-way on a regular file is cut away
// again. Errors, on unit 1 with the path as file:
// - the open: ENOENT, ENOTDIR 29; EACCES, EPERM, EROFS 9; ENXIO, ENODEV 42;
//   EEXIST 10; ENAMETOOLONG, EINVAL, EISDIR 43; anything else 30. An open
//   refused for want of rights (EACCES, EPERM, EROFS) is tried once more
//   read-only; when that works, the report fails with 47 instead.
// - the write: 38.
[[nodiscard]] IoStatus PrintReport(const PrinterDevice& device,
                                   std::string_view report);

}  // namespace quorvel

#endif  // QUORVEL_IO_PRINTER_H_
