/*
 * Tests ApplyGearbox and ReadGearbox and compare their messages word for word under both option
 * and column naming. ApplyGearbox is checked for its shift-time rule, its single-speed rule and
 * its refusal of unknown names, with and without a near suggestion. ReadGearbox is checked for the
 * spec-sheet forms and the limits on gear counts.
 */
#include "values/gearbox_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "model/gearbox.h"

namespace quorvel::values {
namespace {

using enum ParameterId;

// Each kind in kGearboxes is tried on a vehicle whose shift time is 0.9. With nothing given, the
// kind's own time replaces it. With kShiftTime in `given`, the 0.9 is kept.
TEST(ApplyGearboxTest, SetsTheKindsShiftTimeUnlessTheShiftTimeIsGiven) {
  for (const GearboxKind& kind : kGearboxes) {
    SCOPED_TRACE(kind.name);
    VehicleInput vehicle = DefaultInput();
    vehicle.fixed.shiftTime = 0.9f;
    const auto geared = ApplyGearbox(vehicle, kind.name, {}, Naming::kOption);
    ASSERT_TRUE(geared.has_value()) << geared.error();
    EXPECT_EQ(geared->fixed.shiftTime, kind.shiftTime);
    const std::vector<ParameterId> given = {kShiftTime};
    const auto kept = ApplyGearbox(vehicle, kind.name, given, Naming::kOption);
    ASSERT_TRUE(kept.has_value()) << kept.error();
    EXPECT_EQ(kept->fixed.shiftTime, 0.9f);
  }
}

TEST(ApplyGearboxTest, ASingleSpeedMakesNoShift) {
  // The default vehicle has 5 available and 2 quarter-mile shifts. A single-speed given neither
  // count must therefore zero both.
  const VehicleInput vehicle = DefaultInput();  // 5 and 2 shifts
  const auto defaulted =
      ApplyGearbox(vehicle, "single-speed", {}, Naming::kOption);
  ASSERT_TRUE(defaulted.has_value()) << defaulted.error();
  EXPECT_EQ(defaulted->spec.availableShifts, 0);
  EXPECT_EQ(defaulted->spec.quarterMileShifts, 0);

  // An available-shifts value given as 0 fits a single-speed and is accepted. The quarter-mile
  // count, which is not given here, is zeroed.
  VehicleInput zero = vehicle;
  zero.spec.availableShifts = 0;
  const std::vector<ParameterId> available = {kAvailableShifts};
  EXPECT_TRUE(ApplyGearbox(zero, "single-speed", available, Naming::kColumn)
                  .has_value());

  // With both counts given and nonzero, the message names only --available-shifts, the first one
  // checked, and quotes its value 5.
  const std::vector<ParameterId> both = {kAvailableShifts, kQuarterMileShifts};
  const auto refused =
      ApplyGearbox(vehicle, "single-speed", both, Naming::kOption);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error(),
            "--gearbox single-speed makes no shift, but --available-shifts is "
            "5 (leave it out or give 0)");
  // Column naming drops the dashes (gearbox) and names the count quarter_mile_shifts. A nonzero
  // quarter-mile count is refused on its own, with the available count not given.
  const std::vector<ParameterId> quarter = {kQuarterMileShifts};
  const auto column =
      ApplyGearbox(vehicle, "single-speed", quarter, Naming::kColumn);
  ASSERT_FALSE(column.has_value());
  EXPECT_EQ(column.error(),
            "gearbox single-speed makes no shift, but quarter_mile_shifts is "
            "2 (leave it out or give 0)");
}

// ApplyGearbox's accepted list names only the four kinds, without ReadGearbox's spec-sheet forms.
// A "did you mean" appears only when a name is close, as dual_clutch is to dual-clutch. sport and
// the empty name get none, and the empty name is still quoted as ''.
TEST(ApplyGearboxTest, AnUnknownKindIsNamedWithTheAcceptedOnes) {
  const struct {
    const char* name;
    Naming naming;
    const char* error;
  } cases[] = {
      {"sport", Naming::kOption,
       "--gearbox 'sport' is not a gearbox (accepted: manual, automatic, "
       "dual-clutch, single-speed)"},
      {"dual_clutch", Naming::kColumn,
       "gearbox 'dual_clutch' is not a gearbox; did you mean 'dual-clutch'? "
       "(accepted: manual, automatic, dual-clutch, single-speed)"},
      {"", Naming::kOption,
       "--gearbox '' is not a gearbox (accepted: manual, automatic, "
       "dual-clutch, single-speed)"},
  };
  for (const auto& c : cases) {
    const auto geared = ApplyGearbox(DefaultInput(), c.name, {}, c.naming);
    ASSERT_FALSE(geared.has_value()) << c.name;
    EXPECT_EQ(geared.error(), c.error);
  }
}

// Bare kind names carry no gear count. A code in any case (10at) or a spelled-out form carries its
// count, and a lone 1 reads as single-speed with 1 gear. 13AT is the highest count accepted, so
// MostGears is 13 and the most available shifts are 12.
TEST(ReadGearboxTest, ReadsKindsAndSpecSheetForms) {
  const struct {
    const char* text;
    Gearbox kind;
    std::optional<std::int32_t> gears;
  } cases[] = {
      {"manual", Gearbox::kManual, std::nullopt},
      {"automatic", Gearbox::kAutomatic, std::nullopt},
      {"dual-clutch", Gearbox::kDualClutch, std::nullopt},
      {"single-speed", Gearbox::kSingleSpeed, std::nullopt},
      {"6AT", Gearbox::kAutomatic, 6},
      {"8MT", Gearbox::kManual, 8},
      {"7DCT", Gearbox::kDualClutch, 7},
      {"10at", Gearbox::kAutomatic, 10},
      {"1", Gearbox::kSingleSpeed, 1},
      {"8-speed automatic", Gearbox::kAutomatic, 8},
      {"6-speed manual", Gearbox::kManual, 6},
      {"7-speed dual-clutch", Gearbox::kDualClutch, 7},
      {"13AT", Gearbox::kAutomatic, 13},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto reading = ReadGearbox(c.text, Naming::kOption);
    ASSERT_TRUE(reading.has_value()) << reading.error();
    EXPECT_EQ(reading->kind->id, c.kind);
    EXPECT_EQ(reading->gears, c.gears);
  }
}

// Forms matching no pattern get the full accepted list: an unknown code, a code without a count,
// or a spelled-out single-speed. Out-of-range counts (0AT, 14AT) and a bare count other than 1 get
// the shorter range message instead.
TEST(ReadGearboxTest, RefusesOtherFormsAndCounts) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"6XT",
       "--gearbox '6XT' is not a gearbox (accepted: manual, automatic, "
       "dual-clutch, single-speed, or gears and kind as 8AT, 6MT, 7DCT or "
       "8-speed automatic, and 1 for single-speed)"},
      {"AT",
       "--gearbox 'AT' is not a gearbox (accepted: manual, automatic, "
       "dual-clutch, single-speed, or gears and kind as 8AT, 6MT, 7DCT or "
       "8-speed automatic, and 1 for single-speed)"},
      {"8-speed single-speed",
       "--gearbox '8-speed single-speed' is not a gearbox (accepted: manual, "
       "automatic, dual-clutch, single-speed, or gears and kind as 8AT, 6MT, "
       "7DCT or 8-speed automatic, and 1 for single-speed)"},
      {"0AT",
       "--gearbox '0AT': a gearbox has 1 to 13 gears, and 1 alone is "
       "single-speed"},
      {"14AT",
       "--gearbox '14AT': a gearbox has 1 to 13 gears, and 1 alone is "
       "single-speed"},
      {"6",
       "--gearbox '6': a gearbox has 1 to 13 gears, and 1 alone is "
       "single-speed"},
  };
  for (const auto& c : cases) {
    const auto reading = ReadGearbox(c.text, Naming::kOption);
    ASSERT_FALSE(reading.has_value()) << c.text;
    EXPECT_EQ(reading.error(), c.error);
  }
}

}  // namespace
}  // namespace quorvel::values
