// A line far longer than any buffer goes through the console reader without
// the reader's memory growing with it.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sstream>
#include <string>

#include "program_runner.h"

namespace quorvel {
namespace {

struct DriverReport {
  long long bytes = -1;
  long records = -1;
  std::string first;
  long maxrssKib = -1;
};

DriverReport ParseReport(const std::string& output) {
  DriverReport report;
  std::istringstream in(output);
  std::string key;
  while (in >> key) {
    if (key == "bytes") in >> report.bytes;
    if (key == "records") in >> report.records;
    if (key == "first") in >> report.first;
    if (key == "maxrss_kib") in >> report.maxrssKib;
  }
  return report;
}

constexpr char kHead[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr char kTail[] = "\r\nsecond line\n";
constexpr std::size_t kPiece = std::size_t{1} << 20;

// Runs the driver on a line of the 26-letter head and `pieces` MiB, written
// through the pipe a MiB at a time, then CR LF and a second line.
DriverReport ReadThroughDriver(std::size_t pieces) {
  testing::ProgramOptions options;
  options.argv = {QUORVEL_DRIVER_DIR "/line_memory_driver"};
  testing::ChildProcess child(options);
  child.WriteInput(kHead);
  const std::string piece(kPiece, '7');
  for (std::size_t i = 0; i < pieces; ++i) child.WriteInput(piece);
  child.WriteInput(kTail);
  const testing::ProgramResult result = child.Finish();
  EXPECT_EQ(result.exitStatus, 0) << result.stderrText;
  return ParseReport(result.stdoutText);
}

TEST(LineMemoryTest, HundredMegabyteLineKeepsPeakMemorySmall) {
  // A driver that died early must fail the test, not end it by SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  constexpr std::size_t kPieces = 100;
  const DriverReport small = ReadThroughDriver(0);
  const DriverReport large = ReadThroughDriver(kPieces);

  EXPECT_EQ(large.bytes,
            static_cast<long long>(sizeof kHead - 1 + kPieces * kPiece +
                                   sizeof kTail - 1));
  EXPECT_EQ(large.records, 2);
  EXPECT_EQ(large.first, "ABCDEFGHIJKLMNOPQ");
  ASSERT_GT(large.maxrssKib, 0);
  RecordProperty("maxrss_kib_empty_line", std::to_string(small.maxrssKib));
  RecordProperty("maxrss_kib_100mb_line", std::to_string(large.maxrssKib));
  std::printf("peak RSS: %ld KiB for a short line, %ld KiB for 100 MiB\n",
              small.maxrssKib, large.maxrssKib);
  EXPECT_LT(large.maxrssKib, 64 * 1024);
  // The long line costs no more than a short one, give or take page noise.
  EXPECT_LT(large.maxrssKib - small.maxrssKib, 4 * 1024);
}

}  // namespace
}  // namespace quorvel
