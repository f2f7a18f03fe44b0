#include "model/spec_sheet.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel {
namespace {

// Road tests of data/road-tests.csv as scripts/road_tests.py enters them:
// its frontal area ("%.3f" of 0.84 x width x height / 144), drag coefficient
// and weight are the reference.
TEST(SpecSheetTest, RoadTestCarsComeOutAsTheRoadTestScriptEntersThem) {
  struct Case {
    std::string name;
    double width;
    double height;
    float curb;
    float area;
    float drag;
    float weight;
  };
  const Case cases[] = {
      {"Alfa Romeo Stelvio 2.0T AWD", 74.9, 66.0, 4037, 28.837f, 0.35f, 4217},
      {"Mercedes-Benz E400 coupe", 73.2, 56.3, 4314, 24.040f, 0.30f, 4494},
      {"Mercedes-Benz C300 cabriolet", 71.3, 55.3, 3868, 23.000f, 0.30f, 4048},
      {"Ford Mustang GT manual", 75.4, 54.4, 3782, 23.927f, 0.30f, 3962},
      {"Honda Civic hatch 1.5T manual", 70.8, 56.3, 2868, 23.252f, 0.30f, 3048},
      {"Porsche 911 Turbo", 74.0, 51.1, 3656, 22.058f, 0.30f, 3836},
      // Exactly 60 in tall: still the lower drag coefficient.
      {"Mercedes-Benz GLA250 4Matic", 71.0, 60.0, 3531, 24.850f, 0.30f, 3711},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FrontalAreaFromSize(c.width, c.height), c.area);
    EXPECT_EQ(DragCoefficientByHeight(c.height), c.drag);
    EXPECT_EQ(WeightFromCurb(c.curb, kDriverLoad), c.weight);
  }
}

// The area is rounded to the thousandth as the script's "%.3f" rounds;
// millimetres are inches times 25.4.
TEST(SpecSheetTest, AreaIsRoundedToTheThousandthOfASquareFoot) {
  // 0.84 x 100 x 100 / 144 = 58.3333...
  EXPECT_EQ(FrontalAreaFromSize(100.0, 100.0), 58.333f);
  // 0.84 x 60 x 60 / 144 = 21 exactly.
  EXPECT_EQ(FrontalAreaFromSize(60.0, 60.0), 21.0f);
  // 1900 mm x 1500 mm: 74.803... x 59.055... in.
  EXPECT_EQ(FrontalAreaFromSize(1900.0 / kMillimetresPerInch,
                                1500.0 / kMillimetresPerInch),
            25.769f);
}

TEST(SpecSheetTest, DragCoefficientChangesAboveSixtyInches) {
  EXPECT_EQ(DragCoefficientByHeight(60.0), 0.30f);
  EXPECT_EQ(DragCoefficientByHeight(60.1), 0.35f);
  EXPECT_EQ(DragCoefficientByHeight(40.0), 0.30f);
}

TEST(SpecSheetTest, WeightAndShifts) {
  EXPECT_EQ(WeightFromCurb(3665.0f, kDriverLoad), 3845.0f);
  EXPECT_EQ(WeightFromCurb(3665.0f, 0.0f), 3665.0f);
  EXPECT_EQ(WeightFromCurb(3665.0f, 400.0f), 4065.0f);
  EXPECT_EQ(ShiftsFromGears(1), 0);
  EXPECT_EQ(ShiftsFromGears(8), 7);
  EXPECT_EQ(ShiftsFromGears(10), 9);
}

}  // namespace
}  // namespace quorvel
