#include "values/gearbox_text.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/gearbox.h"

namespace quorvel::values {
namespace {

using enum ParameterId;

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
  const VehicleInput vehicle = DefaultInput();  // 5 and 2 shifts
  const auto defaulted =
      ApplyGearbox(vehicle, "single-speed", {}, Naming::kOption);
  ASSERT_TRUE(defaulted.has_value()) << defaulted.error();
  EXPECT_EQ(defaulted->spec.availableShifts, 0);
  EXPECT_EQ(defaulted->spec.quarterMileShifts, 0);

  VehicleInput zero = vehicle;
  zero.spec.availableShifts = 0;
  const std::vector<ParameterId> available = {kAvailableShifts};
  EXPECT_TRUE(ApplyGearbox(zero, "single-speed", available, Naming::kColumn)
                  .has_value());

  const std::vector<ParameterId> both = {kAvailableShifts, kQuarterMileShifts};
  const auto refused =
      ApplyGearbox(vehicle, "single-speed", both, Naming::kOption);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error(),
            "--gearbox single-speed makes no shift, but --available-shifts is "
            "5 (leave it out or give 0)");
  const std::vector<ParameterId> quarter = {kQuarterMileShifts};
  const auto column =
      ApplyGearbox(vehicle, "single-speed", quarter, Naming::kColumn);
  ASSERT_FALSE(column.has_value());
  EXPECT_EQ(column.error(),
            "gearbox single-speed makes no shift, but quarter_mile_shifts is "
            "2 (leave it out or give 0)");
}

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

}  // namespace
}  // namespace quorvel::values
