// The command line from outside: the built program run with arguments, its
// standard output, the one line on standard error and the exit status, for
// every subcommand, the failed writes and the files left behind.

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "io/testing/lines.h"
#include "io/testing/scratch_folder.h"
#include "program_runner.h"

namespace quorvel::testing {
namespace {

constexpr char kGoldenDir[] = QUORVEL_GOLDEN_DIR;

std::string WithCrLf(const std::string& text) {
  std::string converted;
  for (char c : text) {
    if (c == '\n') converted.push_back('\r');
    converted.push_back(c);
  }
  return converted;
}

// A CSV of `count` accepted vehicles, every fifth row with a name that
// needs quoting.
std::string VehicleFile(int count) {
  std::string text = "name,horsepower,weight_lb,quarter_mile_shifts\n";
  for (int i = 0; i < count; ++i) {
    text += (i % 5 == 0 ? "\"car, " + std::to_string(i) + "\""
                        : "car" + std::to_string(i)) +
            "," + std::to_string(125 + i % 876) + "," +
            std::to_string(1500 + (i * 7) % 3001) + "," +
            std::to_string(1 + i % 4) + "\n";
  }
  return text;
}

TEST(CliHelpTest, HelpAndVersionOnStandardOutput) {
  const struct {
    std::vector<std::string> arguments;
    std::string start;
  } cases[] = {
      {{"--help"}, "Usage: quorvel "},
      {{"-h"}, "Usage: quorvel "},
      {{"--version"}, "quorvel 3.0\n"},
      {{"-V"}, "quorvel 3.0\n"},
      {{"estimate", "--help"}, "Usage: quorvel estimate"},
      {{"batch", "-h"}, "Usage: quorvel batch"},
      {{"sweep", "--weight", "1", "--help"}, "Usage: quorvel sweep"},
      {{"serve", "--help"}, "Usage: quorvel serve [--listen HOST:PORT]"},
      {{"help", "serve"}, "Usage: quorvel serve [--listen HOST:PORT]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    const ProgramResult result = RunQuorvel(c.arguments);
    EXPECT_TRUE(result.stdoutText.starts_with(c.start)) << result.stdoutText;
    EXPECT_EQ(result.stderrText, "");
    EXPECT_EQ(result.exitStatus, 0);
  }
  const std::string help = RunQuorvel({"--help"}).stdoutText;
  for (const char* word :
       {"estimate", "batch", "sweep", "serve", "Exit status"}) {
    EXPECT_NE(help.find(word), std::string::npos) << word;
  }
  const std::string estimateHelp =
      RunQuorvel({"estimate", "--help"}).stdoutText;
  for (const char* option :
       {"--horsepower", "--drag-coefficient", "--weight", "--grill-area",
        "--windshield-area", "--windshield-angle", "--wheelspin-time",
        "--available-shifts", "--quarter-mile-shifts", "--format"}) {
    EXPECT_NE(estimateHelp.find(option), std::string::npos) << option;
  }
}

TEST(CliUsageTest, UsageErrorsAreOneLineAndStatusTwo) {
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"frob"}, "quorvel: unknown subcommand 'frob' (see 'quorvel --help')"},
      {{"--bogus"},
       "quorvel: unknown option '--bogus' before the subcommand (see "
       "'quorvel --help')"},
      {{"estimate", "--wieght", "3000"},
       "quorvel: unknown option '--wieght'; did you mean '--weight'? (see "
       "'quorvel estimate --help')"},
      {{"estimate", "--hp", "300"},
       "quorvel: unknown option '--hp'; did you mean '--horsepower'? (see "
       "'quorvel estimate --help')"},
      {{"sweep", "--wind", "30"},
       "quorvel: ambiguous option '--wind'; did you mean '--windshield-area' "
       "or '--windshield-angle'? (see 'quorvel sweep --help')"},
      {{"swep"},
       "quorvel: unknown subcommand 'swep'; did you mean 'sweep'? (see "
       "'quorvel --help')"},
      {{"help", "frob"},
       "quorvel: unknown subcommand or topic 'frob' (see 'quorvel --help')"},
      {{"units"},
       "quorvel: unknown subcommand 'units'; its topic page is 'quorvel help "
       "units' (see 'quorvel --help')"},
      {{"estimate", "--weight"},
       "quorvel: option '--weight' needs a value (see 'quorvel estimate "
       "--help')"},
      {{"estimate", "--weight", "12,5"},
       "quorvel: --weight '12,5' is not a plain decimal number (see 'quorvel "
       "estimate --help')"},
      {{"estimate", "--weight", "99999"},
       "quorvel: --weight 99999 is outside the accepted range 200 to 20000 "
       "(see 'quorvel estimate --help')"},
      {{"estimate", "--available-shifts", "3", "--quarter-mile-shifts", "4"},
       "quorvel: --quarter-mile-shifts 4 does not fit --available-shifts 3: "
       "accepted 0 to --available-shifts (see 'quorvel estimate --help')"},
      {{"estimate", "--available-shifts", "1"},
       "quorvel: --quarter-mile-shifts 2 (the default) does not fit "
       "--available-shifts 1: accepted 0 to --available-shifts (see "
       "'quorvel estimate --help')"},
      {{"estimate", "--format", "xml"},
       "quorvel: --format 'xml' is not one of report, csv, json (see "
       "'quorvel estimate --help')"},
      {{"estimate", "--jobs", "2"},
       "quorvel: unknown option '--jobs' (see 'quorvel estimate --help')"},
      {{"batch", "--format", "report"},
       "quorvel: --format 'report' is not one of csv, json (see 'quorvel "
       "batch --help')"},
      {{"batch", "--jobs", "0"},
       "quorvel: --jobs '0' is not a whole number from 1 to 1024 (see "
       "'quorvel batch --help')"},
      // A file that cannot be read is no mistake that the help explains.
      {{"batch", "/nonexistent/cars.csv"},
       "quorvel: cannot read '/nonexistent/cars.csv': No such file or "
       "directory"},
      {{"sweep", "--weight", "1500:4500:0.0001"},
       "quorvel: the sweep has 30000001 rows, more than 10000000: add --yes "
       "to run it (see 'quorvel sweep --help')"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const ProgramResult result = RunQuorvel(c.arguments);
    EXPECT_EQ(result.stderrText, c.message + "\n");
    EXPECT_EQ(result.stdoutText, "");
    EXPECT_EQ(result.exitStatus, 2);
  }
}

// More worker threads than four a core gain nothing and cost memory:
// --jobs 1024 once took 1.26 GB for ordinary rows.
TEST(CliUsageTest, JobsPastFourACoreAreRefused) {
  cpu_set_t set;
  ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
  const int cores = CPU_COUNT(&set);
  const std::string most = std::to_string(4 * cores);
  const std::string tooMany = std::to_string(4 * cores + 1);
  for (const char* command : {"batch", "sweep"}) {
    SCOPED_TRACE(command);
    const ProgramResult refused =
        RunQuorvel({command, "--jobs", tooMany}, VehicleFile(3));
    EXPECT_EQ(refused.stderrText,
              "quorvel: --jobs " + tooMany + " is more than " + most +
                  " (4 worker threads a core, " + std::to_string(cores) +
                  (cores == 1 ? " core" : " cores") + ") (see 'quorvel " +
                  command + " --help')\n");
    EXPECT_EQ(refused.stdoutText, "");
    EXPECT_EQ(refused.exitStatus, 2);
    const ProgramResult accepted =
        RunQuorvel({command, "--jobs", most}, VehicleFile(3));
    EXPECT_EQ(accepted.exitStatus, 0) << accepted.stderrText;
  }
}

// The report of estimate is the dialogue's report, line for line, with LF
// line ends.
TEST(CliEstimateTest, ReportIsTheDialoguesReport) {
  const ProgramResult defaults = RunQuorvel({"estimate"});
  EXPECT_EQ(WithCrLf(defaults.stdoutText),
            ReadFile(std::string(kGoldenDir) + "/default_report.txt"));
  EXPECT_EQ(defaults.exitStatus, 0);

  const ProgramResult changed =
      RunQuorvel({"estimate", "--horsepower", "500", "--weight", "2.2e3",
                  "--windshield-angle", "30", "--quarter-mile-shifts", "3"});
  ProgramOptions dialogue;
  dialogue.argv = {QUORVEL_BINARY};
  dialogue.input = "500\n\n2.2e3\n\n\n30\n\n\n3\n\n\n";
  const ProgramResult session = RunProgram(dialogue);
  ASSERT_EQ(session.exitStatus, 0);
  EXPECT_NE(session.stdoutText.find(WithCrLf(changed.stdoutText)),
            std::string::npos)
      << changed.stdoutText;
}

TEST(CliEstimateTest, CsvAndJsonHoldOneVehicle) {
  const ProgramResult csv =
      RunQuorvel({"estimate", "--format", "csv", "--weight", "3000"});
  const std::vector<std::string> lines = Lines(csv.stdoutText);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].starts_with("horsepower,drag_coefficient,weight_lb,"));
  EXPECT_TRUE(lines[1].starts_with("345,0.29,3000,"));
  EXPECT_TRUE(lines[1].ends_with(",ok"));

  const ProgramResult json =
      RunQuorvel({"estimate", "-f", "json", "--weight=3000"});
  ASSERT_EQ(Lines(json.stdoutText).size(), 1u);
  const auto object = nlohmann::json::parse(json.stdoutText);
  EXPECT_EQ(object["weight_lb"], 3000);
  EXPECT_EQ(object["status"], "ok");
  EXPECT_EQ(json.exitStatus, 0);
}

TEST(CliBatchTest, RejectedRowsAreWrittenWithStatusOne) {
  const std::string input =
      "\xEF\xBB\xBFname,weight_lb,available_shifts\r\n"
      "a,3000,5\r\n"
      "b,12abc,5\r\n"
      "\r\n"
      "c,3000\r\n"
      "d,3000,1\r\n"
      "e,2000,4\r\n";
  const ProgramResult result = RunQuorvel({"batch"}, input);
  const std::vector<std::string> lines = Lines(result.stdoutText);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_TRUE(lines[0].starts_with("name,horsepower,"));
  const char* statuses[] = {
      ",ok",
      ",rejected: weight_lb '12abc': unknown unit 'abc'; a weight takes lb or "
      "kg",
      ",rejected: 2 fields where the header has 3",
      ",rejected: quarter_mile_shifts 2 does not fit available_shifts 1: "
      "accepted 0 to available_shifts",
      ",ok"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(lines[i + 1].ends_with(statuses[i])) << lines[i + 1];
    EXPECT_EQ(lines[i + 1][0], "abcde"[i]);
  }
  EXPECT_EQ(result.stderrText, "quorvel: 3 of 5 rows rejected\n");
  EXPECT_EQ(result.exitStatus, 1);
}

// A row of more fields than the header keeps its extra cells: its status
// names them.
TEST(CliBatchTest, ExtraCellsAreNamedInTheStatus) {
  const std::string input = "name,horsepower\na,300,400,500\n";
  const std::string status =
      "rejected: 4 fields where the header has 2: extra cells '400', '500'";
  const ProgramResult csv = RunQuorvel({"batch"}, input);
  const std::vector<std::string> lines = Lines(csv.stdoutText);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[1].starts_with("a,300,"));
  EXPECT_TRUE(lines[1].ends_with(",\"" + status + "\"")) << lines[1];
  EXPECT_EQ(csv.exitStatus, 1);
  const ProgramResult json = RunQuorvel({"batch", "--format", "json"}, input);
  EXPECT_EQ(nlohmann::json::parse(json.stdoutText)["status"], status);
}

TEST(CliBatchTest, FileStdinOutputAndJobsGiveTheSameRows) {
  ScratchFolder folder;
  const std::string input = VehicleFile(5000);
  {
    std::FILE* file = std::fopen(folder.File("cars.csv").c_str(), "w");
    std::fputs(input.c_str(), file);
    std::fclose(file);
  }
  const ProgramResult one = RunQuorvel({"batch", "-", "--jobs", "1"}, input);
  ASSERT_EQ(one.exitStatus, 0) << one.stderrText;
  EXPECT_EQ(Lines(one.stdoutText).size(), 5001u);
  EXPECT_EQ(RunQuorvel({"batch", "--jobs", "3"}, input).stdoutText,
            one.stdoutText);
  EXPECT_EQ(RunQuorvel({"batch", folder.File("cars.csv")}).stdoutText,
            one.stdoutText);
  const ProgramResult toFile = RunQuorvel(
      {"batch", folder.File("cars.csv"), "-o", folder.File("out.csv")});
  EXPECT_EQ(toFile.exitStatus, 0);
  EXPECT_EQ(toFile.stdoutText, "");
  EXPECT_EQ(ReadFile(folder.File("out.csv")), one.stdoutText);
  EXPECT_EQ(FilesIn(folder.path()),
            (std::vector<std::string>{"cars.csv", "out.csv"}));

  const ProgramResult json = RunQuorvel({"batch", "--format", "json"}, input);
  const std::vector<std::string> objects = Lines(json.stdoutText);
  ASSERT_EQ(objects.size(), 5000u);
  EXPECT_EQ(nlohmann::json::parse(objects[0])["name"], "car, 0");
  EXPECT_EQ(nlohmann::json::parse(objects[4999])["name"], "car4999");
}

// A file as a spreadsheet writes it: spaces after the commas, names in any
// case, empty cells, a comma ending every line, and columns the program
// does not read, which are copied and named once however many rows follow.
TEST(CliBatchTest, SpreadsheetFilesAreRead) {
  std::string input = "Name, HorsePower, year, make, weight_lb,\r\n";
  for (int i = 0; i < 1500; ++i) {
    input += "car " + std::to_string(i) + ", 300 , 1999, \"Ford, T\" , ,\r\n";
  }
  const ProgramResult result = RunQuorvel({"batch", "--jobs", "2"}, input);
  EXPECT_EQ(result.stderrText,
            "quorvel: columns not read, copied to the output: 'year', "
            "'make'\n");
  EXPECT_EQ(result.exitStatus, 0);
  const std::vector<std::string> lines = Lines(result.stdoutText);
  ASSERT_EQ(lines.size(), 1501u);
  EXPECT_TRUE(lines[0].starts_with("name,year,make,horsepower,"));
  EXPECT_TRUE(
      lines[1234].starts_with("car 1233,1999,\"Ford, T\",300,0.29,3400,9.72,"))
      << lines[1234];
  EXPECT_TRUE(lines[1234].ends_with(",ok"));
}

TEST(CliBatchTest, MalformedInputLeavesNoOutputFile) {
  ScratchFolder folder;
  const struct {
    std::string input;
    std::string message;
  } cases[] = {
      {"weight_lb\n3000\n\"3000\n4000\n",
       "quorvel: standard input line 3: a quoted field is not closed (see "
       "'quorvel batch --help')"},
      {"weight_lb,horsepowr\n3000,300\n",
       "quorvel: standard input: unknown column 'horsepowr' (accepted: name, "
       "horsepower, power_kw, power_ps, drag_coefficient, weight_lb, "
       "weight_kg, grill_area_sqft, grill_area_m2, windshield_area_sqft, "
       "windshield_area_m2, windshield_angle_deg, wheelspin_time_s, "
       "available_shifts, quarter_mile_shifts, shift_time_s, "
       "drivetrain_efficiency_pct, air_density_slug_ft3, air_density_kg_m3, "
       "frontal_area_sqft, frontal_area_m2, width_in, width_mm, height_in, "
       "height_mm, curb_lb, curb_kg, load_lb, load_kg, gears, gearbox); "
       "did you mean 'horsepower'? "
       "(see 'quorvel batch --help')"},
      {"",
       "quorvel: standard input has no header row (see 'quorvel batch "
       "--help')"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const ProgramResult result =
        RunQuorvel({"batch", "--output", folder.File("out.csv")}, c.input);
    EXPECT_EQ(result.stderrText, c.message + "\n");
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(FilesIn(folder.path()), std::vector<std::string>{});
  }
}

// The bytes of a message line that a terminal would act on: C0 controls
// but the line's final LF, DEL, and C1 controls in UTF-8.
std::string ControlBytesIn(const std::string& line) {
  std::string found;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto byte = static_cast<unsigned char>(line[i]);
    const bool c1 = byte == 0xC2 && i + 1 < line.size() &&
                    static_cast<unsigned char>(line[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(line[i + 1]) <= 0x9F;
    const bool finalLineEnd = byte == '\n' && i + 1 == line.size();
    if ((byte < 0x20 && !finalLineEnd) || byte == 0x7F || c1) {
      found += line[i];
    }
  }
  return found;
}

// Input quoted in a message can neither act on the terminal nor flood it:
// control characters come out escaped, and a long value is cut.
TEST(CliMessageTest, QuotedInputIsEscapedAndCut) {
  // A column the program does not read is named on standard error.
  const std::string copied = "quorvel: column not read, copied to the output: ";
  // A file of CR line ends is one header field, which names no vehicle
  // value: refused, naming it.
  const std::string refused =
      "quorvel: standard input: no column names a vehicle value (found: ";
  const struct {
    const char* name;
    std::string input;
    std::string message;  // standard error's one line starts with it
    int status;
  } cases[] = {
      {"a title-setting sequence in a column",
       "name,weight_lb,\x1B]0;owned\x07\n", copied + "'\\x1B]0;owned\\x07'\n",
       0},
      {"a file of CR line ends", "name\rweight_lb\ra\r3000\r",
       refused + "'name\\x0Dweight_lb\\x0Da\\x0D3000'; ", 2},
      {"C1 controls",
       "name,weight_lb,\xC2\x9B"
       "2J\n",
       copied + "'\\xC2\\x9B2J'\n", 0},
      {"a long column", "name,weight_lb," + std::string(5000, 'x') + "\n",
       copied + "'" + std::string(126, 'x') + "..." + std::string(126, 'x') +
           "'\n",
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramResult result = RunQuorvel({"batch"}, c.input);
    EXPECT_EQ(result.stderrText.substr(0, c.message.size()), c.message);
    EXPECT_EQ(
        std::count(result.stderrText.begin(), result.stderrText.end(), '\n'),
        1);
    EXPECT_EQ(ControlBytesIn(result.stderrText), "");
    EXPECT_EQ(result.exitStatus, c.status);
  }
  // The same for a value in a rejected row's status, and an option's value.
  const ProgramResult row =
      RunQuorvel({"batch"}, "name,weight_lb\ncar,\"\x1B[2J\r\"\n");
  EXPECT_TRUE(row.stdoutText.ends_with(
      ",rejected: weight_lb '\\x1B[2J\\x0D' is not a plain decimal number\n"))
      << row.stdoutText;
  const ProgramResult option =
      RunQuorvel({"estimate", "--weight", "\x1B]0;owned\x07"});
  EXPECT_EQ(option.stderrText,
            "quorvel: --weight '\\x1B]0;owned\\x07' is not a plain decimal "
            "number (see 'quorvel estimate --help')\n");
}

// The program run with at most `bytes` of address space. A sanitized build
// reserves terabytes of it for its shadow memory, so there such a test
// cannot run.
ProgramOptions WithinAddressSpace(std::size_t bytes,
                                  const std::vector<std::string>& arguments,
                                  std::string input = "") {
  ProgramOptions options;
  options.argv = {"/usr/bin/prlimit", "--as=" + std::to_string(bytes),
                  QUORVEL_BINARY};
  options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
  options.input = std::move(input);
  // One malloc arena: each thread's own arena reserves 64 MiB of address
  // space, so how many the threads happened to create would decide the test.
  options.setEnv = {{"MALLOC_ARENA_MAX", "1"}};
  return options;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

constexpr std::size_t kMiB = std::size_t{1} << 20;

// A record past the reader's limits is one rejected row naming its line,
// its cells cut to the limit, read in little memory: 20 MB of commas once
// took 1.3 GB.
TEST(CliLimitTest, RecordPastALimitIsARejectedRowReadInLittleMemory) {
  if (kSanitized) GTEST_SKIP() << "no address-space limit under sanitizers";
  // A program that died early must fail the test, not end it by SIGPIPE.
  signal(SIGPIPE, SIG_IGN);
  const std::string name(2 * kMiB, 'n');
  const struct {
    const char* name;
    std::string record;
    std::string cells;  // the start of its output row
    std::string status;
  } cases[] = {
      {"20 MB of commas", std::string(20'000'000, ','), ",,0.29,3400,",
       "rejected: line 3 starts a record of more than 1024 fields"},
      {"a 2 MiB name", name + ",300", name.substr(0, kMiB) + ",,0.29,",
       "rejected: line 3 holds a field of more than 1048576 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramResult result = RunProgram(WithinAddressSpace(
        128 * kMiB, {"batch"},
        "name,horsepower\nfirst,300\n" + c.record + "\nlast,400\n"));
    EXPECT_EQ(result.stderrText, "quorvel: 1 of 3 rows rejected\n");
    EXPECT_EQ(result.exitStatus, 1);
    const std::vector<std::string> lines = Lines(result.stdoutText);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(lines[1].starts_with("first,300,") &&
                lines[1].ends_with(",ok"));
    EXPECT_TRUE(lines[2].starts_with(c.cells)) << lines[2].substr(0, 80);
    EXPECT_TRUE(lines[2].ends_with("," + c.status)) << lines[2].substr(0, 80);
    EXPECT_LT(lines[2].size(), kMiB + 400);
    EXPECT_TRUE(lines[3].starts_with("last,400,") && lines[3].ends_with(",ok"));
  }
}

// Rows of long names stream in memory bounded by bytes, not rows: 48 MB
// of names once waited in one chunk of up to 2048 rows, with its output.
TEST(CliLimitTest, RowsOfLongNamesStreamInBoundedMemory) {
  if (kSanitized) GTEST_SKIP() << "no address-space limit under sanitizers";
  signal(SIGPIPE, SIG_IGN);
  constexpr int kRows = 48;
  ScratchFolder folder;
  {
    std::FILE* file = std::fopen(folder.File("cars.csv").c_str(), "w");
    std::fputs("name,horsepower\n", file);
    for (int i = 0; i < kRows; ++i) {
      const std::string name(1'000'000, static_cast<char>('a' + i % 26));
      std::fputs((name + ",300\n").c_str(), file);
    }
    std::fclose(file);
  }
  // From a file: the output is read only once the input is written.
  ProgramOptions options =
      WithinAddressSpace(96 * kMiB, {"batch", "--jobs", "2"});
  options.stdinPath = folder.File("cars.csv");
  const ProgramResult result = RunProgram(options);
  EXPECT_EQ(result.stderrText, "");
  EXPECT_EQ(result.exitStatus, 0);
  const std::vector<std::string> lines = Lines(result.stdoutText);
  ASSERT_EQ(lines.size(), kRows + 1u);
  for (int i = 0; i < kRows; ++i) {
    const std::string& line = lines[static_cast<std::size_t>(i) + 1];
    EXPECT_EQ(line.find(','), 1'000'000u);
    EXPECT_EQ(line[0], static_cast<char>('a' + i % 26));
    EXPECT_TRUE(line.ends_with(",ok"));
  }
}

// Memory that runs out, at any point, is one line and status 3 (2 when a
// record of the input asked for it), never an abort, and leaves nothing
// beside the target.
TEST(CliLimitTest, RunningOutOfMemoryIsOneLineAndLeavesNothing) {
  if (kSanitized) GTEST_SKIP() << "no address-space limit under sanitizers";
  ScratchFolder folder;
  const std::string cars = folder.File("cars.csv");
  {
    std::FILE* file = std::fopen(cars.c_str(), "w");
    std::fputs("name,horsepower\n", file);
    for (int i = 0; i < 8; ++i) {
      std::fputs((std::string(1'000'000, 'n') + ",300\n").c_str(), file);
    }
    std::fclose(file);
  }
  const std::string out = folder.File("out.csv");
  const std::vector<std::string> commands[] = {
      {"batch", "--jobs", "1", cars, "--output", out},
      {"sweep", "--jobs", "1", "--horsepower", "125:1000:0.01", "--output",
       out},
  };
  for (const std::vector<std::string>& command : commands) {
    int failures = 0;
    int successes = 0;
    // From just beyond the static program's own image, which the kernel
    // maps before any of its code runs: below that the program cannot
    // start at all, which says nothing of how it meets a full memory.
    const std::size_t first =
        static_cast<std::size_t>(std::filesystem::file_size(QUORVEL_BINARY)) /
            kMiB +
        1;
    for (std::size_t mib = first; mib <= first + 60; mib += 6) {
      SCOPED_TRACE(command[0] + " within " + std::to_string(mib) + " MiB");
      const ProgramResult result =
          RunProgram(WithinAddressSpace(mib * kMiB, command));
      EXPECT_EQ(result.termSignal, 0);
      if (result.exitStatus == 0) {
        ++successes;
        EXPECT_EQ(FilesIn(folder.path()),
                  (std::vector<std::string>{"cars.csv", "out.csv"}));
        std::filesystem::remove(out);
        continue;
      }
      ++failures;
      const std::string& line = result.stderrText;
      EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
      const bool inputAsked =
          line.starts_with("quorvel: '" + cars + "' line ") &&
          line.find(
              ": out of memory reading the record (see 'quorvel batch "
              "--help')\n") != std::string::npos;
      if (inputAsked) {
        EXPECT_EQ(result.exitStatus, 2);
      } else {
        EXPECT_TRUE(line == "quorvel: out of memory\n" ||
                    line.starts_with("quorvel: cannot start a worker thread: "))
            << line;
        EXPECT_EQ(result.exitStatus, 3);
      }
      EXPECT_EQ(FilesIn(folder.path()), std::vector<std::string>{"cars.csv"});
    }
    EXPECT_GT(failures, 0);
    EXPECT_GT(successes, 0);
  }
}

TEST(CliSweepTest, EveryCombinationLastOptionFastest) {
  const ProgramResult drag =
      RunQuorvel({"sweep", "--drag-coefficient", "0.20:0.40:0.01"});
  EXPECT_EQ(drag.exitStatus, 0);
  EXPECT_EQ(Lines(drag.stdoutText).size(), 22u);

  const ProgramResult grid =
      RunQuorvel({"sweep", "--quarter-mile-shifts", "1:4:1",
                  "--available-shifts", "2,5", "--format", "json"});
  std::vector<std::pair<int, int>> pairs;
  for (const std::string& line : Lines(grid.stdoutText)) {
    const auto row = nlohmann::json::parse(line);
    pairs.emplace_back(row["quarter_mile_shifts"], row["available_shifts"]);
  }
  EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{
                       {1, 2}, {1, 5}, {2, 2}, {2, 5}, {3, 5}, {4, 5}}));
  EXPECT_EQ(grid.stderrText,
            "quorvel: 2 of 8 combinations left out: their quarter-mile shifts "
            "do not fit the available shifts\n");
  EXPECT_EQ(grid.exitStatus, 0);
}

TEST(CliWriteTest, FailedWritesAreStatusThree) {
  const struct {
    std::vector<std::string> arguments;
    std::string input;
  } cases[] = {
      {{"--help"}, ""},
      {{"--version"}, ""},
      {{"estimate"}, ""},
      {{"estimate", "--format", "json"}, ""},
      {{"batch"}, VehicleFile(10)},
      {{"sweep", "--weight", "1500:4500:500"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    ProgramOptions full;
    full.argv = {QUORVEL_BINARY};
    full.argv.insert(full.argv.end(), c.arguments.begin(), c.arguments.end());
    full.input = c.input;
    full.stdoutPath = "/dev/full";
    const ProgramResult fullResult = RunProgram(full);
    EXPECT_EQ(fullResult.exitStatus, 3);
    EXPECT_EQ(fullResult.stderrText,
              "quorvel: cannot write standard output: No space left on "
              "device\n");

    // A reader that has gone wants no more: no message, and the end a
    // pipeline expects of a writer killed by SIGPIPE.
    ProgramOptions broken = full;
    broken.stdoutPath.reset();
    broken.stdoutReaderGone = true;
    const ProgramResult brokenResult = RunProgram(broken);
    EXPECT_EQ(brokenResult.termSignal, SIGPIPE);
    EXPECT_EQ(brokenResult.stderrText, "");
  }
  const ProgramResult noFolder =
      RunQuorvel({"sweep", "--output", "/nonexistent/out.csv"});
  EXPECT_EQ(noFolder.stderrText,
            "quorvel: cannot write '/nonexistent/out.csv': No such file or "
            "directory\n");
  EXPECT_EQ(noFolder.exitStatus, 3);
}

// A write that fails in the middle of --output (here past the file size
// limit) leaves neither the temporary file nor a partial target.
TEST(CliWriteTest, FailedOutputLeavesNoPartialFile) {
  ScratchFolder folder;
  ProgramOptions options;
  options.argv = {"/usr/bin/prlimit", "--fsize=100000",
                  QUORVEL_BINARY,     "sweep",
                  "--weight",         "1500:4500:1",
                  "--output",         folder.File("out.csv")};
  const ProgramResult result = RunProgram(options);
  EXPECT_EQ(result.stderrText, "quorvel: cannot write '" +
                                   folder.File("out.csv") +
                                   "': File too large\n");
  EXPECT_EQ(result.exitStatus, 3);
  EXPECT_EQ(FilesIn(folder.path()), std::vector<std::string>{});
}

// A sweep stopped by a signal leaves nothing beside its output.
TEST(CliWriteTest, SignalLeavesNoPartialFile) {
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signalNumber);
    ScratchFolder folder;
    ProgramOptions options;
    options.argv = {
        QUORVEL_BINARY, "sweep", "--weight", "1500:4500:0.001",     "--yes",
        "--jobs",       "1",     "--output", folder.File("out.csv")};
    ChildProcess child(options);
    // Wait for the output, which has no name while it is written.
    ASSERT_TRUE(WaitForFileBeingWritten(child.pid(), folder.path()));
    child.Signal(signalNumber);
    const ProgramResult result = child.Finish();
    EXPECT_EQ(result.termSignal, signalNumber);
    EXPECT_EQ(FilesIn(folder.path()), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace quorvel::testing
