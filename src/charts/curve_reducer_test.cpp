#include "charts/curve_reducer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace quorvel::charts {
namespace {

constexpr double kGap = std::numeric_limits<double>::quiet_NaN();

std::vector<ChartPoint> Reduced(const std::vector<ChartPoint>& points,
                                std::size_t columns, double low = 0.0,
                                double high = 100.0) {
  CurveReducer reducer(low, high, columns);
  for (const ChartPoint& point : points) reducer.Add(point);
  return reducer.Points();
}

// Exact comparison, a gap equal to a gap.
bool Same(const std::vector<ChartPoint>& a, const std::vector<ChartPoint>& b) {
  return std::ranges::equal(a, b, [](ChartPoint p, ChartPoint q) {
    return p.x == q.x && (p.y == q.y || (std::isnan(p.y) && std::isnan(q.y)));
  });
}

TEST(CurveReducerTest, ACurveOfNoMorePointsThanColumnsIsKeptWhole) {
  // In x order, points of equal x as they came, gaps where they were.
  const std::vector<ChartPoint> points = {
      {30, 1}, {10, 2}, {20, kGap}, {10, 5}, {40, 7}};
  EXPECT_TRUE(Same(Reduced(points, 5),
                   {{10, 2}, {10, 5}, {20, kGap}, {30, 1}, {40, 7}}));
}

// Each column keeps its lowest and its highest point, whatever the order
// the points come in; the reduced curve runs along x.
TEST(CurveReducerTest, ALongCurveKeepsEachColumnsLowestAndHighest) {
  constexpr std::size_t kColumns = 40;
  constexpr int kPoints = 100'000;
  std::vector<ChartPoint> points;
  for (int i = 0; i < kPoints; ++i) {
    // Scattered across x, the curve wiggling fast.
    const double x = 100.0 * ((i * 7919) % kPoints) / kPoints;
    points.push_back({x, std::sin(x * 3.0) * 10.0 + std::sin(x * 211.0)});
  }
  const std::vector<ChartPoint> reduced = Reduced(points, kColumns);
  EXPECT_LE(reduced.size(), 2 * kColumns);
  EXPECT_TRUE(std::ranges::is_sorted(reduced, {}, &ChartPoint::x));
  for (std::size_t column = 0; column < kColumns; ++column) {
    const double left = 100.0 * static_cast<double>(column) / kColumns;
    const double right = 100.0 * static_cast<double>(column + 1) / kColumns;
    const auto inColumn = [&](ChartPoint p) {
      return p.x >= left && p.x < right;
    };
    double lowest = INFINITY;
    double highest = -INFINITY;
    for (const ChartPoint& p : points) {
      if (!inColumn(p)) continue;
      lowest = std::min(lowest, p.y);
      highest = std::max(highest, p.y);
    }
    std::vector<double> kept;
    for (const ChartPoint& p : reduced) {
      if (inColumn(p)) kept.push_back(p.y);
    }
    ASSERT_EQ(kept.size(), 2u) << column;
    EXPECT_EQ(std::ranges::min(kept), lowest) << column;
    EXPECT_EQ(std::ranges::max(kept), highest) << column;
  }
}

TEST(CurveReducerTest, GapsAndKeptPointsOutliveTheReduction) {
  CurveReducer reducer(0.0, 10.0, 2);
  // Column 0: a gap at 3; column 1: one value, and a marked point.
  for (const ChartPoint p :
       {ChartPoint{1, 4}, ChartPoint{2, 3}, ChartPoint{4, kGap},
        ChartPoint{3, kGap}, ChartPoint{4.5, 9}, ChartPoint{7, 5}}) {
    reducer.Add(p);
  }
  reducer.Add({8, 5}, true);
  reducer.Add({9, 5});
  EXPECT_TRUE(
      Same(reducer.Points(), {{2, 3}, {3, kGap}, {4.5, 9}, {7, 5}, {8, 5}}));
}

TEST(CurveReducerTest, PointsAtTheEndsAndBeyondFallInTheEndColumns) {
  EXPECT_TRUE(
      Same(Reduced({{0, 1}, {0, 2}, {100, 3}, {100, 4}, {-5, 0}, {105, 9}}, 2),
           {{-5, 0}, {0, 2}, {100, 3}, {105, 9}}));
  // A range of no width is one column.
  EXPECT_TRUE(
      Same(Reduced({{5, 1}, {5, 3}, {5, 2}}, 2, 5.0, 5.0), {{5, 1}, {5, 3}}));
}

}  // namespace
}  // namespace quorvel::charts
