/*
 * Points are held whole until there are more of them than columns; Reduce then moves them into
 * per-column summaries (lowest, highest, first gap), and later points go straight to a column or
 * to the kept list. Points merges whatever is held and sorts it by x.
 */
#include "charts/curve_reducer.h"

#include <algorithm>
#include <cmath>

namespace quorvel::charts {

CurveReducer::CurveReducer(double low, double high, std::size_t columns)
    : low_(low), high_(high), columnCount_(columns) {}

std::size_t CurveReducer::ColumnOf(double x) const {
  // A range of no width puts every point in column 0.
  if (!(high_ > low_)) return 0;
  const double place =
      (x - low_) / (high_ - low_) * static_cast<double>(columnCount_);
  // Zero, negative and NaN places fall in column 0; min keeps x at or past high in the last
  // column, e.g. low 0, high 10, 5 columns, x 10 gives place 5, column 4.
  if (!(place > 0.0)) return 0;
  return std::min(static_cast<std::size_t>(place), columnCount_ - 1);
}

void CurveReducer::AddToColumn(ChartPoint point) {
  Column& column = columns_[ColumnOf(point.x)];
  if (std::isnan(point.y)) {
    // value_or seeds with this gap's own x, so the smallest gap x wins.
    column.firstGap = std::min(column.firstGap.value_or(point.x), point.x);
    return;
  }
  if (!column.lowest || point.y < column.lowest->y) column.lowest = point;
  if (!column.highest || point.y > column.highest->y) column.highest = point;
}

void CurveReducer::Reduce() {
  columns_.resize(columnCount_);
  for (const Added& added : whole_) {
    if (added.keep) {
      kept_.push_back(added.point);
    } else {
      AddToColumn(added.point);
    }
  }
  // Emptied so that Points does not emit the reduced points a second time.
  whole_ = {};
}

void CurveReducer::Add(ChartPoint point, bool keep) {
  if (columns_.empty()) {
    whole_.push_back({point, keep});
    // Once columns_ is filled, every later Add skips the buffer.
    if (whole_.size() > columnCount_) Reduce();
  } else if (keep) {
    kept_.push_back(point);
  } else {
    AddToColumn(point);
  }
}

std::vector<ChartPoint> CurveReducer::Points() const {
  std::vector<ChartPoint> points;
  for (const Added& added : whole_) points.push_back(added.point);
  points.insert(points.end(), kept_.begin(), kept_.end());
  for (const Column& column : columns_) {
    // A column with a point has both its lowest and its highest, which
    // are one point when it has no other.
    if (column.lowest) {
      points.push_back(*column.lowest);
      if (column.highest->x != column.lowest->x ||
          column.highest->y != column.lowest->y) {
        points.push_back(*column.highest);
      }
    }
    if (column.firstGap) {
      points.push_back({*column.firstGap, std::nan("")});
    }
  }
  std::ranges::stable_sort(points, {}, &ChartPoint::x);
  return points;
}

}  // namespace quorvel::charts
