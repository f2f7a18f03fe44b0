/*
 * Checks that every road band brackets its figure, scales in proportion to it and leans the way
 * its errors do. Figures without a band get no range.
 */
#include "model/figure_bands.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(FigureBandsTest, BandsHoldTheFigureAndScaleWithIt) {
  for (const FigureBand& band : kRoadBands) {
    const std::optional<LikelyRange> range = RoadLikelyRange(band.id, 10.0f);
    ASSERT_TRUE(range.has_value()) << FigureOf(band.id).column;
    EXPECT_LT(range->low, 10.0f);
    EXPECT_GT(range->high, 10.0f);
    const LikelyRange twice = *RoadLikelyRange(band.id, 20.0f);
    EXPECT_FLOAT_EQ(twice.low, 2.0f * range->low);
    EXPECT_FLOAT_EQ(twice.high, 2.0f * range->high);
  }
  // A slow 0-60 is more often slower still: the band leans above it.
  const LikelyRange sixty = *RoadLikelyRange(FigureId::kZeroToSixty, 5.0f);
  // At 5 s the range is 4.525 to 5.8685, so it reaches 0.8685 above the figure but only 0.475
  // below.
  EXPECT_GT(sixty.high - 5.0f, 5.0f - sixty.low);
}

TEST(FigureBandsTest, FiguresWithoutABandHaveNone) {
  EXPECT_FALSE(RoadLikelyRange(FigureId::kTopSpeed, 150.0f).has_value());
  EXPECT_FALSE(RoadLikelyRange(FigureId::kFrontalArea, 20.0f).has_value());
}

}  // namespace
}  // namespace quorvel
