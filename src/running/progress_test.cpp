/*
 * Tests Progress on both ends of a pseudo-terminal, where isatty holds for the end it writes to,
 * and on a pipe, where it does not. The master end is read without blocking, so Written returns
 * whatever has been drawn so far and an empty string when nothing has. The cases cover drawing and
 * erasing, the quiet time and silence off a terminal.
 */
#include "running/progress.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <string>

namespace quorvel::running {
namespace {

// Both ends of a pseudo-terminal: Progress writes to the terminal end, the
// test reads what it wrote from the other.
class TerminalPair {
 public:
  TerminalPair() {
    EXPECT_EQ(openpty(&master_, &terminal_, nullptr, nullptr, nullptr), 0);
    // Without O_NONBLOCK, the read in Written would wait for output that never comes once the
    // master end is drained.
    fcntl(master_, F_SETFL, O_NONBLOCK);
  }
  ~TerminalPair() {
    close(master_);
    close(terminal_);
  }
  int terminal() const { return terminal_; }
  std::string Written() {
    std::string text;
    char buffer[256];
    ssize_t count;
    // Stops when read gives 0 or fails, as it does with EAGAIN on the drained non-blocking master.
    while ((count = read(master_, buffer, sizeof buffer)) > 0) {
      text.append(buffer, static_cast<std::size_t>(count));
    }
    return text;
  }

 private:
  int master_ = -1;
  int terminal_ = -1;
};

TEST(ProgressTest, ShowsRowsOnATerminalAndErasesThem) {
  TerminalPair pair;
  {
    // A quiet time of zero lets the first Update draw at once: 50 * 100 / 200 gives 25%.
    Progress progress(pair.terminal(), 200, std::chrono::milliseconds(0));
    progress.Update(50);
    EXPECT_EQ(pair.Written(), "\r\x1b[Kquorvel: 50 rows of 200 (25%)");
    // Redrawn at most a few times a second.
    progress.Update(60);
    // The second Update comes well within the redraw time of the first.
    EXPECT_EQ(pair.Written(), "");
  }
  // Leaving the scope runs the destructor, which erases the line it drew.
  EXPECT_EQ(pair.Written(), "\r\x1b[K");
}

TEST(ProgressTest, SilentInTheFirstSecond) {
  TerminalPair pair;
  {
    // The default quiet time of one second has not passed, so nothing is drawn and nothing needs
    // erasing.
    Progress progress(pair.terminal(), std::nullopt);
    progress.Update(50);
  }
  EXPECT_EQ(pair.Written(), "");
}

TEST(ProgressTest, SilentWhenNotATerminal) {
  int pipeEnds[2];
  ASSERT_EQ(pipe2(pipeEnds, O_NONBLOCK), 0);
  {
    Progress progress(pipeEnds[1], 10, std::chrono::milliseconds(0));
    progress.Update(5);
  }
  char byte;
  // The empty non-blocking pipe gives -1 rather than waiting.
  EXPECT_EQ(read(pipeEnds[0], &byte, 1), -1);
  close(pipeEnds[0]);
  close(pipeEnds[1]);
}

}  // namespace
}  // namespace quorvel::running
