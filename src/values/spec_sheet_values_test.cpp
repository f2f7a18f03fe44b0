/*
 * Checks SpecSheetConflict and ApplySpecSheet with sheets named as a vehicle file's columns, so
 * the expected messages carry names such as width_in and trans. ApplySpecSheet appends to the
 * `given` list it is handed, so the tests clear that list between calls.
 */
#include "values/spec_sheet_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/decimal_text.h"
#include "model/spec_sheet.h"

namespace quorvel::values {
namespace {

using enum SpecSheetValue;

// A spec sheet named as a file's columns are, with `texts` given.
SpecSheet Sheet(std::vector<std::pair<SpecSheetValue, std::string>> texts) {
  SpecSheet sheet;
  sheet[kWidth].name = "width_in";
  sheet[kHeight].name = "height_in";
  sheet[kCurbWeight].name = "curb_lb";
  sheet[kLoad].name = "load_lb";
  sheet[kGears].name = "gears";
  sheet.gearboxName = "trans";
  // A value left out of `texts` keeps no text and counts as not given; a value listed twice takes
  // the later text.
  for (auto& [value, text] : texts) sheet[value].text = text;
  return sheet;
}

TEST(SpecSheetConflictTest, AValueGivenBothWaysOrHalfGivenIsNamed) {
  const struct {
    std::vector<std::pair<SpecSheetValue, std::string>> sheet;
    std::vector<ParameterId> given;
    std::string conflict;  // empty: none
  } cases[] = {
      {{{kWidth, ""}, {kHeight, ""}, {kCurbWeight, ""}, {kGears, ""}},
       {ParameterId::kHorsepower, ParameterId::kDragCoefficient},
       ""},
      {{{kHeight, ""}},
       {},
       "height_in needs width_in: the frontal area is 0.84 x width x height"},
      {{{kWidth, ""}, {kHeight, ""}},
       {ParameterId::kWindshieldAngle},
       "width_in and height_in give the frontal area, so windshield_angle_deg "
       "cannot be given with them"},
      {{{kLoad, ""}},
       {},
       "load_lb is what the car carries beyond curb_lb: give that too"},
      {{{kCurbWeight, ""}},
       {ParameterId::kWeight},
       "weight_lb cannot be given with curb_lb, whose sum with load_lb is the "
       "weight: give one of them"},
      {{{kGears, ""}},
       {ParameterId::kAvailableShifts},
       "gears gives the available shifts, so available_shifts cannot be "
       "given with it"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SpecSheetConflict(Sheet(c.sheet), c.given, Naming::kColumn),
              c.conflict);
  }
}

TEST(ApplySpecSheetTest, DerivedValuesAreSetAndCountedAsGiven) {
  // The drag coefficient is listed as given beforehand, so ApplySpecSheet must keep 0.28 rather
  // than derive one from the height.
  std::vector<ParameterId> given = {ParameterId::kDragCoefficient};
  VehicleInput vehicle = DefaultInput();
  vehicle.spec.dragCoefficient = 0.28f;
  const auto applied = ApplySpecSheet(
      vehicle,
      Sheet({{kWidth, "1867mm"}, {kHeight, "58.2"}, {kCurbWeight, "1800kg"}}),
      Naming::kColumn, given);
  ASSERT_TRUE(applied.has_value()) << applied.error();
  // The width arrives in millimetres and is turned into inches, while the height, written without
  // a unit, is read as inches.
  EXPECT_EQ(applied->spec.frontalArea,
            FrontalAreaFromSize(1867 / kMillimetresPerInch, 58.2));
  // The given drag coefficient stands; the driver's load is added.
  EXPECT_EQ(applied->spec.dragCoefficient, 0.28f);
  // The weight is 1800 kg in pounds plus kDriverLoad, since no load was given; checking its text
  // pins the exact float.
  EXPECT_EQ(ShortestText(applied->spec.weightPounds), "4148.321");
  // What ApplySpecSheet sets is appended after what was already given: here, frontal area before
  // weight.
  EXPECT_EQ(given, (std::vector<ParameterId>{ParameterId::kDragCoefficient,
                                             ParameterId::kFrontalArea,
                                             ParameterId::kWeight}));
  // The gearbox's gears and the gears agree, or are refused.
  SpecSheet geared = Sheet({{kGears, "6"}});
  geared.gearboxGears = 6;
  geared.gearboxText = "6MT";
  given.clear();
  const auto shifts =
      ApplySpecSheet(DefaultInput(), geared, Naming::kColumn, given);
  ASSERT_TRUE(shifts.has_value()) << shifts.error();
  // Six gears give 6 - 1 = 5 available shifts, and quarter-mile shifts, which were not given,
  // become 0.
  EXPECT_EQ(shifts->spec.availableShifts, 5);
  EXPECT_EQ(shifts->spec.quarterMileShifts, 0);
  geared.gearboxGears = 8;
  geared.gearboxText = "8AT";
  // If left in place, the available shifts added by the previous call would count as given beside
  // the gears and could change which refusal comes back.
  given.clear();
  EXPECT_EQ(
      ApplySpecSheet(DefaultInput(), geared, Naming::kColumn, given).error(),
      "trans 8AT has 8 gears, but gears is 6: give one of them");
}

}  // namespace
}  // namespace quorvel::values
