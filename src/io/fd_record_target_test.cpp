#include "io/fd_record_target.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "gtest/gtest.h"

namespace quorvel {
namespace {

// Reads `fd` to its end.
std::string ReadAll(int fd) {
  std::string data;
  char buffer[4096];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return data;
    data.append(buffer, static_cast<std::size_t>(count));
  }
}

TEST(FdRecordTargetTest, WritesRecordsToAPipeInOrder) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  FdRecordTarget target(fds[1], kPrinterUnit, "/dev/lp0");
  EXPECT_TRUE(target.Write("  first\r\n").has_value());
  EXPECT_TRUE(target.Write("").has_value());
  EXPECT_TRUE(target.Write("   \f\r\n").has_value());
  EXPECT_TRUE(target.Write("  prompt? ").has_value());
  ::close(fds[1]);
  EXPECT_EQ(ReadAll(fds[0]), "  first\r\n   \f\r\n  prompt? ");
  ::close(fds[0]);
}

std::atomic<int> interruptions{0};
void CountInterruption(int) { ++interruptions; }

// A record larger than the pipe holds, written while signals interrupt the
// blocked writer: write(2) returns short counts and EINTR, and every byte
// must still arrive once, in order.
TEST(FdRecordTargetTest, CompletesWritesInterruptedBySignals) {
  struct sigaction action = {};
  action.sa_handler = CountInterruption;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: the interrupted write returns
  struct sigaction saved;
  ASSERT_EQ(::sigaction(SIGUSR1, &action, &saved), 0);
  interruptions = 0;

  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::string record(1 << 20, '\0');
  for (std::size_t i = 0; i < record.size(); ++i) {
    record[i] = static_cast<char>('A' + i % 23);
  }

  std::atomic<bool> done{false};
  IoStatus status;
  std::thread writer([&] {
    FdRecordTarget target(fds[1], kConsoleOutputUnit, kConsoleOutputFile);
    status = target.Write(record);
    done = true;
    ::close(fds[1]);
  });
  std::thread interrupter([&, handle = writer.native_handle()] {
    while (!done) {
      ::pthread_kill(handle, SIGUSR1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  // Read slowly, so that the writer blocks on a full pipe again and again.
  std::string received;
  char buffer[8192];
  for (;;) {
    const ssize_t count = ::read(fds[0], buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    received.append(buffer, static_cast<std::size_t>(count));
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  interrupter.join();  // before the writer's handle goes away
  writer.join();
  ::close(fds[0]);
  ::sigaction(SIGUSR1, &saved, nullptr);

  EXPECT_TRUE(status.has_value());
  EXPECT_GT(interruptions.load(), 0);
  EXPECT_EQ(received.size(), record.size());
  EXPECT_TRUE(received == record);
}

// A non-blocking descriptor whose reader is late: the pipe fills, write(2)
// says EAGAIN, and the record must still arrive whole instead of failing.
TEST(FdRecordTargetTest, WaitsOnAFullNonBlockingDescriptor) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::fcntl(fds[1], F_SETFL, O_NONBLOCK), 0);
  const std::string record(1 << 20, 'q');
  std::string received;
  std::thread lateReader([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    received = ReadAll(fds[0]);
  });
  FdRecordTarget target(fds[1], kConsoleOutputUnit, kConsoleOutputFile);
  const IoStatus status = target.Write(record);
  ::close(fds[1]);
  lateReader.join();
  ::close(fds[0]);
  EXPECT_TRUE(status.has_value());
  EXPECT_TRUE(received == record) << received.size() << " bytes arrived";
}

struct FailingCase {
  const char* name;
  std::function<int()> open;  // returns the descriptor to write to
};

TEST(FdRecordTargetTest, FailedWriteIsErrorDuringWriteOnItsUnit) {
  const sighandler_t savedSigpipe = ::signal(SIGPIPE, SIG_IGN);
  const FailingCase cases[] = {
      {"full device", [] { return ::open("/dev/full", O_WRONLY); }},
      {"descriptor opened for reading",
       [] { return ::open("/dev/null", O_RDONLY); }},
      {"pipe without reader",
       [] {
         int fds[2];
         if (::pipe(fds) != 0) return -1;
         ::close(fds[0]);
         return fds[1];
       }},
  };
  for (const FailingCase& c : cases) {
    const int fd = c.open();
    ASSERT_GE(fd, 0) << c.name;
    FdRecordTarget target(fd, kPrinterUnit, "/tmp/printer-out");
    const IoStatus status = target.Write("  record\r\n");
    ASSERT_FALSE(status.has_value()) << c.name;
    EXPECT_EQ(status.error(),
              (IoError{kErrorDuringWrite, kPrinterUnit, "/tmp/printer-out"}))
        << c.name;
    ::close(fd);
  }
  ::signal(SIGPIPE, savedSigpipe);

  FdRecordTarget closed(-1, kConsoleOutputUnit, kConsoleOutputFile);
  const IoStatus status = closed.Write("x\r\n");
  ASSERT_FALSE(status.has_value());
  EXPECT_EQ(status.error(), ConsoleOutputError(kErrorDuringWrite));
}

}  // namespace
}  // namespace quorvel
