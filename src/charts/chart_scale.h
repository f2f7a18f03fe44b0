// The numbers of a chart axis: a linear map from data to the page, and
// "nice" tick values (steps of 1, 2 or 5 times a power of ten) that cover
// the data.

#ifndef QUORVEL_CHARTS_CHART_SCALE_H_
#define QUORVEL_CHARTS_CHART_SCALE_H_

#include <string>
#include <vector>

namespace quorvel::charts {

// Maps [domainLow, domainHigh] linearly onto [rangeLow, rangeHigh]; the
// range may run backwards (page y grows downwards).
struct LinearScale {
  double domainLow = 0.0;
  double domainHigh = 1.0;
  double rangeLow = 0.0;
  double rangeHigh = 1.0;
};

// Precondition: domainLow != domainHigh.
double MapToRange(const LinearScale& scale, double value);

struct AxisTicks {
  double low = 0.0;  // the axis' ends, tick values but from TicksWithin
  double high = 1.0;
  double step = 1.0;           // 1, 2 or 5 times a power of ten
  int decimals = 0;            // the decimals a tick label needs to show `step`
  std::vector<double> values;  // low, low + step, ..., high
};

// The ticks of the smallest step that covers [low, high] in at most
// `maxIntervals` intervals, the axis' ends on multiples of the step. A
// range of no width (low == high) is widened around its value first.
// Preconditions: low <= high, both finite; maxIntervals >= 1.
AxisTicks NiceTicks(double low, double high, int maxIntervals);

// The ticks of `ticks` that lie in [low, high], the axis' ends moved to
// `low` and `high`: an axis that spans its data exactly, ticks inside.
// Precondition: low < high, within [ticks.low, ticks.high].
AxisTicks TicksWithin(const AxisTicks& ticks, double low, double high);

// A tick value with `decimals` decimals, "-0" written as "0".
std::string TickLabel(double value, int decimals);

}  // namespace quorvel::charts

#endif  // QUORVEL_CHARTS_CHART_SCALE_H_
