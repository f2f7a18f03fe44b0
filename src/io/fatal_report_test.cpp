/*
 * Checks the diagnostic text that DiagnosticLine gives for each error number, how it escapes and
 * shortens file names, and how it handles numbers outside its table. A death test checks
 * ReportFatalError's first output lines and exit status. FixedText, the internal fixed-capacity
 * buffer, is checked for its padding, hexadecimal output and cut at capacity.
 */
#include "io/fatal_report.h"

#include <gtest/gtest.h>

#include <string>

#include "io/diagnostics_internal.h"

namespace quorvel {
namespace {

// One expected diagnostic: the IoError's number, unit and file, and the exact line, LF included,
// that DiagnosticLine must return for them.
struct LineCase {
  int number;
  int unit;
  const char* file;
  const char* line;
};

TEST(DiagnosticLineTest, EveryMessageOfTheTable) {
  const char* printer = "/dev/lp0";
  // The hardware faults 157, 164 and 170 give only their message, with no unit or file. Number 200
  // is reported as an "error", not "severe", and the file field holds the event name.
  const LineCase cases[] = {
      {9, 1, printer,
       "pelmor: severe (9): permission to access file denied, unit 1, file "
       "/dev/lp0\n"},
      {10, 1, printer,
       "pelmor: severe (10): cannot overwrite existing file, unit 1, file "
       "/dev/lp0\n"},
      {22, -4, "CONIN$",
       "pelmor: severe (22): input record too long, unit -4, file CONIN$\n"},
      {24, -4, "CONIN$",
       "pelmor: severe (24): end-of-file during read, unit -4, file CONIN$\n"},
      {29, 1, printer,
       "pelmor: severe (29): file not found, unit 1, file /dev/lp0\n"},
      {30, 1, printer,
       "pelmor: severe (30): open failure, unit 1, file /dev/lp0\n"},
      {38, -1, "CONOUT$",
       "pelmor: severe (38): error during write, unit -1, file CONOUT$\n"},
      {39, -4, "CONIN$",
       "pelmor: severe (39): error during read, unit -4, file CONIN$\n"},
      {42, 1, printer,
       "pelmor: severe (42): no such device, unit 1, file /dev/lp0\n"},
      {43, 1, printer,
       "pelmor: severe (43): file name specification error, unit 1, file "
       "/dev/lp0\n"},
      {47, 1, printer,
       "pelmor: severe (47): write to READONLY file, unit 1, file /dev/lp0\n"},
      {59, -5, "Internal List-Directed Read",
       "pelmor: severe (59): list-directed I/O syntax error, unit -5, file "
       "Internal List-Directed Read\n"},
      {64, -5, "Internal List-Directed Read",
       "pelmor: severe (64): input conversion error, unit -5, file Internal "
       "List-Directed Read\n"},
      {157, 0, "",
       "pelmor: severe (157): Program Exception - access violation\n"},
      {164, 0, "",
       "pelmor: severe (164): Program Exception - integer divide by zero\n"},
      {170, 0, "",
       "pelmor: severe (170): Program Exception - stack overflow\n"},
      {200, 0, "control-C",
       "pelmor: error (200): program aborting due to control-C event\n"},
      {200, 0, "window-CLOSE",
       "pelmor: error (200): program aborting due to window-CLOSE event\n"},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(DiagnosticLine({c.number, c.unit, c.file}), c.line)
        << "error " << c.number;
  }
}

// A printer path with control characters or of any length still gives one
// line of bounded length: escapes keep it one line, and a long name is
// shortened in its middle.
TEST(DiagnosticLineTest, FileNamesStayOnOneBoundedLine) {
  struct NameCase {
    std::string file;
    std::string shown;
  };
  // 600 + 600 = 1200 characters is over the 1024 limit, so the expected name keeps 510 from each
  // end around "...", 1023 characters in all; tail.substr(0, 510) equals the last 510 because
  // every character is 't'.
  const std::string head(600, 'h');
  const std::string tail(600, 't');
  const NameCase cases[] = {
      {"/tmp/two\nlines", "/tmp/two\\nlines"},
      {"tab\there", "tab\\there"},
      {"bell\a, escape\x1b, delete\x7f, \xc3\xa9",
       "bell\\x07, escape\\x1B, delete\\x7F, \xc3\xa9"},
      {head + tail, head.substr(0, 510) + "..." + tail.substr(0, 510)},
  };
  for (const NameCase& c : cases) {
    const std::string line = DiagnosticLine({29, 1, c.file});
    EXPECT_EQ(line, "pelmor: severe (29): file not found, unit 1, file " +
                        c.shown + "\n");
  }
  // Even a 20000-character name must give a line whose only LF is its last byte and whose length
  // stays under 1200.
  const std::string huge = DiagnosticLine({29, 1, std::string(20000, 'x')});
  EXPECT_EQ(huge.find('\n'), huge.size() - 1);
  EXPECT_LT(huge.size(), 1200u);
}

// "%d" and "%s" must come out unchanged, so the file name can't be used as a format string.
TEST(DiagnosticLineTest, FileNameIsTakenVerbatim) {
  // A printer path may hold anything, placeholders included.
  EXPECT_EQ(DiagnosticLine({29, 1, "/tmp/%d %s"}),
            "pelmor: severe (29): file not found, unit 1, file /tmp/%d %s\n");
}

// 77 is not in the table, so the line falls back to "unknown error" but still names the unit and
// file.
TEST(DiagnosticLineTest, NumberOutsideTheTableStillNamesUnitAndFile) {
  EXPECT_EQ(DiagnosticLine({77, 1, "x"}),
            "pelmor: severe (77): unknown error, unit 1, file x\n");
}

TEST(ReportFatalErrorTest, WritesLineAndTracebackThenExitsWithTheNumber) {
  // EXPECT_EXIT runs the call in a child process; status 24 is 24 & 0xFF. The regex is anchored at
  // the start and escapes "(", ")" and "$", and it requires the traceback header to follow the
  // diagnostic line directly.
  EXPECT_EXIT(ReportFatalError({24, -4, "CONIN$"}),
              ::testing::ExitedWithCode(24),
              "^pelmor: severe \\(24\\): end-of-file during read, unit -4, "
              "file CONIN\\$\nImage +PC +Routine +Line +Source\n");
}

// "PC" padded to 5 gives "PC" and 3 blanks. "Routine" is longer than its width of 3 and still gets
// one blank after it. 0xABCDEF comes out as 16 upper-case hex digits with leading zeros.
TEST(FixedTextTest, PadsToWidthWithAtLeastOneBlank) {
  diagnostics::FixedText text;
  text.AppendPadded("PC", 5);
  text.AppendPadded("Routine", 3);
  text.AppendHex(0xABCDEF);
  EXPECT_EQ(text.view(), "PC   Routine 0000000000ABCDEF");
}

// Two blocks of 10000 bytes pass the 16384-byte capacity, so the text stops at exactly 16384 'x'
// characters and "tail" is dropped entirely.
TEST(FixedTextTest, CutsWhatPassesItsCapacity) {
  diagnostics::FixedText text;
  const std::string block(10000, 'x');
  text.Append(block);
  text.Append(block);
  text.Append("tail");
  EXPECT_EQ(text.view().size(), 16384u);
  EXPECT_EQ(text.view().back(), 'x');
}

}  // namespace
}  // namespace quorvel
