/*
 * Checks LineReader against a StringSource that hands out the input in chunks of chosen sizes, so
 * records, CRs and Ctrl-Z marks are split across reads. Real pipes check FdByteSource against
 * signals, non-blocking descriptors and closed descriptors. TextEquals is checked for blank
 * padding in both argument orders.
 */
#include "io/line_input.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "io/testing/console_doubles.h"

namespace quorvel {
namespace {

using testing::StringSource;

// Copies all 20 characters, so bytes that a read should have overwritten show up in the
// comparison.
std::string Text(const TextVariable& text) {
  return std::string(text.data(), text.size());
}

// The text variable a record should leave: `visible` and blanks up to 20.
std::string Padded(std::string visible) {
  // Pads with blanks, or cuts, to exactly kTextLength characters.
  visible.resize(kTextLength, ' ');
  return visible;
}

// `head` followed by `count` copies of `fill`.
std::string HeadAndFill(char head, std::size_t count, char fill) {
  // Returns count + 1 characters: `head` first, then `fill`.
  std::string text(count + 1, fill);
  text.front() = head;
  return text;
}

// One input read at one field width. Each entry of `texts` is a record that must succeed, and the
// call after the last one must fail with error 24.
struct RecordCase {
  const char* name;
  std::string input;
  int width;
  std::vector<std::string> texts;  // one per record before the end of input
};

std::vector<RecordCase> RecordCases() {
  const std::string digits30 = "123456789012345678901234567890";
  // In "1\r5" the CR is not before an LF, so it stays. In "\r\r\n" only the second CR is dropped.
  // In "7\r" the held CR is kept at end of input. A width of 24 over 20 characters hides 4
  // columns: digits30 shows substr(4, 20), "ab" shows only blanks, and "abcdefg" shows "efg".
  return {
      {"empty input", "", 17, {}},
      {"LF lines", "1500\n2.5\n", 17, {Padded("1500"), Padded("2.5")}},
      {"CR LF lines", "1500\r\n2.5\r\n", 17, {Padded("1500"), Padded("2.5")}},
      {"empty lines", "\n\r\n", 17, {Padded(""), Padded("")}},
      {"last line without LF", "12\n34", 17, {Padded("12"), Padded("34")}},
      {"CR kept away from the LF",
       "1\r5\n\r\r\n7\r",
       17,
       {Padded("1\r5"), Padded("\r"), Padded("7\r")}},
      {"lone Ctrl-Z ends the input", "12\n\x1a\n99\n", 17, {Padded("12")}},
      {"Ctrl-Z with CR LF", "\x1a\r\n99\n", 17, {}},
      {"Ctrl-Z without LF at the end", "7\n\x1a", 17, {Padded("7")}},
      {"Ctrl-Z with more is data",
       "\x1az\n\x1a\r",
       17,
       {Padded("\x1az"), Padded("\x1a\r")}},
      {"30 digits through 17 columns",
       digits30 + "\n7\n",
       17,
       {Padded(digits30.substr(0, 17)), Padded("7")}},
      {"answer through 5 columns",
       "Y    more text\nyes\n",
       5,
       {Padded("Y"), Padded("yes")}},
      {"field wider than the text",
       digits30 + "\nab\n",
       24,
       {digits30.substr(4, 20), std::string(20, ' ')}},
      {"field wider than the text, short line",
       "abcdefg\n",
       24,
       {Padded("efg")}},
  };
}

TEST(ReadLineFieldTest, RecordsInAnyChunking) {
  for (const RecordCase& c : RecordCases()) {
    // Chunks of 1 to 3 bytes split CR LF pairs and Ctrl-Z lines across fills, while 4096 delivers
    // the whole input in one read.
    for (const std::size_t chunk : {1, 2, 3, 4096}) {
      SCOPED_TRACE(::testing::Message() << c.name << ", chunks of " << chunk);
      StringSource source(c.input, chunk);
      LineReader reader(source);
      for (const std::string& expected : c.texts) {
        TextVariable text;
        // Filling with '#' exposes any position that ReadLineField leaves unwritten.
        text.fill('#');
        const IoStatus status = reader.ReadLineField(text, c.width);
        ASSERT_TRUE(status.has_value()) << "error " << status.error().number;
        EXPECT_EQ(Text(text), expected);
      }
      TextVariable text;
      const IoStatus end = reader.ReadLineField(text, c.width);
      ASSERT_FALSE(end.has_value());
      EXPECT_EQ(end.error(), ConsoleInputError(kErrorEndOfFile));
      EXPECT_EQ(end.error().unit, -4);
      EXPECT_EQ(end.error().file, "CONIN$");
    }
  }
}

// A line longer than the reader's buffer whose CR lands at the end of one
// fill and whose LF begins the next; then a Ctrl-Z line split the same way.
TEST(ReadLineFieldTest, CarriageReturnAcrossBufferFills) {
  // 4095 characters plus CR LF is 4097 bytes. With 4096-byte reads, the first fill ends on the CR
  // and the second begins with the LF, so the held CR must be dropped rather than kept as data.
  const std::string longLine = HeadAndFill('9', 4094, '0') + "\r\n";
  StringSource source(longLine + "\x1a\r\n", 4096);
  LineReader reader(source);
  TextVariable text;
  ASSERT_TRUE(reader.ReadLineField(text, 17).has_value());
  EXPECT_EQ(Text(text), Padded(HeadAndFill('9', 16, '0')));
  const IoStatus end = reader.ReadLineField(text, 17);
  ASSERT_FALSE(end.has_value());
  EXPECT_EQ(end.error(), ConsoleInputError(kErrorEndOfFile));
}

TEST(ReadLineFieldTest, LongLinesAreDroppedUpToTheirEnd) {
  // The first record starts with Ctrl-Z but has 12288 more bytes, so it is data. At width 24, the
  // 10000 fives fill all 20 visible columns, and the CR before the LF is dropped.
  std::string input = HeadAndFill('\x1a', 3 * 4096, 'x') + "\n";
  input += std::string(10000, '5') + "\r" + "\n";
  input += "next\n";
  StringSource source(input, 1000);
  LineReader reader(source);
  TextVariable text;
  ASSERT_TRUE(reader.ReadLineField(text, 17).has_value());
  EXPECT_EQ(Text(text), Padded(HeadAndFill('\x1a', 16, 'x')));
  ASSERT_TRUE(reader.ReadLineField(text, 24).has_value());
  EXPECT_EQ(Text(text), std::string(20, '5'));
  ASSERT_TRUE(reader.ReadLineField(text, 5).has_value());
  EXPECT_EQ(Text(text), Padded("next"));
}

TEST(ReadLineFieldTest, ReadFailures) {
  struct FailureCase {
    const char* name;
    std::string input;
    ssize_t readResult;
    int records;  // read before the failure
    int error;
  };
  // EPIPE counts as end of input, so "34" is still returned as a record before error 24 comes. Any
  // other read failure gives 39, even with a partial record pending.
  const FailureCase cases[] = {
      {"EIO at once", "", -EIO, 0, kErrorDuringRead},
      {"EIO inside a line", "12\n34", -EIO, 1, kErrorDuringRead},
      {"EBADF", "", -EBADF, 0, kErrorDuringRead},
      {"EPIPE at once", "", -EPIPE, 0, kErrorEndOfFile},
      {"EPIPE ends the last line", "12\n34", -EPIPE, 2, kErrorEndOfFile},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    StringSource source(c.input, 4096, c.readResult);
    LineReader reader(source);
    TextVariable text;
    for (int i = 0; i < c.records; ++i) {
      ASSERT_TRUE(reader.ReadLineField(text, 17).has_value());
    }
    const IoStatus status = reader.ReadLineField(text, 17);
    ASSERT_FALSE(status.has_value());
    EXPECT_EQ(status.error(), ConsoleInputError(c.error));
  }
}

// The reader takes only what a record needs: a line already in the buffer
// is served without another read.
TEST(ReadLineFieldTest, BufferedLinesNeedNoRead) {
  StringSource source("1\n2\n3\n", 4096);
  LineReader reader(source);
  TextVariable text;
  for (const char* expected : {"1", "2", "3"}) {
    ASSERT_TRUE(reader.ReadLineField(text, 17).has_value());
    EXPECT_EQ(Text(text), Padded(expected));
  }
  // All three records fit in the first fill, so the source is asked only once.
  EXPECT_EQ(source.reads(), 1);
}

// The signal handler touches only this atomic counter.
std::atomic<int> alarms{0};
void CountAlarm(int) { alarms.fetch_add(1); }

// A signal that interrupts the blocked read(2) must not end the record.
TEST(FdByteSourceTest, ReadRetriesAfterSignal) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  struct sigaction action {};
  action.sa_handler = CountAlarm;  // no SA_RESTART: read fails with EINTR
  struct sigaction previous {};
  ASSERT_EQ(sigaction(SIGALRM, &action, &previous), 0);

  // Only this thread may take the alarm, so that it lands in its read.
  sigset_t alarmSet;
  sigemptyset(&alarmSet);
  sigaddset(&alarmSet, SIGALRM);
  // The writer thread inherits the blocked mask, and this thread then unblocks SIGALRM, so only
  // this thread's blocked read(2) can take the alarm.
  pthread_sigmask(SIG_BLOCK, &alarmSet, nullptr);
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(write(fds[1], "42\n", 3), 3);
  });
  pthread_sigmask(SIG_UNBLOCK, &alarmSet, nullptr);
  itimerval timer{};
  // A one-shot 50 ms timer fires while the read still waits for the writer's data, which comes at
  // 300 ms.
  timer.it_value.tv_usec = 50000;
  alarms = 0;
  setitimer(ITIMER_REAL, &timer, nullptr);

  FdByteSource source(fds[0]);
  LineReader reader(source);
  TextVariable text;
  const IoStatus status = reader.ReadLineField(text, 17);
  writer.join();
  sigaction(SIGALRM, &previous, nullptr);
  close(fds[0]);
  close(fds[1]);
  // Exactly one interruption occurred, and the record still arrived whole.
  EXPECT_EQ(alarms.load(), 1);
  ASSERT_TRUE(status.has_value()) << "error " << status.error().number;
  EXPECT_EQ(Text(text), Padded("42"));
}

// A non-blocking standard input with nothing typed yet: read(2) says EAGAIN,
// which must wait for the line rather than fail as a broken input.
TEST(FdByteSourceTest, WaitsForInputOnANonBlockingDescriptor) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // The read end is non-blocking, so the first read sees EAGAIN and must poll. Once the writer
  // closes its end, the second call meets EOF and gives 24.
  ASSERT_EQ(::fcntl(fds[0], F_SETFL, O_NONBLOCK), 0);
  std::thread lateWriter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(::write(fds[1], "345\n", 4), 4);
    ::close(fds[1]);
  });
  FdByteSource source(fds[0]);
  LineReader reader(source);
  TextVariable text;
  const IoStatus first = reader.ReadLineField(text, 17);
  const IoStatus second = reader.ReadLineField(text, 17);
  lateWriter.join();
  ::close(fds[0]);
  ASSERT_TRUE(first.has_value()) << first.error().number;
  ASSERT_FALSE(second.has_value());
  EXPECT_EQ(second.error(), ConsoleInputError(kErrorEndOfFile));
}

TEST(FdByteSourceTest, EndOfInputAndFailures) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(write(fds[1], "7\n", 2), 2);
  close(fds[1]);
  FdByteSource source(fds[0]);
  char buffer[16];
  EXPECT_EQ(source.Read(buffer, sizeof buffer), 2);
  EXPECT_EQ(source.Read(buffer, sizeof buffer), 0);
  close(fds[0]);
  // Reading a closed descriptor gives -EBADF, following the -errno convention.
  EXPECT_EQ(source.Read(buffer, sizeof buffer), -EBADF);
}

TEST(TextEqualsTest, PadsTheShorterTextWithBlanks) {
  struct EqualsCase {
    std::string a;
    std::string b;
    bool equal;
  };
  // Tab and NUL are not blanks, the comparison is case-sensitive, and a leading blank counts as a
  // difference. Each case is checked in both orders.
  const EqualsCase cases[] = {
      {Padded(""), "", true},
      {Padded("Y"), "Y", true},
      {"Y", Padded("Y"), true},
      {Padded("y"), "y", true},
      {Padded("y"), "Y", false},
      {Padded("YES"), "Y", false},
      {Padded(" Y"), "Y", false},
      {Padded("yY"), "y", false},
      {Padded("\t"), "", false},
      {Padded("") + std::string(1, '\0'), "", false},
      {"ab", "ab", true},
      {"ab", "ba", false},
      {"", "", true},
  };
  for (const EqualsCase& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "\"" << c.a << "\" vs \"" << c.b << "\"");
    EXPECT_EQ(TextEquals(c.a, c.b), c.equal);
    EXPECT_EQ(TextEquals(c.b, c.a), c.equal);
  }
}

}  // namespace
}  // namespace quorvel
