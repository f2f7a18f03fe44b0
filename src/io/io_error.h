// The error value of every console, parser and printer failure.
//
// A failing read, parse, write or open does not end the process where it
// happens: it returns an IoStatus (a std::expected) holding an IoError,
// which travels up the call chain to main(), the one place that writes the
// diagnostic and ends the process. Tests of any routine can therefore look
// at the error it raised.

#ifndef QUORVEL_IO_IO_ERROR_H_
#define QUORVEL_IO_IO_ERROR_H_

#include <expected>
#include <string>
#include <utility>

#include "io/call_stack.h"

namespace quorvel {

// Error numbers that this program can raise. Their message texts live with
// the fatal report (fatal_report.h).
inline constexpr int kErrorPermissionDenied = 9;
inline constexpr int kErrorFileExists = 10;
inline constexpr int kErrorRecordTooLong = 22;
inline constexpr int kErrorEndOfFile = 24;
inline constexpr int kErrorFileNotFound = 29;
inline constexpr int kErrorOpenFailure = 30;
inline constexpr int kErrorDuringWrite = 38;
inline constexpr int kErrorDuringRead = 39;
inline constexpr int kErrorNoSuchDevice = 42;
inline constexpr int kErrorBadFileName = 43;
inline constexpr int kErrorWriteToReadOnly = 47;
inline constexpr int kErrorSyntax = 59;
inline constexpr int kErrorInputConversion = 64;

// Units and the file names that diagnostics show for them. The printer's
// file name is the path in use, so it has no fixed name here.
inline constexpr int kConsoleOutputUnit = -1;
inline constexpr const char* kConsoleOutputFile = "CONOUT$";
inline constexpr int kConsoleInputUnit = -4;
inline constexpr const char* kConsoleInputFile = "CONIN$";
inline constexpr int kInternalReadUnit = -5;
inline constexpr const char* kInternalReadFile = "Internal List-Directed Read";
inline constexpr int kPrinterUnit = 1;

struct IoError {
  IoError() = default;
  IoError(int number, int unit, std::string file)
      : number(number), unit(unit), file(std::move(file)) {}

  int number = 0;    // error number, e.g. kErrorEndOfFile
  int unit = 0;      // signed unit number, e.g. kConsoleInputUnit
  std::string file;  // file name shown in the diagnostic
  CallStack origin;  // where the error arose: recorded by Failure

  // Errors are the same error wherever they arose.
  friend bool operator==(const IoError& a, const IoError& b) {
    return a.number == b.number && a.unit == b.unit && a.file == b.file;
  }
};

// Outcome of an operation that either succeeds (with a value) or fails
// with an IoError.
template <typename Value>
using IoResult = std::expected<Value, IoError>;
using IoStatus = IoResult<void>;

// The failure of an operation that has just met `error`. Records the calls
// active here, from the caller on, as the error's origin (unless it has
// one), for the traceback of its diagnostic.
std::unexpected<IoError> Failure(IoError error);

// Returns the failure of `expression` (an IoStatus) from the calling
// function, which returns an IoStatus or IoResult.
#define QUORVEL_TRY(expression)                                  \
  do {                                                           \
    if (auto quorvelStatus_ = (expression); !quorvelStatus_) {   \
      return std::unexpected(std::move(quorvelStatus_.error())); \
    }                                                            \
  } while (false)

// Declares `name` as the value of `expression` (an IoResult), or returns
// its failure from the calling function.
#define QUORVEL_TRY_ASSIGN(name, expression)                  \
  auto name##Result_ = (expression);                          \
  if (!name##Result_) {                                       \
    return std::unexpected(std::move(name##Result_.error())); \
  }                                                           \
  auto name = std::move(*name##Result_)

inline IoError ConsoleOutputError(int number) {
  return {number, kConsoleOutputUnit, kConsoleOutputFile};
}
inline IoError ConsoleInputError(int number) {
  return {number, kConsoleInputUnit, kConsoleInputFile};
}
inline IoError InternalReadError(int number) {
  return {number, kInternalReadUnit, kInternalReadFile};
}

}  // namespace quorvel

#endif  // QUORVEL_IO_IO_ERROR_H_
