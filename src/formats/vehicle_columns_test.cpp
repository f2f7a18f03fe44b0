#include "formats/vehicle_columns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel::formats {
namespace {

// What a column reads as, written for comparison: "weight_lb in kg",
// "name", "gearbox", "" for a column not read, "error: ..." for an error.
std::string ReadAs(std::string_view column) {
  const auto read = ReadVehicleColumn(column);
  if (!read) return "error: " + read.error();
  if (!*read) return "";
  switch ((*read)->kind) {
    case VehicleColumn::Kind::kName:
      return "name";
    case VehicleColumn::Kind::kGearbox:
      return "gearbox";
    case VehicleColumn::Kind::kLaw:
      return "law";
    case VehicleColumn::Kind::kSpecSheet:
      return "sheet " + std::string(SpecSheetColumnName((*read)->sheetValue)) +
             ((*read)->sheetUnit.empty() ? "" : " in " + (*read)->sheetUnit);
    case VehicleColumn::Kind::kParameter:
      break;
  }
  std::string text((*read)->parameter->column);
  if ((*read)->unit.unit != nullptr) {
    text += " in " + std::string((*read)->unit.spelling);
  }
  return text;
}

TEST(ReadVehicleColumnTest, HeadersReadAsTheirValueAndUnit) {
  const struct {
    std::string_view column;
    std::string readAs;
  } cases[] = {
      // The program's own names, in any case and spacing.
      {"weight_lb", "weight_lb"},
      {"WEIGHT_LB", "weight_lb"},
      {"Weight lb", "weight_lb"},
      {"power_kw", "horsepower in kW"},
      {"Power-PS", "horsepower in PS"},
      {"Air Density kg m3", "air_density_slug_ft3 in kg/m3"},
      {"Name", "name"},
      {"Gear box", "gearbox"},
      {"quarter-mile shifts", "quarter_mile_shifts"},
      // An option's name, alone or with its unit in parentheses, brackets
      // or after it.
      {"Weight", "weight_lb"},
      {"Weight (lb)", "weight_lb"},
      {"Weight (lbs)", "weight_lb"},
      {"weight kg", "weight_lb in kg"},
      {"Weight [kg]", "weight_lb in kg"},
      {"Frontal area (m2)", "frontal_area_sqft in m2"},
      {"Frontal area sq ft", "frontal_area_sqft"},
      {"frontal_area m\xC2\xB2", "frontal_area_sqft in m2"},
      {"Drag coefficient", "drag_coefficient"},
      {"Shift time (s)", "shift_time_s"},
      {"Windshield angle (deg)", "windshield_angle_deg"},
      // Common names.
      {"HP", "horsepower"},
      {"bhp", "horsepower"},
      {"Power (kW)", "horsepower in kW"},
      {"power", "horsepower"},
      {"Cd", "drag_coefficient"},
      {"Mass (kg)", "weight_lb in kg"},
      {"hp_sae_net", "horsepower"},
      {"trans", "gearbox"},
      {"Transmission", "gearbox"},
      {"law", "law"},
      {"Law", "law"},
      // A car's spec sheet's values as the road tests and spec sheets head
      // them: a length in inches and a weight in lb unless a unit is said.
      {"width_in", "sheet width_in"},
      {"Width (mm)", "sheet width_in in mm"},
      {"width mm", "sheet width_in in mm"},
      {"height", "sheet height_in"},
      {"Height (in)", "sheet height_in in in"},
      {"HEIGHT_MM", "sheet height_in in mm"},
      {"curb_lb", "sheet curb_lb"},
      {"Curb weight (lb)", "sheet curb_lb in lb"},
      {"Curb Weight kg", "sheet curb_lb in kg"},
      {"Load (lb)", "sheet load_lb in lb"},
      {"load_kg", "sheet load_lb in kg"},
      {"Gears", "sheet gears"},
      // Columns the program does not read.
      {"year", ""},
      {"weight class", ""},
      {"width cm", ""},
      {"curb side", ""},
      {"power steering", ""},
      {"name (first)", ""},
      {"cdA", ""},
      {"", ""},
      // A value's name with a unit that is not its value's.
      {"Weight (kgs)",
       "error: column 'Weight (kgs)': unknown unit 'kgs'; a weight takes lb "
       "or kg; did you mean 'kg'?"},
      {"Weight (kW)",
       "error: column 'Weight (kW)': kW is a unit of power; a weight takes lb "
       "or kg"},
      {"weight ft",
       "error: column 'weight ft': ft is a unit of distance; a weight takes "
       "lb or kg"},
      {"Cd (%)",
       "error: column 'Cd (%)': write the number alone, without a unit"},
      {"Width (cm)", "error: column 'Width (cm)': a length takes in or mm"},
      {"Curb weight (kW)",
       "error: column 'Curb weight (kW)': kW is a unit of power; a weight "
       "takes lb or kg"},
      {"Gears (s)",
       "error: column 'Gears (s)': the gears are a count, without a unit"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadAs(c.column), c.readAs) << c.column;
  }
}

TEST(SlippedColumnNamesTest, SlipsOfAKnownNameAreCaught) {
  const struct {
    std::string_view column;
    std::vector<std::string> meant;
  } cases[] = {
      {"horsepowr", {"horsepower"}},
      {"wieght_lb", {"weight_lb"}},
      {"Wieght (kg)", {"weight"}},
      {"frontl area m2", {"frontal area"}},
      {"hq (kW)", {"hp"}},
      // Without a unit, or with one of another value, a name near an
      // option's is a column of its own.
      {"height", {}},
      {"Height (in)", {}},
      {"Wieght (s)", {}},
      {"id", {}},
      {"year", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SlippedColumnNames(c.column), c.meant) << c.column;
  }
}

TEST(NoVehicleColumnMessageTest, NamesTheColumnsAndTheNearestAccepted) {
  const std::string message = NoVehicleColumnMessage({"Name", "Year", "Pwr"});
  EXPECT_TRUE(message.starts_with(
      "no column names a vehicle value (found: 'Name', 'Year', 'Pwr'; "
      "accepted: name, horsepower, power_kw,"))
      << message;
  EXPECT_NE(message.find("gearbox, or a value's name (weight, grill area,"),
            std::string::npos)
      << message;
  EXPECT_TRUE(message.ends_with("; nearest: 'power' for 'Pwr'")) << message;
  // No accepted name is near "Year" or "Make" ("mass" is two letters off).
  EXPECT_TRUE(NoVehicleColumnMessage({"Year", "Make"})
                  .ends_with("as in 'Weight (kg)')"));
}

}  // namespace
}  // namespace quorvel::formats
