#include "app/main_loop.h"

#include <cstdio>
#include <string>

#include "gtest/gtest.h"

namespace quorvel {
namespace {

std::string ThreeDecimals(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
  return text;
}

struct FrontalAreaCase {
  const char* name;
  float windshieldAngle;  // degrees
  float windshieldArea;   // square feet
  float grillArea;        // square feet
  const char* printed;    // square feet, three decimals
};

// The slowest vehicle's figure also pins the angle conversion: dividing by
// 57.3 gives 34.141 square feet, a true radian conversion 34.142.
TEST(FrontalAreaTest, ProjectsTheWindshieldOntoTheGrill) {
  const FrontalAreaCase cases[] = {
      {"defaults", 22.0f, 13.61f, 9.72f, "14.818"},
      {"slowest vehicle", 45.0f, 20.0f, 20.0f, "34.141"},
      {"light vehicle", 20.0f, 2.0f, 2.0f, "2.684"},
  };
  for (const FrontalAreaCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ThreeDecimals(FrontalArea(c.windshieldAngle, c.windshieldArea,
                                        c.grillArea)),
              c.printed);
  }
}

}  // namespace
}  // namespace quorvel
