#include "app/main_loop.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "app/acceleration_run.h"
#include "app/report.h"
#include "app/shared_lines.h"
#include "app/top_speed.h"
#include "app/vehicle.h"
#include "app/vehicle_entry.h"
#include "io/line_input.h"
#include "io/record_format.h"

namespace quorvel {

float FrontalArea(float windshieldAngle, float windshieldArea,
                  float grillArea) {
  // Degrees per radian is the float 57.3, not 180/pi; everything else is
  // carried in double and rounded to float only on return.
  constexpr float kDegreesPerRadian = 57.3f;
  const double angle = static_cast<double>(windshieldAngle) / kDegreesPerRadian;
  return static_cast<float>(std::sin(angle) * windshieldArea + grillArea);
}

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
IoStatus AskYesNo(Console& console, std::string_view question,
                  TextVariable& answerLine, bool& yes) {
  if (IoStatus s = WriteStatement(
          console.output, {SkipColumns{2}, LiteralText{question}, NoLineEnd{}});
      !s.ok()) {
    return s;
  }
  if (IoStatus s = console.input.ReadLineField(answerLine, kAnswerWidth);
      !s.ok()) {
    return s;
  }
  const std::string_view answer(answerLine.data(), answerLine.size());
  yes = TextEquals(answer, "Y") || TextEquals(answer, "y");
  return {};
}

// After a run without a solution: the message on a fresh line, then any
// answer at all starts the next pass.
IoStatus ShowNoSolution(Console& console, TextVariable& answerLine) {
  if (IoStatus s = WriteStatement(
          console.output, {RecordBreak{}, SkipColumns{2},
                           LiteralText{kNoSolutionMessage}, NoLineEnd{}});
      !s.ok()) {
    return s;
  }
  return console.input.ReadLineField(answerLine, kAnswerWidth);
}

// Separator, cleared screen, the console report, separator.
IoStatus ShowReport(Console& console, const VehicleSpec& vehicle,
                    const RunResults& results) {
  if (IoStatus s = WriteStatements(console.output, {SeparatorLine()});
      !s.ok()) {
    return s;
  }
  console.clearScreen();
  if (IoStatus s =
          WriteReport(ReportTarget::kConsole, console, vehicle, results);
      !s.ok()) {
    return s;
  }
  return WriteStatements(console.output, {SeparatorLine()});
}

}  // namespace

IoStatus RunMainLoop(Console& console, const FixedValues& fixed) {
  // The program's variables: zero at the start and never reset, so a field
  // that a pass does not write keeps the value of the last pass that did.
  VehicleSpec vehicle;
  RunResults results;
  std::int32_t stepCount = 0;
  TextVariable entryLine{};
  TextVariable answerLine{};

  for (;;) {
    console.clearScreen();
    bool noSolution = false;
    if (IoStatus s = EnterVehicleSpec(console, vehicle, entryLine); !s.ok()) {
      return s;
    }
    const float frontalArea = FrontalArea(
        vehicle.windshieldAngle, vehicle.windshieldArea, vehicle.grillArea);
    SimulateAcceleration(vehicle, frontalArea, fixed, stepCount, results,
                         noSolution);
    if (noSolution) {
      if (IoStatus s = ShowNoSolution(console, answerLine); !s.ok()) return s;
      continue;
    }
    EstimateTopSpeed(vehicle, frontalArea, fixed, results);
    if (IoStatus s = ShowReport(console, vehicle, results); !s.ok()) return s;

    bool yes = false;
    if (IoStatus s = AskYesNo(console, kPrintQuestion, answerLine, yes);
        !s.ok()) {
      return s;
    }
    if (yes) {
      if (IoStatus s =
              WriteReport(ReportTarget::kPrinter, console, vehicle, results);
          !s.ok()) {
        return s;
      }
    }
    if (IoStatus s = AskYesNo(console, kRerunQuestion, answerLine, yes);
        !s.ok()) {
      return s;
    }
    if (!yes) return {};
  }
}

}  // namespace quorvel
