#include "running/temporary_watch.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "io/testing/scratch_folder.h"

namespace quorvel::running {
namespace {

// How a child that watches `path` and then gets `signalNumber` ends.
int EndOfWatchingChild(const std::string& path, int signalNumber,
                       bool ignored) {
  const pid_t child = ::fork();
  if (child == 0) {
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    if (ignored) ::signal(signalNumber, SIG_IGN);
    std::ofstream(path) << "partial";
    if (WatchTemporary(path) < 0) ::_exit(2);
    ::kill(::getpid(), signalNumber);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

// Every signal that ends the process by default removes the file on its
// way, the real-time ones included; the process still ends by that signal.
TEST(TemporaryWatchTest, EverySignalThatEndsTheProcessRemovesTheFile) {
  const auto signals = TerminatingSignals();
  for (const int named : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM,
                          SIGXCPU, SIGSEGV, SIGRTMIN, SIGRTMAX}) {
    EXPECT_NE(std::ranges::find(signals, named), signals.end()) << named;
  }
  testing::ScratchFolder folder;
  const std::string path = folder.File(".quorvel-abcdef");
  for (const int signalNumber : signals) {
    SCOPED_TRACE(signalNumber);
    // A handler installed by someone else (the sanitizers catch faults)
    // is left alone.
    struct sigaction current = {};
    ASSERT_EQ(::sigaction(signalNumber, nullptr, &current), 0);
    if (current.sa_handler != SIG_DFL) continue;
    const int status = EndOfWatchingChild(path, signalNumber, false);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), signalNumber);
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

// A signal the process ignores goes on being ignored.
TEST(TemporaryWatchTest, AnIgnoredSignalStaysIgnored) {
  testing::ScratchFolder folder;
  const std::string path = folder.File(".quorvel-abcdef");
  const int status = EndOfWatchingChild(path, SIGHUP, true);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace quorvel::running
