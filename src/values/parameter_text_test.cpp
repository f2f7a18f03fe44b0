/*
 * Tests the text layer between command-line options or table cells and parameter values: reading a
 * number with an optional unit, checking it against the parameter's limits in the unit it was
 * written in, and wording every refusal. Each table test runs ReadParameterValue then RangeProblem
 * through the Problem helper, so a case's message may come from either step. Cells differ from
 * options only in the Naming passed and, for cells, an optional column unit. Further tests tie the
 * short-number fast path to the full reader, require exact float round trips through every unit,
 * bound quoted text and check VehicleProblem's shift-pair rule.
 */
#include "values/parameter_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "model/command_line_parameters.h"
#include "values/unit_value.h"

namespace quorvel::values {
namespace {

// An option or cell value: read, then checked against the limits.
struct ValueCase {
  // Selects the Parameter, and with it the limits, whether the value is whole or real, and the
  // name used in messages.
  ParameterId id;
  std::string text;
  std::string problem;  // empty: accepted
};

// The message a command gives for `text`, or empty when accepted.
std::string Problem(const ValueCase& c, Naming naming) {
  const Parameter& parameter = ParameterOf(c.id);
  // Reading fails first on text that is not a plain number, names a unit of the wrong quantity or
  // lies outside float range; only a value that was read reaches the range check.
  const auto reading = ReadParameterValue(parameter, c.text, naming);
  if (!reading) return reading.error();
  // The unit read back is passed on so that the limits are quoted in that unit, as in the kW and
  // kg cases below.
  return RangeProblem(parameter, reading->value, naming, reading->unit);
}

// Plain numbers in the program's own units; the expected messages show a refused value bare when
// it parsed but failed the range, and in quotes when it did not parse at all.
TEST(ParameterTextTest, ReadsAndChecksOptionValues) {
  using enum ParameterId;
  // Exponents are accepted for real parameters ("5e3") but refused for whole-number ones even when
  // the value is whole ("3e0"), and a comma is neither a decimal nor a thousands separator.
  const ValueCase cases[] = {
      {kHorsepower, "1", ""},
      {kHorsepower, "116", ""},
      {kHorsepower, "5000", ""},
      {kHorsepower, "5e3", ""},
      // Rounded to the limit itself, so accepted.
      {kHorsepower, "0.99999999", ""},
      {kHorsepower, "0.9999",
       "--horsepower 0.9999 is outside the accepted range 1 to 5000"},
      {kHorsepower, "5000.001",
       "--horsepower 5000.001 is outside the accepted range 1 to 5000"},
      // The limits are floats: typing them is accepted.
      {kDragCoefficient, "0.05", ""},
      {kDragCoefficient, ".050", ""},
      {kDragCoefficient, "1.5", ""},
      {kDragCoefficient, "0.049",
       "--drag-coefficient 0.049 is outside the accepted range 0.05 to 1.5"},
      {kDragCoefficient, "1.500001",
       "--drag-coefficient 1.500001 is outside the accepted range 0.05 to 1.5"},
      {kWeight, "12,5", "--weight '12,5' is not a plain decimal number"},
      {kWeight, "1,500", "--weight '1,500' is not a plain decimal number"},
      // Letters after the number are a unit, here none known.
      {kWeight, "12abc",
       "--weight '12abc': unknown unit 'abc'; a weight takes lb or kg"},
      {kWeight, "nan", "--weight 'nan' is not a plain decimal number"},
      {kWeight, "inf", "--weight 'inf' is not a plain decimal number"},
      {kWeight, "", "--weight is empty"},
      {kWeight, "1e40",
       "--weight '1e40' is outside the range of single precision"},
      {kWeight, "20000", ""},
      {kWeight, "199",
       "--weight 199 is outside the accepted range 200 to 20000"},
      // The least frontal area: a grill of 1 sq ft.
      {kGrillArea, "1", ""},
      {kGrillArea, "0.99",
       "--grill-area 0.99 is outside the accepted range 1 to 100"},
      {kWindshieldArea, "0", ""},
      {kWindshieldArea, "-0.01",
       "--windshield-area -0.01 is outside the accepted range 0 to 100"},
      {kWindshieldAngle, "90", ""},
      {kWindshieldAngle, "90.01",
       "--windshield-angle 90.01 is outside the accepted range 0 to 90"},
      {kWheelspinTime, "0", ""},
      {kWheelspinTime, "10.5",
       "--wheelspin-time 10.5 is outside the accepted range 0 to 10"},
      {kAvailableShifts, "0", ""},
      {kAvailableShifts, "12", ""},
      {kAvailableShifts, "13",
       "--available-shifts 13 is outside the accepted range 0 to 12"},
      {kQuarterMileShifts, "0", ""},
      {kQuarterMileShifts, "-1",
       "--quarter-mile-shifts -1 is outside the accepted range 0 to 12"},
      {kAvailableShifts, "2.5",
       "--available-shifts '2.5' is not a whole number"},
      {kQuarterMileShifts, "12", ""},
      {kQuarterMileShifts, "3e0",
       "--quarter-mile-shifts '3e0' is not a whole number"},
  };
  for (const ValueCase& c : cases) {
    // Every case shares one assertion, so the trace puts the failing text into the report.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Problem(c, Naming::kOption), c.problem);
  }
}

// A unit after the number, with or without a space and in any letter case, is accepted;
// out-of-range values get the limits converted into the written unit, e.g. 200 lb at 0.45359237 kg
// per lb is 90.718474 kg.
TEST(ParameterTextTest, ReadsValuesWithUnitsAndChecksThemInTheirUnit) {
  using enum ParameterId;
  // The messages echo the unit in its canonical spelling ("50 KG" becomes 50kg), and a number too
  // large for single precision is quoted without its unit.
  const ValueCase cases[] = {
      {kHorsepower, "250kW", ""},
      {kHorsepower, "250 PS", ""},
      {kHorsepower, "300hp", ""},
      {kWeight, "1540 kg", ""},
      {kWeight, "3400lbs", ""},
      {kGrillArea, "0.9m2", ""},
      {kWindshieldArea, "13.61 sq ft", ""},
      {kWindshieldAngle, "22deg", ""},
      {kWheelspinTime, "1.5s", ""},
      {kShiftTime, "0.7 s", ""},
      {kDrivetrainEfficiency, "85%", ""},
      {kAirDensity, "1.2kg/m3", ""},
      {kFrontalArea, "2.2m2", ""},
      // Limits and values out of range in the unit written, each the
      // shortest text that reads back as itself.
      {kWeight, "50kg",
       "--weight 50kg is outside the accepted range 90.718474 to 9071.847 kg"},
      {kWeight, "50 KG",
       "--weight 50kg is outside the accepted range 90.718474 to 9071.847 kg"},
      {kWeight, "90.718474kg", ""},
      {kWeight, "9071.847kg", ""},
      {kWeight, "90.71847kg",
       "--weight 90.71847kg is outside the accepted range 90.718474 to "
       "9071.847 kg"},
      {kWeight, "199lb",
       "--weight 199lb is outside the accepted range 200 to 20000 lb"},
      {kHorsepower, "4000kW",
       "--horsepower 4000kW is outside the accepted range 0.7456999 to "
       "3728.4994 kW"},
      {kAirDensity, "2kg/m3",
       "--air-density 2kg/m3 is outside the accepted range 0.25768942 to "
       "1.5461365 kg/m3"},
      {kWeight, "300kW",
       "--weight '300kW': kW is a unit of power; a weight takes lb or kg"},
      {kGrillArea, "2m",
       "--grill-area '2m': m is a unit of distance; an area takes sqft or ft2 "
       "or m2"},
      {kWeight, "1540kgs",
       "--weight '1540kgs': unknown unit 'kgs'; a weight takes lb or kg; did "
       "you mean 'kg'?"},
      {kDragCoefficient, "0.3kg",
       "--drag-coefficient '0.3kg': write the number alone, without a unit"},
      {kAvailableShifts, "5s",
       "--available-shifts '5s': write the number alone, without a unit"},
      {kWeight, "1e999kg",
       "--weight '1e999' is outside the range of single precision"},
      {kWeight, "1.2.3kg", "--weight '1.2.3' is not a plain decimal number"},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Problem(c, Naming::kOption), c.problem);
  }
}

// A number without its own unit is in the column's; one with its own is in
// that.
TEST(ParameterTextTest, CellsTakeTheirColumnsUnitUnlessTheyWriteOne) {
  const Parameter& weight = ParameterOf(ParameterId::kWeight);
  const WrittenUnit kilogram =
      Spelt(UnitOf(Quantity::kMass, UnitSystem::kMetric));
  // Weight is stored in pounds: 1542.2140580 kg is 3400 lb at 0.45359237 kg per lb, so this cell
  // and the next both read as 3400.0f.
  const auto inColumn =
      ReadParameterValue(weight, "1542.2140580", Naming::kColumn, kilogram);
  ASSERT_TRUE(inColumn.has_value()) << inColumn.error();
  EXPECT_EQ(inColumn->value, ParameterValue{3400.0f});
  // The reading keeps the column unit it fell back to, which RangeProblem later uses to word the
  // limits.
  EXPECT_EQ(inColumn->unit.unit, kilogram.unit);
  const auto own =
      ReadParameterValue(weight, "3400 lb", Naming::kColumn, kilogram);
  ASSERT_TRUE(own.has_value()) << own.error();
  EXPECT_EQ(own->value, ParameterValue{3400.0f});
  // A unit written in the cell overrides the column's, and its spelling is kept as written.
  EXPECT_EQ(own->unit.spelling, "lb");
  const auto outside =
      ReadParameterValue(weight, "50", Naming::kColumn, kilogram);
  ASSERT_TRUE(outside.has_value());
  // Passing the column unit too turns the column name into weight_kg; without it the name is
  // weight_lb, as CellsAreNamedByTheirColumn shows.
  EXPECT_EQ(
      RangeProblem(weight, outside->value, Naming::kColumn, outside->unit,
                   kilogram),
      "weight_kg 50kg is outside the accepted range 90.718474 to 9071.847 kg");
  // A unit of the wrong quantity is refused while reading, before any range check.
  EXPECT_EQ(
      ReadParameterValue(weight, "3400kW", Naming::kColumn, kilogram).error(),
      "weight_kg '3400kW': kW is a unit of power; a weight takes lb or kg");
}

// A short plain number is read at once, to the value ReadParameterValue
// gives it; any other text is left to ReadParameterValue.
TEST(ParameterTextTest, ShortValuesAreReadAsReadParameterValueReadsThem) {
  // Per the table, ReadShortValue takes at most seven digits with an optional leading minus and
  // point for a real parameter, and at most nine unsigned digits for a whole one; neither takes an
  // exponent, a plus sign, a unit or a comma.
  const struct {
    std::string text;
    bool shortReal;
    bool shortWhole;
  } cases[] = {
      {"345", true, true},        {"0.29", true, false},
      {"-1.5", true, false},      {"4", true, true},
      {"007", true, true},        {".5", true, false},
      {"1234567", true, true},    {"12345678", false, true},
      {"123456789", false, true}, {"1234567890", false, false},
      {"3.4e3", false, false},    {"345hp", false, false},
      {"", false, false},         {"+4", false, false},
      {"-3", true, false},        {"1,5", false, false},
  };
  for (const ParameterId id :
       {ParameterId::kHorsepower, ParameterId::kAvailableShifts}) {
    const Parameter& parameter = ParameterOf(id);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(parameter.column) + " '" + c.text + "'");
      const auto value = ReadShortValue(parameter, c.text);
      // isInteger chooses which column applies, so one table covers both horsepower and available
      // shifts.
      ASSERT_EQ(value.has_value(),
                parameter.isInteger() ? c.shortWhole : c.shortReal);
      if (!value) continue;
      const auto reading =
          ReadParameterValue(parameter, c.text, Naming::kColumn);
      ASSERT_TRUE(reading.has_value());
      // Whenever the short path answers, its value must equal the full reader's, and the full
      // reader must report no unit.
      EXPECT_EQ(*value, reading->value);
      EXPECT_EQ(reading->unit.unit, nullptr);
    }
  }
}

// Every parameter with a unit, at its limits and its default, written in
// each of its units as the shortest text of that unit: read back as the
// same float, and the limits accepted.
TEST(ParameterTextTest, ValuesWrittenInAnyUnitReadBackExactly) {
  const struct {
    Quantity quantity;
    std::vector<std::string> spellings;
  } units[] = {
      {Quantity::kPower, {"hp", "PS", "kW"}},
      {Quantity::kMass, {"lb", "kg"}},
      {Quantity::kArea, {"sqft", "m2"}},
      {Quantity::kTime, {"s"}},
      {Quantity::kAngle, {"deg"}},
      {Quantity::kPercentage, {"%"}},
      {Quantity::kDensity, {"slug/ft3", "kg/m3"}},
  };
  // Counts every read-back so that a parameter or unit skipped by the quantity match shows up as a
  // wrong total.
  int checked = 0;
  for (const Parameter& parameter : kCommandLineParameters) {
    for (const auto& [quantity, spellings] : units) {
      if (quantity != parameter.quantity) continue;
      for (const std::string& spelling : spellings) {
        // The table assumes each listed spelling is known for its quantity.
        const WrittenUnit unit = *UnitFor(spelling, quantity);
        for (const ParameterValue& value :
             {parameter.physicalLowest, parameter.physicalHighest,
              parameter.defaultValue}) {
          // ShortestTextIn gives the shortest decimal that, read in that unit, returns the same
          // float; appending the spelling makes an option value such as a limit written in kW.
          const std::string text =
              ShortestTextIn(std::get<float>(value), *unit.unit) + spelling;
          SCOPED_TRACE(std::string(OptionName(parameter.id)) + " " + text);
          const auto reading =
              ReadParameterValue(parameter, text, Naming::kOption);
          ASSERT_TRUE(reading.has_value()) << reading.error();
          // Comparing bit patterns demands the identical float, with no tolerance and with signed
          // zero told apart.
          EXPECT_EQ(
              std::bit_cast<std::uint32_t>(std::get<float>(reading->value)),
              std::bit_cast<std::uint32_t>(std::get<float>(value)));
          // The default is only read back; the range check is made for the two limits, which must
          // be accepted in every unit.
          if (value != parameter.defaultValue) {
            EXPECT_EQ(RangeProblem(parameter, reading->value, Naming::kOption,
                                   reading->unit),
                      "");
          }
          ++checked;
        }
      }
    }
  }
  // 10 parameters with a unit, in 17 units: each in the program's, the
  // 3 areas, the mass and the density in one more, the power in two more.
  EXPECT_EQ(checked, 3 * (10 + 3 + 1 + 1 + 2));
}

// With Naming::kColumn and no column unit, the name is the column's own, which carries the
// program's unit.
TEST(ParameterTextTest, CellsAreNamedByTheirColumn) {
  EXPECT_EQ(Problem({ParameterId::kWeight, "90000", ""}, Naming::kColumn),
            "weight_lb 90000 is outside the accepted range 200 to 20000");
  EXPECT_EQ(Problem({ParameterId::kWeight, "", ""}, Naming::kColumn),
            "weight_lb is empty");
}

// A value in a message can neither act on the terminal nor flood it.
TEST(ParameterTextTest, QuotedValuesAreEscapedAndBounded) {
  EXPECT_EQ(Quoted("12abc"), "'12abc'");
  // Control bytes and bytes from 0x80 up are written as \xHH with uppercase hex, while printable
  // ASCII such as ] stays as it is.
  EXPECT_EQ(Quoted("\x1B]0;title\x07\r\xC2\x9B"),
            "'\\x1B]0;title\\x07\\x0D\\xC2\\x9B'");
  const std::string quoted =
      Quoted(std::string(1000, 'a') + std::string(1000, 'z'));
  // Long text keeps its first and last 126 bytes around an ellipsis: 1 + 126 + 3 + 126 + 1 = 257
  // bytes, one more than kLongestQuotedText.
  EXPECT_EQ(quoted.size(), kLongestQuotedText + 1);
  EXPECT_EQ(quoted,
            "'" + std::string(126, 'a') + "..." + std::string(126, 'z') + "'");
  // A cell of over a million digits fails to read, yet its message must stay within the quoting
  // bound plus room for the surrounding words.
  const auto cell =
      ReadParameterValue(ParameterOf(ParameterId::kWeight),
                         std::string(1 << 20, '9') + "x", Naming::kColumn);
  ASSERT_FALSE(cell.has_value());
  EXPECT_LT(cell.error().size(), kLongestQuotedText + 64);
}

// The command line's pair rule: 0 <= quarter-mile shifts <= available
// shifts. Pairs the dialogue refuses (no shift, a shift in every gear, more
// than 5 gears) are accepted.
TEST(ParameterTextTest, VehicleProblemNamesTheShiftPair) {
  VehicleSpec vehicle = DefaultVehicle();
  // The default vehicle must pass every rule.
  EXPECT_EQ(VehicleProblem(vehicle, Naming::kOption), "");
  const struct {
    std::int32_t available;
    std::int32_t quarterMile;
  } fitting[] = {{0, 0}, {1, 0}, {1, 1}, {3, 3}, {12, 12}, {9, 7}};
  for (const auto& shifts : fitting) {
    vehicle.availableShifts = shifts.available;
    vehicle.quarterMileShifts = shifts.quarterMile;
    EXPECT_EQ(VehicleProblem(vehicle, Naming::kOption), "")
        << shifts.available << " " << shifts.quarterMile;
  }
  // One quarter-mile shift more than available breaks the rule; the message names both values in
  // the naming chosen.
  vehicle.availableShifts = 3;
  vehicle.quarterMileShifts = 4;
  EXPECT_EQ(VehicleProblem(vehicle, Naming::kOption),
            "--quarter-mile-shifts 4 does not fit --available-shifts 3: "
            "accepted 0 to --available-shifts");
  EXPECT_EQ(VehicleProblem(vehicle, Naming::kColumn),
            "quarter_mile_shifts 4 does not fit available_shifts 3: "
            "accepted 0 to available_shifts");
  // A value the user did not give is named as the default.
  const ParameterId quarterMile[] = {ParameterId::kQuarterMileShifts};
  vehicle.availableShifts = 1;
  vehicle.quarterMileShifts = 2;
  EXPECT_EQ(VehicleProblem(vehicle, Naming::kOption, quarterMile),
            "--quarter-mile-shifts 2 (the default) does not fit "
            "--available-shifts 1: accepted 0 to --available-shifts");
  const ParameterId available[] = {ParameterId::kAvailableShifts};
  vehicle.availableShifts = 5;
  vehicle.quarterMileShifts = 6;
  EXPECT_EQ(VehicleProblem(vehicle, Naming::kOption, available),
            "--quarter-mile-shifts 6 does not fit --available-shifts 5 (the "
            "default): accepted 0 to --available-shifts");
  // With the shift pair still broken, the out-of-range weight is what is reported, so range
  // problems come before the pair rule.
  vehicle.weightPounds = 100.0f;
  EXPECT_EQ(VehicleProblem(vehicle, Naming::kColumn),
            "weight_lb 100 is outside the accepted range 200 to 20000");
}

}  // namespace
}  // namespace quorvel::values
