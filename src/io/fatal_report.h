// Fatal run-time diagnostics on standard error.
//
// A severe error is one line "pelmor: severe (N): <message>" followed by a
// traceback of at most 20 frames, written to standard error in one write;
// the process then ends with status N & 0xFF. A console event is the line
// "pelmor: error (200): program aborting due to <event> event" alone.

#ifndef QUORVEL_IO_FATAL_REPORT_H_
#define QUORVEL_IO_FATAL_REPORT_H_

#include <string>

#include "io/io_error.h"

namespace quorvel {

// The diagnostic line of `error`, ended by LF, e.g.
// "pelmor: severe (24): end-of-file during read, unit -4, file CONIN$\n".
std::string DiagnosticLine(const IoError& error);

// Writes the diagnostic line and the traceback of the calling thread to
// standard error in one write, then ends the process with status
// error.number & 0xFF.
[[noreturn]] void ReportFatalError(const IoError& error);

}  // namespace quorvel

#endif  // QUORVEL_IO_FATAL_REPORT_H_
