/*
 * Checks the report's line lists by writing them through a capturing console double and comparing
 * the result with a golden file, with the console copy's own records, or with single expected
 * records. The default vehicle's console copy must match the golden report in exactly 33 writes.
 * The printer copy is built by hand from that console copy. Wide or negative-zero figures must
 * format as the console shows them, and a failing target must stop the report while keeping the
 * records written before it.
 */
#include "report/report.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "io/testing/console_doubles.h"
#include "model/estimate.h"
#include "model/parameters.h"

namespace quorvel::report {
namespace {

using testing::CapturingTarget;

// Binary mode keeps each "\r\n" record end byte for byte, so the comparison with the golden text
// is exact.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// value() throws if the estimate gives no figures, which fails the test that called it.
VehicleFigures FiguresOf(const VehicleSpec& vehicle) {
  return EstimateVehicle(vehicle).figures.value();
}

// The records of the console copy, one capture entry per record.
std::vector<std::string> ConsoleRecords(const VehicleSpec& vehicle,
                                        const VehicleFigures& figures) {
  CapturingTarget output;
  // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value;
  // what was captured is returned either way.
  EXPECT_TRUE(WriteStatements(
                  output, ReportLines(ReportCopy::kConsole, vehicle, figures))
                  .has_value());
  return output.writes;
}

TEST(ReportTest, ConsoleCopyOfTheDefaultVehicleMatchesTheGoldenReport) {
  const VehicleSpec vehicle = DefaultVehicle();
  const std::vector<std::string> records =
      ConsoleRecords(vehicle, FiguresOf(vehicle));
  // The count catches records that are merged or split even when the joined text still matches.
  EXPECT_EQ(records.size(), 33u) << "one write per record";
  std::string text;
  for (const std::string& record : records) text += record;
  EXPECT_EQ(text, ReadWholeFile(QUORVEL_GOLDEN_DIR "/default_report.txt"));
}

TEST(ReportTest, PrinterCopyDropsTheDisclaimerAndEndsWithAFormFeed) {
  const VehicleSpec vehicle = DefaultVehicle();
  const VehicleFigures figures = FiguresOf(vehicle);
  const std::vector<std::string> console = ConsoleRecords(vehicle, figures);

  // The printed copy is the console copy without its fifth record (the
  // disclaimer line), followed by a separator and the form-feed record.
  std::string expected;
  for (std::size_t i = 0; i < console.size(); ++i) {
    if (i != 4) expected += console[i];
  }
  // This expected tail must match SeparatorLine (two blanks and 53 hyphens) and then the form-feed
  // record.
  expected += "  " + std::string(53, '-') + "\r\n";
  expected += "   \f\r\n";
  EXPECT_EQ(
      RenderStatements(ReportLines(ReportCopy::kPrinter, vehicle, figures)),
      expected);
}

TEST(ReportTest, ParameterLinesShowThePassValuesInPrintOrder) {
  VehicleSpec vehicle = DefaultVehicle();
  vehicle.horsepower = 400.0f;
  vehicle.availableShifts = 4;
  vehicle.quarterMileShifts = 3;
  VehicleFigures figures = FiguresOf(vehicle);
  figures.topSpeed.topSpeedDistance = 100000.0f;     // too wide for 9 columns
  figures.run.figures.zeroToHundredTime = -0.0001f;  // rounds to zero: no sign

  const std::vector<std::string> records = ConsoleRecords(vehicle, figures);
  ASSERT_EQ(records.size(), 33u);
  // 2 blanks, a 41-column label and the value right-aligned in 12 columns ("     400.000"), then
  // one blank: 56 characters before the record end.
  EXPECT_EQ(records[7],
            "  Car engine horsepower:                        400.000 \r\n");
  EXPECT_EQ(records[14],
            "  Car available shifts:                               4 \r\n");
  EXPECT_EQ(records[15],
            "  Car quarter mile shifts:                            3 \r\n");
  // Figure lines end on the number itself, with none of the trailing blank that parameter lines
  // have.
  EXPECT_EQ(records[21],
            "  Zero to hundred time in seconds:                0.000\r\n");
  EXPECT_EQ(records[32],
            "  Top speed distance in feet:                 *********\r\n");
}

TEST(ReportTest, FailedConsoleWriteStopsTheReportAndKeepsEarlierRecords) {
  // The double fails with this error once it has taken ten records; the checks below expect
  // exactly those ten kept.
  CapturingTarget output(10, ConsoleOutputError(kErrorDuringWrite));
  const VehicleSpec vehicle = DefaultVehicle();

  const IoStatus status = WriteStatements(
      output, ReportLines(ReportCopy::kConsole, vehicle, FiguresOf(vehicle)));

  ASSERT_FALSE(status.has_value());
  EXPECT_EQ(status.error(), ConsoleOutputError(kErrorDuringWrite));
  EXPECT_EQ(output.writes.size(), 10u);
}

}  // namespace
}  // namespace quorvel::report
