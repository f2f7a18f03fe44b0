#include "io/printer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "io/console_services.h"
#include "io/fd_write.h"

namespace quorvel {
namespace {

constexpr const char* kDefaultPrinterPath = "/dev/lp0";

// The error of an open that failed with `error` (an errno value).
int OpenFailureNumber(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return kErrorFileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return kErrorPermissionDenied;
    case ENXIO:
    case ENODEV:
      return kErrorNoSuchDevice;
    case EEXIST:
      return kErrorFileExists;
    case ENAMETOOLONG:
    case EINVAL:
    case EISDIR:
      return kErrorBadFileName;
    default:
      return kErrorOpenFailure;
  }
}

bool RefusedForWantOfRights(int error) {
  return error == EACCES || error == EPERM || error == EROFS;
}

// open(2), again when a signal interrupts it (a device may keep it waiting).
int OpenPath(const std::string& path, int flags) {
  int fd;
  do {
    fd = open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// An open printer descriptor, closed when it goes.
class OpenPrinter {
 public:
  explicit OpenPrinter(int fd) : fd_(fd) {}
  ~OpenPrinter() { close(fd_); }
  OpenPrinter(const OpenPrinter&) = delete;
  OpenPrinter& operator=(const OpenPrinter&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// True when `path` leads to the default device: resolved against the
// working folder and through the links of the folders on its way, without
// opening the device.
bool LeadsToDefaultDevice(const std::string& path) {
  std::error_code error;
  const std::filesystem::path resolved =
      std::filesystem::weakly_canonical(std::filesystem::absolute(path), error);
  return !error && resolved == kDefaultPrinterPath;
}

}  // namespace

PrinterDevice PrinterDeviceFor(const char* variable) {
  if (variable == nullptr || variable[0] == '\0') {
    return {kDefaultPrinterPath, false};
  }
  return {variable, !LeadsToDefaultDevice(variable)};
}

PrinterDevice PrinterDeviceFromEnvironment() {
  return PrinterDeviceFor(std::getenv("QUORVEL_PRINTER"));
}

IoStatus PrintReport(const PrinterDevice& device, std::string_view report) {
  // A report reaches the printer whole: no console event cuts it short.
  const HeldConsoleEvents held;
  const auto failure = [&](int number) {
    return Failure({number, kPrinterUnit, device.path});
  };
  const int writable =
      OpenPath(device.path,
               O_WRONLY | O_APPEND | (device.createIfMissing ? O_CREAT : 0));
  if (writable < 0) {
    int error = errno;
    if (RefusedForWantOfRights(error)) {
      // Readable but not writable: the open succeeds and the report's first
      // record meets the read-only file.
      const int readable = OpenPath(device.path, O_RDONLY);
      if (readable >= 0) {
        close(readable);
        return failure(kErrorWriteToReadOnly);
      }
      error = errno;
    }
    return failure(OpenFailureNumber(error));
  }
  const OpenPrinter printer(writable);
  // Sessions printing at the same moment take turns, so their reports never
  // interleave. A printer that cannot be locked is printed to all the same.
  while (flock(printer.fd(), LOCK_EX) != 0 && errno == EINTR) {
  }
  // A file is cut back to its size before the report when the write fails
  // part-way (a full disk, a file size limit): no half report stays behind.
  struct stat before {};
  const bool regularFile =
      fstat(printer.fd(), &before) == 0 && S_ISREG(before.st_mode);
  if (!WriteFully(printer.fd(), report)) {
    if (regularFile) {
      [[maybe_unused]] const int truncated =
          ftruncate(printer.fd(), before.st_size);
    }
    return failure(kErrorDuringWrite);
  }
  return {};
}

}  // namespace quorvel
