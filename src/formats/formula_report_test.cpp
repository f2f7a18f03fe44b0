/*
 * Checks the exact text of ClassicFormulasBlock for the default vehicle, and that its lines keep
 * the same width when a very light, powerful car or a heavy, weak one changes the digits.
 */
#include "formats/formula_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/testing/lines.h"
#include "model/parameters.h"

namespace quorvel::formats {
namespace {

using testing::Lines;

// The default car, 345 hp and 3400 lb: T * (3400 / 345)^(1/3) and
// S * (345 / 3400)^(1/3), worked by hand to three decimals.
TEST(FormulaReportTest, AlignsEachRulesTimeAndSpeed) {
  const std::string block = ClassicFormulasBlock(DefaultVehicle());
  ASSERT_TRUE(block.ends_with("\n"));
  const std::vector<std::string> lines = Lines(block);
  // A blank line, the heading and one line for each of three rules; the final LF adds no line.
  ASSERT_EQ(lines.size(), 5u) << block;
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1],
            "  Classic rules for the quarter mile:     time s   speed mph");
  EXPECT_EQ(lines[2],
            "  Huntington                              13.486     104.479");
  EXPECT_EQ(lines[3],
            "  Fox                                     13.441     107.277");
  EXPECT_EQ(lines[4],
            "  Hale                                    12.489     109.143");
}

TEST(FormulaReportTest, KeepsTheColumnsForExtremeCars) {
  VehicleSpec light = DefaultVehicle();
  light.horsepower = 1000.0f;
  light.weightPounds = 1500.0f;
  VehicleSpec heavy = DefaultVehicle();
  heavy.horsepower = 125.0f;
  heavy.weightPounds = 4500.0f;
  for (const VehicleSpec& vehicle : {light, heavy}) {
    for (const std::string& line : Lines(ClassicFormulasBlock(vehicle))) {
      if (!line.empty()) {
        // 60 characters is the width of each line in the default block: a wider number would push
        // the columns out of line.
        EXPECT_EQ(line.size(), 60u) << line;
      }
    }
  }
}

}  // namespace
}  // namespace quorvel::formats
