/*
 * Checks the three spec-sheet readers on their accepted unit forms and on the exact wording of
 * their refusals, including a millimetre width that must equal its division by 25.4 and a kilogram
 * weight that must come out as exactly 3400 lb.
 */
#include "values/spec_sheet_text.h"

#include <gtest/gtest.h>

namespace quorvel::values {
namespace {

TEST(SpecSheetTextTest, LengthsInInchesOrMillimetres) {
  EXPECT_EQ(ReadInches("73.5", "--width"), 73.5);
  EXPECT_EQ(ReadInches("73.5in", "--width"), 73.5);
  EXPECT_EQ(ReadInches("1866.9 mm", "--width"), 1866.9 / 25.4);
  EXPECT_EQ(ReadInches("5ft", "--width").error(),
            "--width '5ft': a length takes in or mm");
  EXPECT_EQ(ReadInches("0", "--height").error(), "--height '0' is not above 0");
  EXPECT_EQ(ReadInches("x", "--height").error(),
            "--height 'x' is not a plain decimal number");
}

TEST(SpecSheetTextTest, WeightsInPoundsOrKilograms) {
  EXPECT_EQ(ReadPounds("4071", "--curb-weight"), 4071.0f);
  EXPECT_EQ(ReadPounds("1542.2140580kg", "--curb-weight"), 3400.0f);
  EXPECT_EQ(ReadPounds("-1", "--load").error(), "--load '-1' is below 0");
  // A unit of power is refused for a weight; only the outcome is checked here.
  EXPECT_FALSE(ReadPounds("300kW", "--load").has_value());
}

TEST(SpecSheetTextTest, GearsAreAWholeNumberFromOne) {
  EXPECT_EQ(ReadGears("8", "--gears", 13), 8);
  EXPECT_EQ(ReadGears("0", "--gears", 13).error(),
            "--gears '0' is outside 1 to 13");
  EXPECT_EQ(ReadGears("14", "--gears", 13).error(),
            "--gears '14' is outside 1 to 13");
  EXPECT_FALSE(ReadGears("6.5", "--gears", 13).has_value());
}

}  // namespace
}  // namespace quorvel::values
