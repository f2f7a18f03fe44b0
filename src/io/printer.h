// The printer unit (unit 1): a device or file opened for appending around
// each printed report.

#ifndef QUORVEL_IO_PRINTER_H_
#define QUORVEL_IO_PRINTER_H_

#include <string>
#include <string_view>

#include "io/io_error.h"
#include "io/record_format.h"

namespace quorvel {

struct PrinterDevice {
  std::string path;      // shown as the file name in diagnostics
  bool createIfMissing;  // create a missing file (mode 0666 less the umask)
};

// QUORVEL_PRINTER when set and not empty (created if missing), else
// /dev/lp0 (never created).
PrinterDevice PrinterDeviceFromEnvironment();

// One open printer connection. Records are appended; nothing is held back.
class PrinterConnection : public RecordTarget {
 public:
  PrinterConnection() = default;
  PrinterConnection(const PrinterConnection&) = delete;
  PrinterConnection& operator=(const PrinterConnection&) = delete;
  ~PrinterConnection() override;

  // Opens `device` for appending. When the open is refused for want of
  // rights (EACCES, EPERM, EROFS) and a read-only open works, the connection
  // is read-only and its first Write fails with 47. Other failures, on unit 1
  // with the path as file: ENOENT, ENOTDIR 29; EACCES, EPERM, EROFS 9;
  // ENXIO, ENODEV 42; EEXIST 10; ENAMETOOLONG, EINVAL, EISDIR 43; else 30.
  // Precondition: not open.
  IoStatus Open(const PrinterDevice& device);

  // Error 38 on a failed write, 47 on a read-only connection.
  // Precondition: open.
  IoStatus Write(std::string_view bytes) override;

  // Closes the connection if open.
  void Close();

 private:
  int fd_ = -1;
  bool readOnly_ = false;
  std::string path_;
};

}  // namespace quorvel

#endif  // QUORVEL_IO_PRINTER_H_
