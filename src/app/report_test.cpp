/*
 * Tests WriteReport against a captured console and a scratch printer file. The console copy is
 * matched to a golden file and its 33 records. The printed copy must equal the console copy minus
 * the disclaimer, plus a separator and form feed, and must append on a second call. Other tests
 * cover field formatting and how failed console writes, failed printer opens and a filling printer
 * stop the report while keeping what was already written.
 */
#include "app/report.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "app/acceleration_run.h"
#include "app/testing/sample_vehicles.h"
#include "app/top_speed.h"
#include "io/testing/console_doubles.h"
#include "io/testing/scratch_printer.h"

namespace quorvel {
namespace {

using testing::CapturingTarget;
using testing::DefaultVehicle;
using testing::FrontalAreaOf;
using testing::StringSource;

// Binary mode keeps the \r\n record ends and the form feed unchanged; a file that does not exist
// reads as an empty string, which the console test uses to show nothing was printed.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the same calculations a pass of the main loop would, with default fixed values; noSolution
// is ignored here.
RunResults ResultsOf(const VehicleSpec& vehicle) {
  const FixedValues fixed;
  const float frontalArea = FrontalAreaOf(vehicle);
  RunResults results;
  std::int32_t stepCount = 0;
  bool noSolution = false;
  SimulateAcceleration(vehicle, frontalArea, fixed, stepCount, results,
                       noSolution);
  EstimateTopSpeed(vehicle, frontalArea, fixed, results);
  return results;
}

// A console whose output is captured and whose printer is a file in a
// fresh temporary folder.
class ReportTest : public ::testing::Test {
 protected:
  // The clear-screen action does nothing, and input_ reads from an empty source because writing a
  // report reads no input.
  Console MakeConsole(RecordTarget& output, PrinterDevice printer) {
    return Console{input_, output, [] {}, std::move(printer)};
  }

  StringSource source_{""};
  LineReader input_{source_};
  testing::ScratchPrinter printer_;
  // Members initialise in declaration order, so printer_ already exists when its path is copied
  // here.
  const std::string printerPath_ = printer_.path();
};

TEST_F(ReportTest, ConsoleCopyOfTheDefaultVehicleMatchesTheGoldenReport) {
  CapturingTarget output;
  Console console = MakeConsole(output, {printerPath_, true});
  const VehicleSpec vehicle = DefaultVehicle();

  ASSERT_TRUE(
      WriteReport(ReportTarget::kConsole, console, vehicle, ResultsOf(vehicle))
          .ok());

  EXPECT_EQ(output.Text(),
            ReadWholeFile(QUORVEL_GOLDEN_DIR "/default_report.txt"));
  EXPECT_EQ(output.writes.size(), 33u) << "one write per record";
  EXPECT_EQ(ReadWholeFile(printerPath_), "")
      << "the console copy prints nothing";
}

TEST_F(ReportTest, PrinterCopyDropsTheDisclaimerAndEndsWithAFormFeed) {
  CapturingTarget output;
  Console console = MakeConsole(output, {printerPath_, true});
  const VehicleSpec vehicle = DefaultVehicle();
  const RunResults results = ResultsOf(vehicle);

  ASSERT_TRUE(
      WriteReport(ReportTarget::kPrinter, console, vehicle, results).ok());
  EXPECT_TRUE(output.writes.empty()) << "nothing goes to the console";

  // The printed copy is the console copy without its fifth record (the
  // disclaimer line), followed by a separator and the form-feed record.
  CapturingTarget consoleCopy;
  Console reference = MakeConsole(consoleCopy, {printerPath_, true});
  ASSERT_TRUE(
      WriteReport(ReportTarget::kConsole, reference, vehicle, results).ok());
  std::string expected;
  for (std::size_t i = 0; i < consoleCopy.writes.size(); ++i) {
    // Index 4 is the fifth record: the empty record and title, the by-line and its empty record,
    // then the disclaimer line.
    if (i != 4) expected += consoleCopy.writes[i];
  }
  expected += "  " + std::string(53, '-') + "\r\n";
  // The 4-column text field right-aligns the one-character form feed: three blanks, the form feed,
  // then the record end.
  expected += "   \f\r\n";
  EXPECT_EQ(ReadWholeFile(printerPath_), expected);

  // A second printed report is appended after the first.
  ASSERT_TRUE(
      WriteReport(ReportTarget::kPrinter, console, vehicle, results).ok());
  EXPECT_EQ(ReadWholeFile(printerPath_), expected + expected);
}

TEST_F(ReportTest, ParameterLinesShowThePassValuesInPrintOrder) {
  CapturingTarget output;
  Console console = MakeConsole(output, {printerPath_, true});
  VehicleSpec vehicle = DefaultVehicle();
  vehicle.horsepower = 400.0f;
  vehicle.availableShifts = 4;
  vehicle.quarterMileShifts = 3;
  RunResults results = ResultsOf(vehicle);
  results.topSpeedDistance = 100000.0f;  // too wide for its 9 columns
  results.zeroToHundredTime = -0.0001f;  // rounds to zero: no sign

  ASSERT_TRUE(
      WriteReport(ReportTarget::kConsole, console, vehicle, results).ok());
  ASSERT_EQ(output.writes.size(), 33u);
  // Index 7 is the first parameter, right after the seven title-block records; the value fills 12
  // columns and a blank follows it.
  EXPECT_EQ(output.writes[7],
            "  Car engine horsepower:                        400.000 \r\n");
  EXPECT_EQ(output.writes[14],
            "  Car available shifts:                               4 \r\n");
  EXPECT_EQ(output.writes[15],
            "  Car quarter mile shifts:                            3 \r\n");
  // Index 21: 7 title records, 9 parameters, the separator, distance and its empty record, sixty,
  // eighty, then hundred. The -0.0001 value prints as 0.000 without a minus sign.
  EXPECT_EQ(output.writes[21],
            "  Zero to hundred time in seconds:                0.000\r\n");
  EXPECT_EQ(output.writes[32],
            "  Top speed distance in feet:                 *********\r\n");
}

TEST_F(ReportTest, FailedConsoleWriteStopsTheReportAndKeepsEarlierRecords) {
  // The target is built so that the write after the tenth record fails with this error, which the
  // count of 10 below checks.
  CapturingTarget output(10, ConsoleOutputError(kErrorDuringWrite));
  Console console = MakeConsole(output, {printerPath_, true});
  const VehicleSpec vehicle = DefaultVehicle();

  const IoStatus status =
      WriteReport(ReportTarget::kConsole, console, vehicle, ResultsOf(vehicle));

  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error(), ConsoleOutputError(kErrorDuringWrite));
  EXPECT_EQ(output.writes.size(), 10u);
}

TEST_F(ReportTest, PrinterFailuresNameUnitOneAndThePath) {
  CapturingTarget output;
  const VehicleSpec vehicle = DefaultVehicle();
  const RunResults results = ResultsOf(vehicle);
  struct Case {
    std::string path;
    int error;
  };
  // /dev/full opens but fails every write; a path under a folder that does not exist fails at the
  // open itself.
  const Case cases[] = {
      {"/dev/full", kErrorDuringWrite},
      {printer_.folder() + "/missing/printer", kErrorFileNotFound},
  };
  for (const Case& c : cases) {
    Console console = MakeConsole(output, {c.path, true});
    const IoStatus status =
        WriteReport(ReportTarget::kPrinter, console, vehicle, results);
    ASSERT_FALSE(status.ok()) << c.path;
    EXPECT_EQ(status.error(), (IoError{c.error, kPrinterUnit, c.path}));
  }
  EXPECT_TRUE(output.writes.empty());
}

// A printer that fills up in the middle of the report: the write fails with
// error 38 and what was printed before stays printed. The file size limit
// makes the printer file full after `limit` bytes.
TEST_F(ReportTest, PrinterThatFillsUpKeepsTheRecordsAlreadyPrinted) {
  CapturingTarget output;
  Console console = MakeConsole(output, {printerPath_, true});
  const VehicleSpec vehicle = DefaultVehicle();
  const RunResults results = ResultsOf(vehicle);
  ASSERT_TRUE(
      WriteReport(ReportTarget::kPrinter, console, vehicle, results).ok());
  const std::string fullCopy = ReadWholeFile(printerPath_);
  // Removed so the limited run starts from an empty file instead of appending to the first copy.
  ASSERT_EQ(std::remove(printerPath_.c_str()), 0);

  // 500 bytes ends the file partway through the report. Writes past the RLIMIT_FSIZE limit fail,
  // and SIGXFSZ is ignored so the process gets a write error instead of being stopped by the
  // signal.
  constexpr rlim_t kLimit = 500;
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  limited.rlim_cur = kLimit;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const IoStatus status =
      WriteReport(ReportTarget::kPrinter, console, vehicle, results);
  // Restored before any ASSERT below can return early, so later tests run without the size limit
  // or the ignored signal.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, savedHandler);

  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error(),
            (IoError{kErrorDuringWrite, kPrinterUnit, printerPath_}));
  // The file holds exactly the first 500 bytes of the full copy, so everything written before the
  // failure stayed printed.
  EXPECT_EQ(ReadWholeFile(printerPath_), fullCopy.substr(0, kLimit));
}

}  // namespace
}  // namespace quorvel
