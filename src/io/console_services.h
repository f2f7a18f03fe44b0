// Process-wide console services: start-up, clearing the screen, the normal
// end, and the console events (SIGINT, SIGQUIT, SIGHUP) and hardware faults.
// These are the only routines, with the fatal report, that touch the process.

#ifndef QUORVEL_IO_CONSOLE_SERVICES_H_
#define QUORVEL_IO_CONSOLE_SERVICES_H_

#include <signal.h>

namespace quorvel {

// Runs once before the main loop: holds closed standard descriptors with
// /dev/null, sets round-to-nearest with every floating-point exception
// masked, ignores SIGPIPE, and installs the handlers of the console events
// and of the hardware faults (on an alternate signal stack).
void InitializeProcess();

// Clears the screen when `fd` is a terminal by writing ESC [ H ESC [ 2 J to
// it; writes nothing otherwise. Never fails and never reports.
void ClearScreen(int fd);

// Ends the process normally with exit status 0, writing nothing.
[[noreturn]] void StopProgram();

// Holds the console events (SIGINT, SIGQUIT, SIGHUP) back while it lives, so
// that what is being written (a printed report, a severe diagnostic) is
// written whole. An event that arrives meanwhile waits, and takes effect
// when the hold ends; a process that ends first drops it.
class HeldConsoleEvents {
 public:
  HeldConsoleEvents();
  ~HeldConsoleEvents();
  HeldConsoleEvents(const HeldConsoleEvents&) = delete;
  HeldConsoleEvents& operator=(const HeldConsoleEvents&) = delete;

 private:
  sigset_t saved_;
};

}  // namespace quorvel

#endif  // QUORVEL_IO_CONSOLE_SERVICES_H_
