#include "running/temporary_watch.h"

#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <vector>

namespace quorvel::running {
namespace {

// The standard signals whose default action ends the process (man 7
// signal), those that cannot be caught aside.
constexpr int kStandardSignals[] = {
    SIGHUP,  SIGINT,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,
    SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU,
    SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS,
};

// Plain static storage, readable from a handler on any thread: a slot's
// path is written before it is marked set (release), and read only after
// the mark is seen (acquire). A lock-free atomic is safe in a handler.
struct Slot {
  char path[PATH_MAX];
  std::atomic<bool> set;
};
static_assert(std::atomic<bool>::is_always_lock_free);
Slot gSlots[kWatchedTemporaries];

extern "C" void RemoveTemporariesAndDie(int signalNumber) {
  for (const Slot& slot : gSlots) {
    if (slot.set.load(std::memory_order_acquire)) unlink(slot.path);
  }
  struct sigaction fallback = {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signalNumber, &fallback, nullptr);
  // Blocked while this handler runs: delivered, with the default action,
  // when it returns (a fault recurs at once).
  raise(signalNumber);
}

void InstallHandlers() {
  struct sigaction action = {};
  action.sa_handler = RemoveTemporariesAndDie;
  sigfillset(&action.sa_mask);
  for (const int signalNumber : TerminatingSignals()) {
    struct sigaction current = {};
    if (sigaction(signalNumber, nullptr, &current) != 0) continue;
    if (current.sa_handler != SIG_DFL || (current.sa_flags & SA_SIGINFO) != 0) {
      continue;
    }
    sigaction(signalNumber, &action, nullptr);
  }
}

}  // namespace

SignalsBlocked::SignalsBlocked() {
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &previous_);
}

SignalsBlocked::~SignalsBlocked() {
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

int WatchTemporary(const std::string& path) {
  static const bool installed = (InstallHandlers(), true);
  (void)installed;
  if (path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < kWatchedTemporaries; ++i) {
    Slot& slot = gSlots[i];
    if (slot.set.load(std::memory_order_relaxed)) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.set.store(true, std::memory_order_release);
    return i;
  }
  return -1;
}

void ForgetTemporary(int slot) {
  if (slot >= 0) gSlots[slot].set.store(false, std::memory_order_release);
}

std::span<const int> TerminatingSignals() {
  static const std::vector<int> signals = [] {
    std::vector<int> all(std::begin(kStandardSignals),
                         std::end(kStandardSignals));
    for (int realTime = SIGRTMIN; realTime <= SIGRTMAX; ++realTime) {
      all.push_back(realTime);
    }
    return all;
  }();
  return signals;
}

}  // namespace quorvel::running
