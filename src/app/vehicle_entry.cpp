/*
 * Runs the entry dialogue that fills a VehicleSpec. It writes the title block, asks for the seven
 * real fields in the order of kRealFields, then asks for the two shift counts. Each question goes
 * through Ask, which shows the prompt with its default and reads one line into the caller's
 * entryLine buffer. EnterField repeats a question until the value is in range, and
 * EnterShiftCounts repeats both shift questions until the counts agree. A failed write, read or
 * parse ends the dialogue at once with that status and keeps the fields entered so far.
 */
#include "app/vehicle_entry.h"

#include <cstdint>
#include <string_view>

#include "app/shared_lines.h"
#include "io/list_parser.h"

namespace quorvel {

namespace {

// Parameter lines are read through a field of 17 columns.
constexpr int kEntryWidth = 17;

// One row per real field: the member it fills, its prompt, its default, its inclusive range, and
// the message shown when a value falls outside that range.
struct RealFieldEntry {
  float VehicleSpec::*field;
  ParameterLabel label;
  float defaultValue;
  float lowest;   // accepted, as is
  float highest;  // accepted, as is
  std::string_view rejection;
};

// The order of these rows is the order in which the questions are asked.
constexpr RealFieldEntry kRealFields[] = {
    {&VehicleSpec::horsepower, ParameterLabel("Enter car engine horsepower:"),
     345.0f, 125.0f, 1000.0f, "Horsepower must be between 125 and 1000 ..."},
    {&VehicleSpec::dragCoefficient,
     ParameterLabel("Enter car coefficient of drag:"), 0.29f, 0.2f, 0.4f,
     "Coefficient of drag must be between .20 and .40 ..."},
    {&VehicleSpec::weightPounds, ParameterLabel("Enter car weight in pounds:"),
     3400.0f, 1500.0f, 4500.0f, "Car weight must be between 1500 and 4500 ..."},
    {&VehicleSpec::grillArea,
     ParameterLabel("Enter car grill area in square feet:"), 9.72f, 2.0f, 20.0f,
     "Grill area must be between 2.0 and 20.0 ..."},
    {&VehicleSpec::windshieldArea,
     ParameterLabel("Enter car windshield area in square feet:"), 13.61f, 2.0f,
     20.0f, "Windshield area must be between 2.0 and 20.0 ..."},
    {&VehicleSpec::windshieldAngle,
     ParameterLabel("Enter car windshield angle in degrees:"), 22.0f, 20.0f,
     45.0f, "Windshield angle must be between 20.0 and 45.0 ..."},
    {&VehicleSpec::wheelspinTime,
     ParameterLabel("Enter car wheelspin time in seconds:"), 1.0f, 1.0f, 3.0f,
     "Wheelspin must be between 1.0 and 3.0 ..."},
};

constexpr ParameterLabel kAvailableShiftsLabel("Enter car available shifts:");
constexpr std::int32_t kAvailableShiftsDefault = 5;
// The lowest count, 1, is passed at the call in EnterShiftCounts.
constexpr std::int32_t kAvailableShiftsHighest = 5;
constexpr std::string_view kAvailableShiftsRejection =
    "Available shifts must be between 1 and 5 ...";

constexpr ParameterLabel kQuarterMileShiftsLabel(
    "Enter car quarter mile shifts:");
constexpr std::int32_t kQuarterMileShiftsDefault = 2;
constexpr std::string_view kShiftMismatch1 =
    "Available shifts must be larger than quarter shifts";
constexpr std::string_view kShiftMismatch2 =
    "Quarter shifts must be between 1 and available shifts - 1";

// Starts a new record, skips three columns, writes the message, and ends the record.
IoStatus WriteRejection(RecordTarget& output, std::string_view message) {
  return WriteStatement(output, {RecordBreak{}, SkipColumns{3},
                                 LiteralText{message}, RecordBreak{}});
}

// Shows the prompt of one field, reads the answer into `entryLine` and tells
// whether it was left blank. Otherwise the caller parses `entryLine`.
template <typename Value>
IoStatus Ask(Console& console, const ParameterLabel& label, Value shown,
             TextVariable& entryLine, bool& blank) {
  if (IoStatus s =
          WriteStatements(console.output, {ParameterLine(label, shown, false)});
      !s.ok()) {
    return s;
  }
  if (IoStatus s = console.input.ReadLineField(entryLine, kEntryWidth);
      !s.ok()) {
    return s;
  }
  blank = TextEquals({entryLine.data(), entryLine.size()}, "");
  return {};
}

// Asks for one field until the entered (or kept) value lies in its range. A
// blank line takes the default without a range test; a line that holds no
// value keeps what the field holds.
template <typename Value>
IoStatus EnterField(Console& console, const ParameterLabel& label,
                    Value defaultValue, Value lowest, Value highest,
                    std::string_view rejection, Value& field,
                    TextVariable& entryLine) {
  for (;;) {
    bool blank = false;
    if (IoStatus s = Ask(console, label, defaultValue, entryLine, blank);
        !s.ok()) {
      return s;
    }
    if (blank) {
      field = defaultValue;
      return {};
    }
    // The parsed value goes straight into the field, so a rejected value stays there until the
    // next answer replaces it.
    if (IoStatus s =
            ParseListValue({entryLine.data(), entryLine.size()}, field);
        !s.ok()) {
      return s;
    }
    // Both ends are accepted: for horsepower, 125 and 1000 pass and 124.9 is rejected. After a
    // rejection the prompt again shows the default, not the rejected value.
    if (!(field < lowest || field > highest)) return {};
    if (IoStatus s = WriteRejection(console.output, rejection); !s.ok()) {
      return s;
    }
  }
}

// The two shift counts, asked together until the quarter-mile shifts are
// at least one and fewer than the available shifts.
IoStatus EnterShiftCounts(Console& console, VehicleSpec& vehicle,
                          TextVariable& entryLine) {
  for (;;) {
    if (IoStatus s = EnterField(
            console, kAvailableShiftsLabel, kAvailableShiftsDefault,
            std::int32_t{1}, kAvailableShiftsHighest, kAvailableShiftsRejection,
            vehicle.availableShifts, entryLine);
        !s.ok()) {
      return s;
    }
    // The quarter-mile count has no range of its own; only the pairing test below limits it.
    bool blank = false;
    if (IoStatus s = Ask(console, kQuarterMileShiftsLabel,
                         kQuarterMileShiftsDefault, entryLine, blank);
        !s.ok()) {
      return s;
    }
    if (blank) {
      vehicle.quarterMileShifts = kQuarterMileShiftsDefault;
    } else if (IoStatus s = ParseListValue({entryLine.data(), entryLine.size()},
                                           vehicle.quarterMileShifts);
               !s.ok()) {
      return s;
    }
    // The default is tested too: it does not fit two available shifts.
    if (vehicle.quarterMileShifts > 0 &&
        vehicle.quarterMileShifts < vehicle.availableShifts) {
      return {};
    }
    // The mismatch clears the screen and writes two lines indented two columns. The loop then asks
    // for both counts again, so the available shifts are entered anew as well.
    console.clearScreen();
    if (IoStatus s = WriteStatements(
            console.output,
            {{{RecordBreak{}, SkipColumns{2}, LiteralText{kShiftMismatch1}},
              {}},
             {{SkipColumns{2}, LiteralText{kShiftMismatch2}, RecordBreak{}},
              {}}});
        !s.ok()) {
      return s;
    }
  }
}

}  // namespace

// On success every field of `vehicle` has been written, the shift counts last. entryLine is reused
// for every answer and holds the last line read.
IoStatus EnterVehicleSpec(Console& console, VehicleSpec& vehicle,
                          TextVariable& entryLine) {
  if (IoStatus s =
          WriteStatements(console.output, TitleBlock(/*withDisclaimer=*/true));
      !s.ok()) {
    return s;
  }
  for (const RealFieldEntry& entry : kRealFields) {
    if (IoStatus s = EnterField(console, entry.label, entry.defaultValue,
                                entry.lowest, entry.highest, entry.rejection,
                                vehicle.*entry.field, entryLine);
        !s.ok()) {
      return s;
    }
  }
  return EnterShiftCounts(console, vehicle, entryLine);
}

}  // namespace quorvel
