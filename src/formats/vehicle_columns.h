// Which value a vehicle file's column holds, from the name its header
// gives it: people name columns as they would label them ("Weight (lb)",
// "weight kg", "HP", "Power (kW)"), not as the program writes them
// ("weight_lb"). A name is compared without regard to case, spaces, '_' and
// '-'; a unit in parentheses (or brackets) or after the name says what the
// column's cells are in; and a few common names of a value ("hp", "cd",
// "mass") stand for it, in one table.

#ifndef QUORVEL_FORMATS_VEHICLE_COLUMNS_H_
#define QUORVEL_FORMATS_VEHICLE_COLUMNS_H_

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/parameters.h"
#include "values/spec_sheet_values.h"
#include "values/unit_text.h"

namespace quorvel::formats {

// What a column the program reads holds.
struct VehicleColumn {
  enum class Kind { kName, kGearbox, kParameter, kSpecSheet, kLaw };
  Kind kind = Kind::kName;
  const Parameter* parameter = nullptr;  // kParameter: one of the command
                                         // line's
  values::WrittenUnit unit;  // kParameter: its cells' unit; none: the
                             // program's
  // kSpecSheet: which value, and the unit its cells are in as the header
  // writes it ("mm"); empty: inches for a length, lb for a weight.
  values::SpecSheetValue sheetValue = values::SpecSheetValue::kWidth;
  std::string sheetUnit;
};

// The column the header's name `column` gives; empty for a column the
// program does not read. Read are: "name", "law" (the row's law of motion,
// also copied to the output), "gearbox" (or "trans",
// "transmission"), each parameter's
// column as the program writes it and in its other units ("weight_lb",
// "weight_kg", "power_kw"), each vehicle option's name ("weight",
// "frontal-area") and the common names of the table in vehicle_columns.cpp
// ("hp", "cd", "mass"), any of these
// last two with a unit after it ("weight kg") or in parentheses ("Weight
// (kg)"), and a car's spec sheet's values: "width" and "height" (in inches, or
// with in or mm after them: "width_in", "Width (mm)"), "curb weight" or
// "curb" and "load" (in lb, or with lb or kg: "curb_lb", "Curb weight
// (kg)"), "gears". Error: such a name with a unit that is not one of its
// value's ("Weight (kW)", "Weight (kgs)", "Width (cm)"), the message naming
// the column and what the value takes.
[[nodiscard]] std::expected<std::optional<VehicleColumn>, std::string>
ReadVehicleColumn(std::string_view column);

// The names the program writes for the columns it reads, as messages list
// them: name, each parameter's column in each unit, gearbox, a car's spec
// sheet's columns in each unit (width_in, width_mm, ..., gears).
const std::vector<std::string_view>& WrittenColumnNames();

// The names `column`, a column the program does not read, is a slip of
// (values::NearestNames), nearest first; empty for none. A slip of a written
// name ("horsepowr"), or of an option's name or common name followed by a
// unit of that value ("Wieght (kg)"); a name without a unit is not taken
// for a slip of "weight", which "height" would be.
std::vector<std::string> SlippedColumnNames(std::string_view column);

// The message for a header of `columns` none of which names a vehicle
// value: the columns found, the names accepted, and the accepted name
// nearest one of the columns when one is near.
std::string NoVehicleColumnMessage(const std::vector<std::string>& columns);

// The name a spec-sheet value's column is written with in messages when
// the file has none: "width_in", "height_in", "curb_lb", "load_lb", "gears".
std::string_view SpecSheetColumnName(values::SpecSheetValue value);

}  // namespace quorvel::formats

#endif  // QUORVEL_FORMATS_VEHICLE_COLUMNS_H_
