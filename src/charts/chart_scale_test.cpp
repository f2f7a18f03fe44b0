#include "charts/chart_scale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel::charts {
namespace {

struct TicksCase {
  double low;
  double high;
  int maxIntervals;
  double expectedLow;
  double expectedHigh;
  double expectedStep;
  int expectedDecimals;
};

TEST(NiceTicksTest, ChoosesTheSmallestNiceStepThatCoversTheData) {
  const TicksCase cases[] = {
      // A run's clock and its speed and distance.
      {0.0, 12.81, 8, 0.0, 14.0, 2.0, 0},
      {0.0, 157.8, 6, 0.0, 200.0, 50.0, 0},
      {0.0, 1319.89, 6, 0.0, 1500.0, 500.0, 0},
      {0.0, 1319.89, 7, 0.0, 1400.0, 200.0, 0},
      // Data on a tick keep it as the end, also for steps below 1.
      {0.0, 10.0, 5, 0.0, 10.0, 2.0, 0},
      {0.2, 0.4, 4, 0.2, 0.4, 0.05, 2},
      {0.2, 0.4, 2, 0.2, 0.4, 0.1, 1},
      // Not starting at 0; a step of 10 times a power below 1 needs one
      // decimal fewer.
      {125.0, 1000.0, 8, 0.0, 1000.0, 200.0, 0},
      {7.41, 22.8, 8, 5.0, 25.0, 5.0, 0},
      {7.41, 22.8, 9, 6.0, 24.0, 2.0, 0},
      {13.21, 13.9, 5, 13.2, 14.0, 0.2, 1},
      {40.0, 95.0, 6, 40.0, 100.0, 10.0, 0},
      {0.0, 0.95, 1, 0.0, 1.0, 1.0, 0},
      // Below zero.
      {-3.0, 7.0, 5, -5.0, 10.0, 5.0, 0},
      // One value: widened around it.
      {13.21, 13.21, 5, 11.0, 15.0, 1.0, 0},
      {0.0, 0.0, 4, -1.0, 1.0, 0.5, 1},
  };
  for (const TicksCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.low) + ".." + std::to_string(c.high) +
                 " in " + std::to_string(c.maxIntervals));
    const AxisTicks ticks = NiceTicks(c.low, c.high, c.maxIntervals);
    EXPECT_NEAR(ticks.low, c.expectedLow, 1e-12);
    EXPECT_NEAR(ticks.high, c.expectedHigh, 1e-12);
    EXPECT_NEAR(ticks.step, c.expectedStep, 1e-12);
    EXPECT_EQ(ticks.decimals, c.expectedDecimals);
    // The ticks run evenly from end to end, within the limit.
    ASSERT_GE(ticks.values.size(), 2u);
    EXPECT_LE(ticks.values.size() - 1,
              static_cast<std::size_t>(c.maxIntervals));
    EXPECT_EQ(ticks.values.front(), ticks.low);
    EXPECT_EQ(ticks.values.back(), ticks.high);
    for (std::size_t i = 1; i < ticks.values.size(); ++i) {
      EXPECT_NEAR(ticks.values[i] - ticks.values[i - 1], ticks.step, 1e-9);
    }
    EXPECT_LE(ticks.low, c.low);
    EXPECT_GE(ticks.high, c.high);
  }
}

TEST(NiceTicksTest, LabelsShowTheStepsDigitsWithoutRoundingNoise) {
  const AxisTicks ticks = NiceTicks(0.0, 0.3, 3);
  std::vector<std::string> labels;
  for (const double value : ticks.values) {
    labels.push_back(TickLabel(value, ticks.decimals));
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"0.0", "0.1", "0.2", "0.3"}));
}

// An axis that spans its data: the ends are the data's, the ticks those of
// the covering axis that lie within, a float's rounding at an end forgiven.
TEST(TicksWithinTest, KeepsTheTicksInsideAndEndsAtTheData) {
  const struct {
    double low;
    double high;
    std::vector<double> values;
  } cases[] = {
      {125.0, 1000.0, {200.0, 400.0, 600.0, 800.0, 1000.0}},
      {static_cast<float>(0.28),
       static_cast<float>(0.3),
       {0.28, 0.285, 0.29, 0.295, 0.3}},
      {1500.0,
       4500.0,
       {1500.0, 2000.0, 2500.0, 3000.0, 3500.0, 4000.0, 4500.0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.low);
    const AxisTicks covering = NiceTicks(c.low, c.high, 6);
    const AxisTicks within = TicksWithin(covering, c.low, c.high);
    EXPECT_EQ(within.low, c.low);
    EXPECT_EQ(within.high, c.high);
    EXPECT_EQ(within.step, covering.step);
    EXPECT_EQ(within.decimals, covering.decimals);
    ASSERT_EQ(within.values.size(), c.values.size());
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      EXPECT_NEAR(within.values[i], c.values[i], 1e-9);
    }
  }
}

TEST(TickLabelTest, WritesFixedDecimalsAndNoNegativeZero) {
  const struct {
    double value;
    int decimals;
    const char* expected;
  } cases[] = {
      {1400.0, 0, "1400"}, {0.30000000000000004, 1, "0.3"},
      {-0.0, 0, "0"},      {-1e-17, 2, "0.00"},
      {-2.5, 1, "-2.5"},   {12.345, 2, "12.35"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TickLabel(c.value, c.decimals), c.expected) << c.value;
  }
}

TEST(LinearScaleTest, MapsEndsAndMiddleAlsoBackwards) {
  const LinearScale up{0.0, 200.0, 60.0, 760.0};
  EXPECT_DOUBLE_EQ(MapToRange(up, 0.0), 60.0);
  EXPECT_DOUBLE_EQ(MapToRange(up, 200.0), 760.0);
  EXPECT_DOUBLE_EQ(MapToRange(up, 50.0), 235.0);
  const LinearScale down{0.0, 1400.0, 400.0, 50.0};
  EXPECT_DOUBLE_EQ(MapToRange(down, 0.0), 400.0);
  EXPECT_DOUBLE_EQ(MapToRange(down, 1400.0), 50.0);
  EXPECT_DOUBLE_EQ(MapToRange(down, 700.0), 225.0);
}

}  // namespace
}  // namespace quorvel::charts
