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

// Diagnostics that no I/O unit raises: the hardware faults, reported like
// severe errors (unit and file unused), and the console event, whose IoError
// carries the event name ("control-C", "control-BREAK", "window-CLOSE") as
// its file.
inline constexpr int kErrorAccessViolation = 157;
inline constexpr int kErrorIntegerDivideByZero = 164;
inline constexpr int kErrorStackOverflow = 170;
inline constexpr int kErrorConsoleEvent = 200;

// The diagnostic line of `error`, ended by LF, e.g.
// "pelmor: severe (24): end-of-file during read, unit -4, file CONIN$\n".
// Every number but kErrorConsoleEvent is severe; a number outside the
// program's table gets a generic message with unit and file. The file name
// shows its control characters as escapes (\n, \t, \xHH) and, when over
// 1024 characters, is shortened in its middle ("..."), so the line is always
// one line of bounded length.
std::string DiagnosticLine(const IoError& error);

// Writes the diagnostic line and the traceback of the calling thread (the
// caller's frame first; the report's own frames left out) to standard error
// in one write, then ends the process with status error.number & 0xFF.
// Precondition: `error` is severe (not kErrorConsoleEvent).
[[noreturn]] void ReportFatalError(const IoError& error);

}  // namespace quorvel

#endif  // QUORVEL_IO_FATAL_REPORT_H_
