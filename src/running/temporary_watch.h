// The named temporary files of the outputs, removed when a signal ends the
// process: every signal whose default action ends it and that can be caught
// (SIGKILL cannot; the unnamed files of output_file.h need no removal).
// A signal whose handler is not the default one (ignored, as SIGPIPE is
// here, or handled by someone else) is left alone.

#ifndef QUORVEL_RUNNING_TEMPORARY_WATCH_H_
#define QUORVEL_RUNNING_TEMPORARY_WATCH_H_

#include <signal.h>

#include <span>
#include <string>

namespace quorvel::running {

// The files watched at once: an output and a chart.
inline constexpr int kWatchedTemporaries = 2;

// Blocks every signal on the calling thread while it lives, so that a file
// is created and watched, or named and renamed, without a signal between.
class SignalsBlocked {
 public:
  SignalsBlocked();
  ~SignalsBlocked();
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;

 private:
  sigset_t previous_;
};

// Removes `path` if a signal ends the process before ForgetTemporary, and
// installs the handlers the first time. Returns the watch's slot, or -1 when
// kWatchedTemporaries files are watched already or the path is longer than
// a path can be (then the file is not watched).
int WatchTemporary(const std::string& path);
// Stops watching the slot's file; nothing for -1.
void ForgetTemporary(int slot);

// The signals that end the process by default and that the handlers catch:
// the standard ones and the real-time ones.
std::span<const int> TerminatingSignals();

}  // namespace quorvel::running

#endif  // QUORVEL_RUNNING_TEMPORARY_WATCH_H_
