/*
 * Builds the results report as a list of statements and writes it to the console output or to the
 * printer device. ReportLines joins the title block, nine parameter lines, a separator and twelve
 * figure lines. WriteReport then either writes that list to console.output or, for the printer,
 * adds a closing separator and form feed, opens a PrinterConnection on console.printer and writes
 * through it. The labels are constexpr objects, so the text the layouts take from them stays valid
 * for the whole run.
 */
#include "app/report.h"

#include <vector>

#include "app/shared_lines.h"
#include "io/printer.h"

namespace quorvel {

namespace {

// Figure labels take 44 columns, so every value ends in column 55.
using FigureLabel = PaddedLabel<44>;

// Each label is padded to 41 columns at compile time; a text longer than that fails the build
// instead of shifting the values.
constexpr ParameterLabel kHorsepowerLabel("Car engine horsepower:");
constexpr ParameterLabel kDragLabel("Car coefficient of drag:");
constexpr ParameterLabel kWeightLabel("Car weight in pounds:");
constexpr ParameterLabel kGrillLabel("Car grill area in square feet:");
constexpr ParameterLabel kWindshieldAreaLabel(
    "Car windshield area in square feet:");
constexpr ParameterLabel kWindshieldAngleLabel(
    "Car windshield angle in degrees:");
constexpr ParameterLabel kWheelspinLabel("Car wheelspin time in seconds:");
constexpr ParameterLabel kAvailableShiftsLabel("Car available shifts:");
constexpr ParameterLabel kQuarterMileShiftsLabel("Car quarter mile shifts:");

// With these 44-column labels and the 9-column field, figure values end in column 55, the same
// column as the parameter values.
constexpr FigureLabel kDistanceLabel("Simulation distance in feet:");
constexpr FigureLabel kZeroToSixtyLabel("Zero to sixty time in seconds:");
constexpr FigureLabel kZeroToEightyLabel("Zero to eighty time in seconds:");
constexpr FigureLabel kZeroToHundredLabel("Zero to hundred time in seconds:");
constexpr FigureLabel kSixtyToEightyLabel("Sixty to eighty time in seconds:");
constexpr FigureLabel kQuarterMileTimeLabel(
    "Quarter mile elapsed time in seconds:");
constexpr FigureLabel kQuarterMileSpeedLabel(
    "Quarter mile speed in miles per hour:");
constexpr FigureLabel kQuarterMileWindLabel(
    "Quarter mile wind force in pounds:");
constexpr FigureLabel kTopSpeedTimeLabel("Top speed time in seconds:");
constexpr FigureLabel kTopSpeedLabel("Top speed in miles per hour:");
constexpr FigureLabel kTopSpeedWindLabel("Top speed wind force in pounds:");
constexpr FigureLabel kTopSpeedDistanceLabel("Top speed distance in feet:");

// The form feed that ends a printed report, right-aligned in 4 columns.
constexpr std::string_view kFormFeed = "\f";

// Two blanks, the label and the value in 9 columns with 3 decimals. With emptyLineAfter the
// trailing RecordBreak makes the statement write two records, the second one empty, which the
// record counts in the report's header depend on.
Statement FigureLine(const FigureLabel& label, float value,
                     bool emptyLineAfter) {
  Statement statement{
      {SkipColumns{2}, LiteralText{label.view()}, RealField{9, 3}}, {value}};
  if (emptyLineAfter) statement.layout.push_back(RecordBreak{});
  return statement;
}

// The report's lines for `target`, the printer's closing lines excluded.
std::vector<Statement> ReportLines(ReportTarget target,
                                   const VehicleSpec& vehicle,
                                   const RunResults& results) {
  // The disclaimer flag is the only difference ReportLines makes between the targets; the
  // printer's extra closing lines are added by WriteReport.
  std::vector<Statement> lines =
      TitleBlock(/*withDisclaimer=*/target == ReportTarget::kConsole);
  // Order here is print order. Records: 7 from the title block, 9 parameters, 1 separator, then 12
  // figures plus 4 empty records after the flagged ones, giving 33 on the console.
  const std::vector<Statement> body = {
      ParameterLine(kHorsepowerLabel, vehicle.horsepower, true),
      ParameterLine(kDragLabel, vehicle.dragCoefficient, true),
      ParameterLine(kWeightLabel, vehicle.weightPounds, true),
      ParameterLine(kGrillLabel, vehicle.grillArea, true),
      ParameterLine(kWindshieldAreaLabel, vehicle.windshieldArea, true),
      ParameterLine(kWindshieldAngleLabel, vehicle.windshieldAngle, true),
      ParameterLine(kWheelspinLabel, vehicle.wheelspinTime, true),
      ParameterLine(kAvailableShiftsLabel, vehicle.availableShifts, true),
      ParameterLine(kQuarterMileShiftsLabel, vehicle.quarterMileShifts, true),
      SeparatorLine(),
      FigureLine(kDistanceLabel, results.simulationDistance, true),
      FigureLine(kZeroToSixtyLabel, results.zeroToSixtyTime, false),
      FigureLine(kZeroToEightyLabel, results.zeroToEightyTime, false),
      FigureLine(kZeroToHundredLabel, results.zeroToHundredTime, true),
      FigureLine(kSixtyToEightyLabel, results.sixtyToEightyTime, true),
      FigureLine(kQuarterMileTimeLabel, results.quarterMileTime, false),
      FigureLine(kQuarterMileSpeedLabel, results.quarterMileSpeed, false),
      FigureLine(kQuarterMileWindLabel, results.quarterMileWindForce, true),
      FigureLine(kTopSpeedTimeLabel, results.topSpeedTime, false),
      FigureLine(kTopSpeedLabel, results.topSpeed, false),
      FigureLine(kTopSpeedWindLabel, results.topSpeedWindForce, false),
      FigureLine(kTopSpeedDistanceLabel, results.topSpeedDistance, false),
  };
  lines.insert(lines.end(), body.begin(), body.end());
  return lines;
}

}  // namespace

IoStatus WriteReport(ReportTarget target, Console& console,
                     const VehicleSpec& vehicle, const RunResults& results) {
  std::vector<Statement> lines = ReportLines(target, vehicle, results);
  // The console copy ends with the last figure line; the caller adds its own separator around it.
  if (target == ReportTarget::kConsole) {
    return WriteStatements(console.output, lines);
  }
  // Printer-only closing records: a separator, then the form feed right-aligned in a 4-column text
  // field, so three blanks precede it.
  lines.push_back(SeparatorLine());
  lines.push_back({{TextField{4}}, {kFormFeed}});
  PrinterConnection printer;
  // A failed open returns before any record is built into output, so nothing is printed and the
  // console gets nothing either.
  if (IoStatus opened = printer.Open(console.printer); !opened.ok()) {
    return opened;
  }
  // The connection closes when it goes out of scope, after a failure too.
  return WriteStatements(printer, lines);
}

}  // namespace quorvel
