#include "io/printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "io/fd_record_target.h"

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

}  // namespace

PrinterDevice PrinterDeviceFromEnvironment() {
  const char* path = std::getenv("QUORVEL_PRINTER");
  if (path != nullptr && path[0] != '\0') return {path, true};
  return {kDefaultPrinterPath, false};
}

PrinterConnection::~PrinterConnection() { Close(); }

IoStatus PrinterConnection::Open(const PrinterDevice& device) {
  path_ = device.path;
  readOnly_ = false;
  fd_ = OpenPath(path_,
                 O_WRONLY | O_APPEND | (device.createIfMissing ? O_CREAT : 0));
  if (fd_ >= 0) return {};
  int error = errno;
  if (RefusedForWantOfRights(error)) {
    // Readable but not writable: the open succeeds and the first record
    // reports the read-only file.
    fd_ = OpenPath(path_, O_RDONLY);
    if (fd_ >= 0) {
      readOnly_ = true;
      return {};
    }
    error = errno;
  }
  return IoError{OpenFailureNumber(error), kPrinterUnit, path_};
}

IoStatus PrinterConnection::Write(std::string_view bytes) {
  if (readOnly_) return IoError{kErrorWriteToReadOnly, kPrinterUnit, path_};
  if (!WriteFully(fd_, bytes)) {
    return IoError{kErrorDuringWrite, kPrinterUnit, path_};
  }
  return {};
}

void PrinterConnection::Close() {
  if (fd_ < 0) return;
  close(fd_);
  fd_ = -1;
}

}  // namespace quorvel
