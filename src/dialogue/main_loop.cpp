#include "dialogue/main_loop.h"

#include <string_view>

#include "dialogue/vehicle_entry.h"
#include "io/line_input.h"
#include "io/printer.h"
#include "io/record_format.h"
#include "model/estimate.h"
#include "report/report.h"
#include "report/shared_lines.h"

namespace quorvel::dialogue {

namespace {

// Answers are read through a field of 5 columns.
constexpr int kAnswerWidth = 5;

constexpr std::string_view kNoSolutionMessage =
    "This problem is not solveable - Please press 'Enter'";
constexpr std::string_view kPrintQuestion =
    "Print the results?(Press 'Y', or 'Enter' to continue) ";
constexpr std::string_view kRerunQuestion =
    "Re-run program?(Press 'Y', or 'Enter' to end) ";

// Writes `question` and reads the answer on the same line. A yes is "Y" or
// "y" alone in the first five columns.
[[nodiscard]] IoResult<bool> AskYesNo(Console& console,
                                      std::string_view question,
                                      TextVariable& answerLine) {
  QUORVEL_TRY(WriteStatement(
      console.output,
      {{SkipColumns{2}, LiteralText{question}, NoLineEnd{}}, {}}));
  QUORVEL_TRY(console.input.ReadLineField(answerLine, kAnswerWidth));
  const std::string_view answer(answerLine.data(), answerLine.size());
  return TextEquals(answer, "Y") || TextEquals(answer, "y");
}

// After a run without a solution: the message on a fresh line, then any
// answer at all starts the next pass.
[[nodiscard]] IoStatus ShowNoSolution(Console& console,
                                      TextVariable& answerLine) {
  QUORVEL_TRY(WriteStatement(console.output,
                             {{RecordBreak{}, SkipColumns{2},
                               LiteralText{kNoSolutionMessage}, NoLineEnd{}},
                              {}}));
  return console.input.ReadLineField(answerLine, kAnswerWidth);
}

// Separator, cleared screen, the console report, separator.
[[nodiscard]] IoStatus ShowReport(Console& console, const VehicleSpec& vehicle,
                                  const VehicleFigures& figures) {
  QUORVEL_TRY(WriteStatement(console.output, report::SeparatorLine()));
  console.clearScreen();
  QUORVEL_TRY(WriteStatements(
      console.output,
      report::ReportLines(report::ReportCopy::kConsole, vehicle, figures)));
  return WriteStatement(console.output, report::SeparatorLine());
}

}  // namespace

IoStatus RunMainLoop(Console& console, const FixedValues& fixed) {
  // The vehicle is zero at the start and never reset, so a field that a pass
  // does not write (a line holding no value) keeps the value of the last
  // pass that did.
  VehicleSpec vehicle;
  TextVariable entryLine{};
  TextVariable answerLine{};

  for (;;) {
    console.clearScreen();
    QUORVEL_TRY(EnterVehicleSpec(console, vehicle, entryLine));
    const Estimate estimate = EstimateVehicle(vehicle, fixed);
    if (!estimate.figures) {
      QUORVEL_TRY(ShowNoSolution(console, answerLine));
      continue;
    }
    QUORVEL_TRY(ShowReport(console, vehicle, *estimate.figures));

    QUORVEL_TRY_ASSIGN(print, AskYesNo(console, kPrintQuestion, answerLine));
    if (print) {
      QUORVEL_TRY(PrintReport(
          console.printer,
          RenderStatements(report::ReportLines(report::ReportCopy::kPrinter,
                                               vehicle, *estimate.figures))));
    }
    QUORVEL_TRY_ASSIGN(rerun, AskYesNo(console, kRerunQuestion, answerLine));
    if (!rerun) return {};
  }
}

}  // namespace quorvel::dialogue
