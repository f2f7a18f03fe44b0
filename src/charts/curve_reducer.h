// A curve cut down to what a chart can show of it: a line chart is only so
// many pixels wide, and a curve of millions of points draws no more than
// the lowest and highest value in each pixel column. Drawing every point
// made charts of large sweeps too big for SVG readers and their points too
// many to hold.

#ifndef QUORVEL_CHARTS_CURVE_REDUCER_H_
#define QUORVEL_CHARTS_CURVE_REDUCER_H_

#include <cstddef>
#include <optional>
#include <vector>

#include "charts/line_chart.h"

namespace quorvel::charts {

// Takes a curve's points in any order, holding at most a few per column of
// `columns` equal columns across the x range [low, high]: a curve of no
// more points than columns is kept whole; a longer one is reduced to each
// column's lowest and highest point, the first gap (a point of NaN y) in
// each column, and every point added as kept.
class CurveReducer {
 public:
  // Preconditions: low <= high, both finite; columns >= 1.
  CurveReducer(double low, double high, std::size_t columns);

  // `point` lies in [low, high] (a point outside counts in the nearest
  // column). A kept point is drawn whatever the reduction (a marked one).
  void Add(ChartPoint point, bool keep = false);

  // The points to draw, ascending in x (points of equal x in the order
  // added); a NaN y stands for a gap where the curve breaks.
  std::vector<ChartPoint> Points() const;

 private:
  struct Column {
    std::optional<ChartPoint> lowest;
    std::optional<ChartPoint> highest;
    std::optional<double> firstGap;  // its x
  };

  std::size_t ColumnOf(double x) const;
  void AddToColumn(ChartPoint point);
  // Moves the points held whole into columns.
  void Reduce();

  struct Added {
    ChartPoint point;
    bool keep;
  };

  double low_;
  double high_;
  std::size_t columnCount_;
  std::vector<Added> whole_;      // until there are more than columns
  std::vector<Column> columns_;   // empty until then
  std::vector<ChartPoint> kept_;  // once reduced
};

}  // namespace quorvel::charts

#endif  // QUORVEL_CHARTS_CURVE_REDUCER_H_
