#include "dialogue/vehicle_entry.h"

#include <string_view>
#include <variant>

#include "io/list_parser.h"
#include "model/parameters.h"
#include "report/parameter_words.h"
#include "report/shared_lines.h"

namespace quorvel::dialogue {

namespace {

// Parameter lines are read through a field of 17 columns.
constexpr int kEntryWidth = 17;

[[nodiscard]] IoStatus WriteRejection(RecordTarget& output,
                                      std::string_view message) {
  return WriteStatement(output, {{RecordBreak{}, SkipColumns{3},
                                  LiteralText{message}, RecordBreak{}},
                                 {}});
}

// Shows the prompt of `parameter` with its fixed default, reads the answer
// into `entryLine` and tells whether it was left blank. Otherwise the caller
// parses `entryLine`.
[[nodiscard]] IoResult<bool> Ask(Console& console, const Parameter& parameter,
                                 TextVariable& entryLine) {
  QUORVEL_TRY(WriteStatement(
      console.output,
      report::ParameterLine(
          report::kPromptLabels[static_cast<std::size_t>(parameter.id)],
          parameter.defaultValue, report::LineEnd::kOpen)));
  QUORVEL_TRY(console.input.ReadLineField(entryLine, kEntryWidth));
  return TextEquals({entryLine.data(), entryLine.size()}, "");
}

// Reads the answer to the prompt of `parameter` into the vehicle: the
// default for a blank line, the parsed value otherwise, or nothing at all
// for a line that holds no value. Returns the value the field then holds.
[[nodiscard]] IoResult<ParameterValue> AnswerField(Console& console,
                                                   const Parameter& parameter,
                                                   VehicleSpec& vehicle,
                                                   TextVariable& entryLine) {
  QUORVEL_TRY_ASSIGN(blank, Ask(console, parameter, entryLine));
  if (blank) {
    SetParameter(vehicle, parameter.id, parameter.defaultValue);
    return parameter.defaultValue;
  }
  const std::string_view text(entryLine.data(), entryLine.size());
  const ParameterValue held = GetParameter(vehicle, parameter.id);
  QUORVEL_TRY_ASSIGN(value, std::visit(
                                [&](auto current) -> IoResult<ParameterValue> {
                                  QUORVEL_TRY_ASSIGN(
                                      parsed,
                                      ParseListValue<decltype(current)>(text));
                                  return parsed.value_or(current);
                                },
                                held));
  SetParameter(vehicle, parameter.id, value);
  return value;
}

// Asks for one field until the entered (or kept) value lies in its range. A
// blank line takes the default, which lies in its range.
[[nodiscard]] IoStatus EnterField(Console& console, const Parameter& parameter,
                                  VehicleSpec& vehicle,
                                  TextVariable& entryLine) {
  for (;;) {
    QUORVEL_TRY_ASSIGN(value,
                       AnswerField(console, parameter, vehicle, entryLine));
    if (InRange(parameter, value)) return {};
    QUORVEL_TRY(WriteRejection(console.output,
                               report::WordsOf(parameter.id).rejection));
  }
}

// The two shift counts, asked together until the quarter-mile shifts are
// at least one and fewer than the available shifts. The quarter-mile
// shifts have no range test of their own: the pair test covers them, and
// it tests the default too (which does not fit two available shifts).
[[nodiscard]] IoStatus EnterShiftCounts(Console& console, VehicleSpec& vehicle,
                                        TextVariable& entryLine) {
  for (;;) {
    QUORVEL_TRY(EnterField(console, ParameterOf(ParameterId::kAvailableShifts),
                           vehicle, entryLine));
    QUORVEL_TRY(AnswerField(console,
                            ParameterOf(ParameterId::kQuarterMileShifts),
                            vehicle, entryLine));
    if (ShiftPairFits(vehicle)) return {};
    console.clearScreen();
    QUORVEL_TRY(WriteStatements(
        console.output,
        {{{RecordBreak{}, SkipColumns{2},
           LiteralText{report::kShiftPairMessages[0]}},
          {}},
         {{SkipColumns{2}, LiteralText{report::kShiftPairMessages[1]},
           RecordBreak{}},
          {}}}));
  }
}

}  // namespace

IoStatus EnterVehicleSpec(Console& console, VehicleSpec& vehicle,
                          TextVariable& entryLine) {
  QUORVEL_TRY(WriteStatements(console.output,
                              report::TitleBlock(report::Disclaimer::kShown)));
  // The table lists the seven reals first, in the order they are asked.
  for (const Parameter& parameter : kParameters) {
    if (parameter.isInteger()) break;
    QUORVEL_TRY(EnterField(console, parameter, vehicle, entryLine));
  }
  return EnterShiftCounts(console, vehicle, entryLine);
}

}  // namespace quorvel::dialogue
