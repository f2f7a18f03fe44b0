// Whole sessions: the built program with its standard input piped in,
// standard output compared byte for byte with a golden transcript, and the
// first line of standard error, the exit status and the printer file.
//
// QUORVEL_UPDATE_GOLDEN=1 rewrites the transcripts from the program's
// output; review every changed file before committing it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>

#include "io/testing/scratch_folder.h"
#include "program_runner.h"

namespace quorvel::testing {
namespace {

constexpr char kGoldenDir[] = QUORVEL_GOLDEN_DIR;

struct Session {
  const char* name;   // golden files: session_<name>.txt, printer_<name>.txt
  std::string input;  // typed lines
  const char* stderrLine;  // first line of standard error, "" for none
  int exitStatus;
  bool printed;  // whether a printer file is expected
};

std::string Lines(int count) { return std::string(count, '\n'); }

// Nine answers that accept every default.
const std::string kDefaults = Lines(9);

const Session kSessions[] = {
    {"defaults", kDefaults + "\n\n", "", 0, false},
    {"out_of_range",
     // Every kind of prompt: rejected values, then limits, blanks before a
     // value, a trailing comma, an exponent.
     "124.9\n1000.5\n  125\n0.19\n.40\n1499\n4.5e3\n1.99\n20,\n20.01\n2\n"
     "19.9\n45.01\n45\n0.99\n3.01\n3\n0\n6\n5\n4\n\n\n",
     "", 0, false},
    {"shift_mismatch", Lines(7) + "1\n\n1\n3\n2\n\n2\n1\n\n\n", "", 0, false},
    {"rerun",
     // A comma in the first pass is rejected (the field holds zero); in the
     // second pass it keeps the first pass's value. The second pass's
     // prompts show the fixed defaults.
     ",\n400\n" + Lines(8) + "\nY\n,\n" + Lines(8) + "\n\n", "", 0, false},
    {"printed_twice",
     kDefaults + "y\nY\n" + "500\n" + Lines(8) + "Y    and more\n\n", "", 0,
     true},
    {"answers_that_are_not_yes", kDefaults + " Y\nyes\n", "", 0, false},
    {"no_second_letter", kDefaults + "Yy\nYES\n", "", 0, false},
    {"end_of_input_at_first_prompt", "",
     "pelmor: severe (24): end-of-file during read, unit -4, file CONIN$", 24,
     false},
    {"end_of_input_at_print_question", kDefaults,
     "pelmor: severe (24): end-of-file during read, unit -4, file CONIN$", 24,
     false},
    {"end_of_input_at_rerun_question", kDefaults + "\n",
     "pelmor: severe (24): end-of-file during read, unit -4, file CONIN$", 24,
     false},
    {"letters_in_a_number", "\n\n12abc\n",
     "pelmor: severe (59): list-directed I/O syntax error, unit -5, file "
     "Internal List-Directed Read",
     59, false},
    {"quoted_text", "\n\n\n'9.72'\n",
     "pelmor: severe (64): input conversion error, unit -5, file Internal "
     "List-Directed Read",
     64, false},
};

// Test names and failure messages show a session by its name.
void PrintTo(const Session& session, std::ostream* out) {
  *out << session.name;
}

bool Updating() { return std::getenv("QUORVEL_UPDATE_GOLDEN") != nullptr; }

void CompareWithGolden(const std::string& actual, const std::string& file) {
  const std::string path = std::string(kGoldenDir) + "/" + file;
  if (Updating()) {
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  EXPECT_EQ(actual, ReadFile(path)) << "differs from " << path;
}

class SessionTest : public ::testing::TestWithParam<Session> {
 protected:
  std::string PrinterPath() const { return scratch_.File("printer"); }

  ScratchFolder scratch_;
};

TEST_P(SessionTest, MatchesItsTranscript) {
  const Session& session = GetParam();
  ProgramOptions options;
  options.argv = {QUORVEL_BINARY};
  options.input = session.input;
  options.setEnv = {{"QUORVEL_PRINTER", PrinterPath()}};

  const ProgramResult result = RunProgram(options);

  CompareWithGolden(result.stdoutText,
                    std::string("session_") + session.name + ".txt");
  const std::string firstLine =
      result.stderrText.substr(0, result.stderrText.find('\n'));
  EXPECT_EQ(firstLine, session.stderrLine);
  EXPECT_EQ(result.exitStatus, session.exitStatus);
  EXPECT_EQ(access(PrinterPath().c_str(), F_OK) == 0, session.printed);
  if (session.printed) {
    CompareWithGolden(ReadFile(PrinterPath()),
                      std::string("printer_") + session.name + ".txt");
  }
}

INSTANTIATE_TEST_SUITE_P(Sessions, SessionTest, ::testing::ValuesIn(kSessions),
                         [](const ::testing::TestParamInfo<Session>& info) {
                           return std::string(info.param.name);
                         });

// The default session shows the default report exactly as the report's own
// golden file has it, between two separator lines, after a cleared screen.
TEST(DefaultSessionTest, ShowsTheDefaultReportBetweenSeparators) {
  ProgramOptions options;
  options.argv = {QUORVEL_BINARY};
  options.input = kDefaults + "\n\n";
  const ProgramResult result = RunProgram(options);
  const std::string separator = "  " + std::string(53, '-') + "\r\n";
  const std::string report =
      ReadFile(std::string(kGoldenDir) + "/default_report.txt");
  ASSERT_FALSE(report.empty());
  EXPECT_NE(result.stdoutText.find(separator + report + separator +
                                   "  Print the results?(Press 'Y', or "
                                   "'Enter' to continue)   Re-run "
                                   "program?(Press 'Y', or 'Enter' to end) "),
            std::string::npos);
  EXPECT_EQ(result.stderrText, "");
  EXPECT_EQ(result.exitStatus, 0);
}

// Arguments select the command line: the dialogue does not start, and the
// answers piped in are left unread.
TEST(DefaultSessionTest, ArgumentsSelectTheCommandLine) {
  ProgramOptions withArguments;
  withArguments.argv = {QUORVEL_BINARY, "--help"};
  withArguments.input = kDefaults + "\n\n";
  const ProgramResult result = RunProgram(withArguments);
  EXPECT_TRUE(result.stdoutText.starts_with("Usage: quorvel"));
  EXPECT_EQ(result.stdoutText.find("Enter car"), std::string::npos);
  EXPECT_EQ(result.stderrText, "");
  EXPECT_EQ(result.exitStatus, 0);
}

}  // namespace
}  // namespace quorvel::testing
