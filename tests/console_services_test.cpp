// What a user or a calling script sees of the console services: the lines on
// standard error, the exit status, the screen, the printer's file.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "io/testing/scratch_folder.h"
#include "program_runner.h"

namespace quorvel::testing {
namespace {

namespace fs = std::filesystem;

std::string Driver(const std::string& name) {
  return std::string(QUORVEL_DRIVER_DIR) + "/" + name;
}

ProgramOptions Command(std::vector<std::string> argv) {
  ProgramOptions options;
  options.argv = std::move(argv);
  return options;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Checks that `stderrText` is `firstLine`, a traceback header and 1 to 20
// frame lines; returns the frame lines.
std::vector<std::string> ExpectSevereReport(const std::string& stderrText,
                                            const std::string& firstLine) {
  const std::vector<std::string> lines = Lines(stderrText);
  EXPECT_FALSE(stderrText.empty() || stderrText.back() != '\n')
      << "every line ends with LF";
  if (lines.size() < 3) {
    ADD_FAILURE() << "no traceback in:\n" << stderrText;
    return {};
  }
  EXPECT_EQ(lines[0], firstLine);
  std::size_t column = 0;
  for (const char* title : {"Image", "PC", "Routine", "Line", "Source"}) {
    column = lines[1].find(title, column);
    EXPECT_NE(column, std::string::npos) << title << " in " << lines[1];
  }
  const std::vector<std::string> frames(lines.begin() + 2, lines.end());
  EXPECT_LE(frames.size(), 20u);
  return frames;
}

// A program that waits at its first prompt: the prompt driver, or the
// program itself once its dialogue runs.
struct PromptProgram {
  std::string path;
  std::string prompt;  // what stands on the screen while it waits
};

void PrintTo(const PromptProgram& program, std::ostream* out) {
  *out << program.path;
}

class PromptTest : public ::testing::TestWithParam<PromptProgram> {
 protected:
  ProgramOptions Options() const { return Command({GetParam().path}); }
};

INSTANTIATE_TEST_SUITE_P(Driver, PromptTest,
                         ::testing::Values(PromptProgram{
                             Driver("prompt_driver"), "Engine horsepower? "}));
INSTANTIATE_TEST_SUITE_P(Program, PromptTest,
                         ::testing::Values(PromptProgram{
                             QUORVEL_BINARY, "Enter car engine horsepower:"}));

struct EventCase {
  int signal;
  char key;  // the terminal key that sends it
  std::string line;
  int status;
};

const EventCase kEvents[] = {
    {SIGINT, '\x03',
     "pelmor: error (200): program aborting due to control-C event\n", 130},
    {SIGQUIT, '\x1c',
     "pelmor: error (200): program aborting due to control-BREAK event\n", 131},
    {SIGHUP, 0,
     "pelmor: error (200): program aborting due to window-CLOSE event\n", 129},
};

TEST_P(PromptTest, SignalAtThePromptEndsWithTheEventLineAndStatus) {
  for (const EventCase& event : kEvents) {
    ChildProcess child(Options());
    ASSERT_TRUE(child.WaitForOutput(GetParam().prompt)) << event.line;
    child.Signal(event.signal);
    const ProgramResult result = child.Finish();
    EXPECT_EQ(result.stderrText, event.line);
    EXPECT_EQ(result.exitStatus, event.status) << event.line;
    EXPECT_EQ(result.termSignal, 0) << event.line;
  }
}

// Fault signals that another process sends are no faults of the program's:
// they take their default action instead of a diagnostic.
TEST_P(PromptTest, FaultSignalsSentByAnotherProcessTakeTheirDefaultAction) {
  for (const int signal : {SIGFPE, SIGSEGV, SIGBUS}) {
    SCOPED_TRACE(strsignal(signal));
    ChildProcess child(Options());
    ASSERT_TRUE(child.WaitForOutput(GetParam().prompt));
    child.Signal(signal);
    const ProgramResult result = child.Finish();
    EXPECT_EQ(result.termSignal, signal);
    EXPECT_EQ(result.stderrText, "");
  }
}

TEST_P(PromptTest, TerminalKeysAndClosingTheTerminalAreTheEvents) {
  for (const EventCase& event : kEvents) {
    TerminalProcess terminal(Options());
    ASSERT_TRUE(terminal.WaitForScreen(GetParam().prompt)) << event.line;
    if (event.key != 0) {
      terminal.Type(std::string(1, event.key));
    } else {
      terminal.Hangup();
    }
    const ProgramResult result = terminal.Finish();
    EXPECT_EQ(result.stderrText, event.line);
    EXPECT_EQ(result.exitStatus, event.status) << event.line;
  }
}

// The traceback shows the calls where the error arose, the failing read,
// not where main() reports it.
TEST_P(PromptTest, EndOfInputIsError24WithATracebackFromTheRead) {
  const ProgramResult result = RunProgram(Options());
  const std::vector<std::string> frames = ExpectSevereReport(
      result.stderrText,
      "pelmor: severe (24): end-of-file during read, unit -4, file CONIN$");
  ASSERT_FALSE(frames.empty());
  EXPECT_NE(frames[0].find("quorvel::LineReader::ReadLineField"),
            std::string::npos)
      << frames[0];
  EXPECT_EQ(result.exitStatus, 24);
}

struct StreamCase {
  const char* what;
  void (*arrange)(ProgramOptions&);
  std::string line;
  int status;
};

TEST_P(PromptTest, FailingStandardStreamsAreSevereErrors) {
  const std::string writeFailed =
      "pelmor: severe (38): error during write, unit -1, file CONOUT$";
  const StreamCase cases[] = {
      {"stdout closed", [](ProgramOptions& o) { o.closeStdout = true; },
       writeFailed, 38},
      {"stdout full", [](ProgramOptions& o) { o.stdoutPath = "/dev/full"; },
       writeFailed, 38},
      {"stdout reader gone",
       [](ProgramOptions& o) { o.stdoutReaderGone = true; }, writeFailed, 38},
      {"stdin closed", [](ProgramOptions& o) { o.closeStdin = true; },
       "pelmor: severe (39): error during read, unit -4, file CONIN$", 39},
  };
  for (const StreamCase& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramOptions options = Options();
    c.arrange(options);
    const ProgramResult result = RunProgram(options);
    EXPECT_EQ(result.termSignal, 0);
    ExpectSevereReport(result.stderrText, c.line);
    EXPECT_EQ(result.exitStatus, c.status);
  }
}

// Waits until process `pid` is blocked in system call `number` (as
// /proc/PID/syscall shows it); false after ten seconds.
bool WaitUntilBlockedIn(pid_t pid, long number) {
  const std::string path = "/proc/" + std::to_string(pid) + "/syscall";
  for (int attempt = 0; attempt < 1000; ++attempt) {
    std::istringstream line(ReadFile(path));
    long current = -1;
    if (line >> current && current == number) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Ctrl-C while a severe diagnostic waits for a full standard error: the
// diagnostic is still written whole and the process ends with its error,
// never with the event's status.
TEST(HeldEventsTest, InterruptDuringASevereDiagnosticKeepsTheDiagnostic) {
  // The input comes from a file: a pipe fed by the test would have the test
  // read standard error meanwhile, and so empty it.
  ScratchFolder scratch;
  const std::string input = scratch.File("input");
  std::ofstream(input) << "\n\nabc\n";
  ProgramOptions options = Command({QUORVEL_BINARY});
  options.stdinPath = input;
  options.stderrFull = true;
  ChildProcess child(options);
  ASSERT_TRUE(WaitUntilBlockedIn(child.pid(), SYS_write));
  child.Signal(SIGINT);
  const ProgramResult result = child.Finish();
  const std::string diagnostic =
      result.stderrText.substr(result.stderrText.find_first_not_of('#'));
  ExpectSevereReport(diagnostic,
                     "pelmor: severe (59): list-directed I/O syntax error, "
                     "unit -5, file Internal List-Directed Read");
  EXPECT_EQ(diagnostic.find("control-C"), std::string::npos);
  EXPECT_EQ(result.exitStatus, 59);
}

// Ctrl-C while a report goes to a printer that keeps the program waiting (a
// FIFO nobody reads yet): the report still arrives whole, then the event
// takes effect.
TEST(HeldEventsTest, InterruptWhilePrintingTakesEffectAfterTheWholeReport) {
  ScratchFolder scratch;
  const std::string fifo = scratch.File("printer");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ProgramOptions options = Command({QUORVEL_BINARY});
  options.setEnv = {{"QUORVEL_PRINTER", fifo}};
  ChildProcess child(options);
  child.WriteInput(std::string(9, '\n') + "y\n");
  ASSERT_TRUE(child.WaitForOutput("Print the results?"));
  ASSERT_TRUE(WaitUntilBlockedIn(child.pid(), SYS_openat));
  child.Signal(SIGINT);
  const std::string printed = ReadFile(fifo);  // lets the open go through
  const ProgramResult result = child.Finish();
  EXPECT_EQ(result.stderrText,
            "pelmor: error (200): program aborting due to control-C event\n");
  EXPECT_EQ(result.exitStatus, 130);
  EXPECT_EQ(Lines(printed).size(), 34u);
  EXPECT_TRUE(printed.ends_with("   \f\r\n"));
}

TEST(StopProgramTest, AnsweredPromptEndsWithStatusZeroAndNoDiagnostic) {
  ProgramOptions options = Command({Driver("prompt_driver")});
  options.input = "300\n";
  const ProgramResult result = RunProgram(options);
  EXPECT_EQ(result.stderrText, "");
  EXPECT_EQ(result.stdoutText, "Engine horsepower? ");
  EXPECT_EQ(result.exitStatus, 0);
}

TEST(StartupTest, RoundsToNearestAndStopsOnNoFloatingPointException) {
  // The driver starts from rounding downward with every exception trapping.
  const ProgramResult result = RunProgram(Command({Driver("fp_driver")}));
  EXPECT_EQ(result.stdoutText,
            "third=3eaaaaab divide=inf invalid=nan overflow=inf");
  EXPECT_EQ(result.stderrText, "");
  EXPECT_EQ(result.exitStatus, 0);
}

TEST(TracebackTest, ShowsTheInnermostTwentyCallsFromTheFailingRoutine) {
  const ProgramResult result =
      RunProgram(Command({Driver("traceback_driver"), "30"}));
  const std::vector<std::string> frames = ExpectSevereReport(
      result.stderrText,
      "pelmor: severe (59): list-directed I/O syntax error, unit -5, file "
      "Internal List-Directed Read");
  ASSERT_EQ(frames.size(), 20u);
  EXPECT_NE(frames[0].find("traceback_driver::Fail()"), std::string::npos)
      << frames[0];
  for (std::size_t i = 1; i < frames.size(); ++i) {
    EXPECT_NE(frames[i].find("traceback_driver::Descend(int)"),
              std::string::npos)
        << frames[i];
  }
  EXPECT_EQ(result.exitStatus, 59);
}

TEST(TracebackTest, ShallowStackShowsEveryCallInnermostFirst) {
  const ProgramResult result =
      RunProgram(Command({Driver("traceback_driver"), "0"}));
  const std::vector<std::string> frames = ExpectSevereReport(
      result.stderrText,
      "pelmor: severe (59): list-directed I/O syntax error, unit -5, file "
      "Internal List-Directed Read");
  ASSERT_GE(frames.size(), 2u);
  EXPECT_LT(frames.size(), 20u);
  // The report's own frames are left out: the failing routine comes first.
  EXPECT_EQ(frames[0].rfind("traceback_driver ", 0), 0u)
      << "image name: " << frames[0];
  EXPECT_NE(frames[0].find("traceback_driver::Fail()"), std::string::npos)
      << frames[0];
  EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [](const auto& frame) {
    return frame.find(" main ") != std::string::npos;
  })) << "the outer calls follow";
}

struct FaultCase {
  const char* fault;
  std::string line;
  const char* routine;
  int status;
};

TEST(HardwareFaultTest, FaultsAreSevereErrorsWithTheirNumbers) {
  const FaultCase cases[] = {
      {"access", "pelmor: severe (157): Program Exception - access violation",
       "fault_driver::WriteThroughBadPointer()", 157},
      {"stack", "pelmor: severe (170): Program Exception - stack overflow",
       "fault_driver::Recurse(int)", 170},
      {"divide",
       "pelmor: severe (164): Program Exception - integer divide by zero",
       "fault_driver::Divide(int)", 164},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.fault);
    const ProgramResult result =
        RunProgram(Command({Driver("fault_driver"), c.fault}));
    EXPECT_EQ(result.termSignal, 0);
    const std::vector<std::string> frames =
        ExpectSevereReport(result.stderrText, c.line);
    ASSERT_FALSE(frames.empty());
    EXPECT_NE(frames[0].find(c.routine), std::string::npos) << frames[0];
    EXPECT_EQ(result.exitStatus, c.status);
  }
}

TEST(ClearScreenTest, TerminalReceivesTheClearingSequence) {
  TerminalProcess terminal(Command({Driver("clear_driver")}));
  const ProgramResult result = terminal.Finish();
  EXPECT_EQ(result.stdoutText, "before\x1b[H\x1b[2Jafter");
  EXPECT_EQ(result.stderrText, "");
  EXPECT_EQ(result.exitStatus, 0);
}

TEST(ClearScreenTest, PipeReceivesNothingForTheClearing) {
  const ProgramResult result = RunProgram(Command({Driver("clear_driver")}));
  EXPECT_EQ(result.stdoutText, "beforeafter");
  EXPECT_EQ(result.stderrText, "");
  EXPECT_EQ(result.exitStatus, 0);
}

// A scratch folder that an unprivileged user can enter, holding a copy of
// the print driver that such a user may run.
class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
    fs::copy_file(Driver("print_driver"), driver_);
  }

  ProgramResult Print(const char* printer, int records,
                      bool unprivileged = false) {
    ProgramOptions options = Command({driver_, std::to_string(records)});
    if (printer != nullptr) {
      options.setEnv = {{"QUORVEL_PRINTER", printer}};
    } else {
      options.unsetEnv = {"QUORVEL_PRINTER"};
    }
    if (unprivileged && geteuid() == 0) options.runAs = {{65534, 65534}};
    return RunProgram(options);
  }

  ScratchFolder scratch_;
  const fs::path& dir_ = scratch_.path();
  const std::string driver_ = scratch_.File("print_driver");
};

struct PrintFailureCase {
  const char* what;
  std::string path;
  bool unprivileged;
  std::string line;
  int status;
};

TEST_F(PrinterTest, FailuresEndWithTheirErrorOnUnit1) {
  const std::string missing = dir_ / "missing" / "printer.txt";
  const std::string readOnly = dir_ / "read-only.txt";
  std::ofstream(readOnly) << "kept\n";
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read |
                                fs::perms::others_read);
  const PrintFailureCase cases[] = {
      {"missing folder", missing, false,
       "pelmor: severe (29): file not found, unit 1, file " + missing, 29},
      {"folder", dir_, false,
       "pelmor: severe (43): file name specification error, unit 1, file " +
           dir_.string(),
       43},
      {"full device", "/dev/full", false,
       "pelmor: severe (38): error during write, unit 1, file /dev/full", 38},
      {"read-only file", readOnly, true,
       "pelmor: severe (47): write to READONLY file, unit 1, file " + readOnly,
       47},
  };
  for (const PrintFailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramResult result = Print(c.path.c_str(), 3, c.unprivileged);
    ExpectSevereReport(result.stderrText, c.line);
    EXPECT_EQ(result.exitStatus, c.status);
    EXPECT_EQ(result.stdoutText, "") << "the program went on after the print";
  }
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
  EXPECT_EQ(ReadFile(readOnly), "kept\n");
}

// The print driver's records, "report <id> record <n>", as the report ids
// in the order their runs of consecutive records appear, each with the
// numbers of its records.
std::vector<std::pair<std::string, std::vector<int>>> ReportRuns(
    const std::string& text) {
  std::vector<std::pair<std::string, std::vector<int>>> runs;
  for (const std::string& line : Lines(text)) {
    std::istringstream in(line);
    std::string report, id, record;
    int number = 0;
    in >> report >> id >> record >> number;
    if (runs.empty() || runs.back().first != id) runs.push_back({id, {}});
    runs.back().second.push_back(number);
  }
  return runs;
}

// A printer path of 20 000 characters with a line feed in it: the
// diagnostic is still one line, the name shortened and escaped, and the
// traceback follows.
TEST_F(PrinterTest, HugeStrangePathStillGivesALineAndATraceback) {
  const std::string path =
      (dir_ / (std::string(10000, 'a') + "\n" + std::string(10000, 'z')))
          .string();
  const ProgramResult result = Print(path.c_str(), 3);
  const std::vector<std::string> lines = Lines(result.stderrText);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines[0].starts_with(
      "pelmor: severe (43): file name specification error, unit 1, file "))
      << lines[0].substr(0, 100);
  EXPECT_NE(lines[0].find("..."), std::string::npos);
  EXPECT_TRUE(lines[0].ends_with(std::string(50, 'z')));
  ExpectSevereReport(result.stderrText, lines[0]);
  EXPECT_EQ(result.exitStatus, 43);
}

TEST_F(PrinterTest, NewFileIsCreatedAndReportsFollowEachOther) {
  const std::string path = dir_ / "printer.txt";
  for (int report = 0; report < 2; ++report) {
    const ProgramResult result = Print(path.c_str(), 2);
    EXPECT_EQ(result.stdoutText, "printed\r\n");
    EXPECT_EQ(result.stderrText, "");
    EXPECT_EQ(result.exitStatus, 0);
  }
  const auto runs = ReportRuns(ReadFile(path));
  ASSERT_EQ(runs.size(), 2u);
  for (const auto& [id, records] : runs) {
    EXPECT_EQ(records, (std::vector<int>{1, 2})) << id;
  }
}

// Ten sessions printing three reports each into one file at the same
// moment: every report stays whole, its records together and in order.
TEST_F(PrinterTest, ReportsOfSessionsPrintingAtOnceStayWhole) {
  const std::string path = dir_ / "printer.txt";
  constexpr int kSessions = 10;
  constexpr int kReports = 3;
  constexpr int kRecords = 34;
  std::vector<std::unique_ptr<ChildProcess>> sessions;
  for (int session = 0; session < kSessions; ++session) {
    ProgramOptions options =
        Command({driver_, std::to_string(kRecords), std::to_string(kReports)});
    options.setEnv = {{"QUORVEL_PRINTER", path}};
    sessions.push_back(std::make_unique<ChildProcess>(options));
  }
  for (auto& session : sessions) {
    EXPECT_EQ(session->Finish().exitStatus, 0);
  }
  std::vector<int> whole(kRecords);
  for (int i = 0; i < kRecords; ++i) whole[i] = i + 1;
  const auto runs = ReportRuns(ReadFile(path));
  EXPECT_EQ(runs.size(), std::size_t{kSessions * kReports});
  for (const auto& [id, records] : runs) {
    EXPECT_EQ(records, whole) << "report " << id << " is cut";
  }
}

// A file size limit makes the write fail part-way: that is error 38 like
// any failed write (not a silent death by SIGXFSZ), and the report is cut
// away again.
TEST_F(PrinterTest, FileSizeLimitFailsTheWriteAndLeavesNoHalfReport) {
  const std::string path = dir_ / "printer.txt";
  std::ofstream(path) << "earlier\r\n";
  ProgramOptions options = Command({driver_, "34"});
  options.setEnv = {{"QUORVEL_PRINTER", path}};
  options.fileSizeLimit = 200;
  const ProgramResult result = RunProgram(options);
  EXPECT_EQ(result.termSignal, 0);
  ExpectSevereReport(
      result.stderrText,
      "pelmor: severe (38): error during write, unit 1, file " + path);
  EXPECT_EQ(result.exitStatus, 38);
  EXPECT_EQ(ReadFile(path), "earlier\r\n");
}

TEST_F(PrinterTest, PrinterNeverTakesTheClosedStandardOutputsPlace) {
  const std::string path = dir_ / "printer.txt";
  ProgramOptions options = Command({driver_, "2"});
  options.setEnv = {{"QUORVEL_PRINTER", path}};
  options.closeStdout = true;
  const ProgramResult result = RunProgram(options);
  ExpectSevereReport(
      result.stderrText,
      "pelmor: severe (38): error during write, unit -1, file CONOUT$");
  EXPECT_EQ(result.exitStatus, 38);
  const auto runs = ReportRuns(ReadFile(path));
  ASSERT_EQ(runs.size(), 1u) << "console text went to the printer";
  EXPECT_EQ(runs[0].second, (std::vector<int>{1, 2}));
}

TEST_F(PrinterTest, AbsentParallelPortIsFileNotFoundAndIsNotCreated) {
  if (fs::exists("/dev/lp0")) GTEST_SKIP() << "this machine has /dev/lp0";
  for (const char* variable : {static_cast<const char*>(nullptr), ""}) {
    const ProgramResult result = Print(variable, 3);
    ExpectSevereReport(result.stderrText,
                       "pelmor: severe (29): file not found, unit 1, file "
                       "/dev/lp0");
    EXPECT_EQ(result.exitStatus, 29);
    EXPECT_FALSE(fs::exists("/dev/lp0"));
  }
}

}  // namespace
}  // namespace quorvel::testing
