/*
 * Tests FrontalAreaConflict on option lists with and without the area beside a part. Tests
 * SettleFrontalArea on an area given alone and on areas repeating the computed one, either exactly
 * or rounded in square feet or square metres. Also tests that a differing area is refused with
 * both column names.
 */
#include "values/frontal_area_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/frontal_area.h"
#include "values/unit_value.h"

namespace quorvel::values {
namespace {

TEST(FrontalAreaConflictTest, TheAreaGoesWithNoneOfTheThree) {
  const struct {
    std::vector<ParameterId> given;
    std::string message;
  } cases[] = {
      {{ParameterId::kFrontalArea, ParameterId::kWeight}, ""},
      {{ParameterId::kGrillArea, ParameterId::kWindshieldAngle}, ""},
      {{ParameterId::kWeight, ParameterId::kWindshieldAngle,
        ParameterId::kFrontalArea},
       "--frontal-area cannot be given with --windshield-angle: it replaces "
       "grill, windshield and angle"},
  };
  // Only the third case holds the area beside a part; the first has no part and the second no
  // area.
  for (const auto& c : cases) {
    EXPECT_EQ(FrontalAreaConflict(c.given), c.message);
  }
}

// A row may repeat the area its three give, as batch writes it: exactly or
// to the three decimals of its default number style, in square feet or,
// with --units metric, in square metres.
TEST(SettleFrontalAreaTest, ARowMayHoldTheAreaItsThreeGive) {
  const VehicleInput defaults = DefaultInput();
  // Every accepted row beside a part must settle back to this value.
  const float computed = FrontalArea(defaults.spec);  // 14.818039
  const std::vector<ParameterId> beside = {ParameterId::kGrillArea,
                                           ParameterId::kFrontalArea};
  const struct {
    const char* name;
    float area;
    std::vector<ParameterId> given;
    // True when the settled row drops its area, so FrontalArea recomputes it from grill,
    // windshield and angle.
    bool computedFromTheThree;
  } accepted[] = {
      {"alone", 30.0f, {ParameterId::kFrontalArea}, false},
      {"bit for bit", computed, beside, true},
      {"three decimals", 14.818f, beside, true},
      {"three decimals of m2",
       *ReadFloatIn("1.377", UnitOf(Quantity::kArea, UnitSystem::kMetric)),
       beside, true},
  };
  for (const auto& c : accepted) {
    SCOPED_TRACE(c.name);
    VehicleInput vehicle = defaults;
    vehicle.spec.frontalArea = c.area;
    // With 3 decimals, 14.818039 is written 14.818, which is why that case is accepted.
    const auto settled = SettleFrontalArea(vehicle, c.given, 3);
    ASSERT_TRUE(settled.has_value()) << settled.error();
    // An area that stands keeps its value; a repeated one is reset.
    EXPECT_EQ(settled->spec.frontalArea.has_value(), !c.computedFromTheThree);
    EXPECT_EQ(FrontalArea(settled->spec),
              c.computedFromTheThree ? computed : c.area);
  }
  VehicleInput other = defaults;
  // 14.819 is neither the computed float nor its three-decimal figure in either unit, so the row
  // is refused.
  other.spec.frontalArea = 14.819f;
  EXPECT_EQ(SettleFrontalArea(other, beside, 3).error(),
            "frontal_area_sqft 14.819 cannot be given with grill_area_sqft: it "
            "replaces grill, windshield and angle (a row may hold both only "
            "when it is the 14.818039 they give)");
}

}  // namespace
}  // namespace quorvel::values
