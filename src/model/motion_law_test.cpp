#include "model/motion_law.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace quorvel {
namespace {

// The located run forms a step's time directly; the run sums it step by
// step. The two must agree for every step the grid reaches.
TEST(GridTimeTest, EqualsTheTimeSummedStepByStep) {
  double summed = 0.0;
  for (std::int32_t step = 1; step <= kMaxGridStep; ++step) {
    summed += kTimeStep;
    if (summed != GridTime(step)) {
      FAIL() << "step " << step << ": summed " << summed << ", formed "
             << GridTime(step);
    }
  }
  EXPECT_EQ(GridTime(0), 0.0);
}

}  // namespace
}  // namespace quorvel
