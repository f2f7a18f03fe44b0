#include "charts/chart_scale.h"

#include <algorithm>
#include <cmath>

#include "io/decimal_text.h"

namespace quorvel::charts {
namespace {

// Divisions within this fraction of a step of a whole number count as
// whole: data that lie on a tick (0.3 with step 0.1) keep it as the end.
constexpr double kStepTolerance = 1e-9;

// Ticks within this fraction of a step outside the data count as inside.
constexpr double kWithinTolerance = 1e-3;

constexpr double kNiceMultiples[] = {1.0, 2.0, 5.0, 10.0};

struct Span {
  double first;  // low / step, rounded down
  double last;   // high / step, rounded up
};

Span SpanInSteps(double low, double high, double step) {
  return {std::floor(low / step + kStepTolerance),
          std::ceil(high / step - kStepTolerance)};
}

}  // namespace

double MapToRange(const LinearScale& scale, double value) {
  const double fraction =
      (value - scale.domainLow) / (scale.domainHigh - scale.domainLow);
  return scale.rangeLow + fraction * (scale.rangeHigh - scale.rangeLow);
}

AxisTicks NiceTicks(double low, double high, int maxIntervals) {
  if (low == high) {
    const double half = low == 0.0 ? 1.0 : std::abs(low) * 0.1;
    low -= half;
    high += half;
  }
  const double rough = (high - low) / maxIntervals;
  int exponent = static_cast<int>(std::floor(std::log10(rough)));
  AxisTicks ticks;
  Span span{};
  for (bool found = false; !found; ++exponent) {
    for (const double multiple : kNiceMultiples) {
      const double step = multiple * std::pow(10.0, exponent);
      span = SpanInSteps(low, high, step);
      if (span.last - span.first <= maxIntervals) {
        ticks.step = step;
        ticks.decimals = multiple == 10.0 ? std::max(0, -exponent - 1)
                                          : std::max(0, -exponent);
        found = true;
        break;
      }
    }
  }
  // Each value from its own index, so that no rounding error accumulates.
  for (double index = span.first; index <= span.last; ++index) {
    const double value = index * ticks.step;
    ticks.values.push_back(value == 0.0 ? 0.0 : value);
  }
  ticks.low = ticks.values.front();
  ticks.high = ticks.values.back();
  return ticks;
}

AxisTicks TicksWithin(const AxisTicks& ticks, double low, double high) {
  // A tick a float's rounding outside the data (0.28 against the float
  // nearest it, which is larger) still marks its end; a thousandth of a
  // step is less than a pixel.
  const double slack = ticks.step * kWithinTolerance;
  AxisTicks within = ticks;
  within.low = low;
  within.high = high;
  std::erase_if(within.values, [&](double value) {
    return value < low - slack || value > high + slack;
  });
  return within;
}

std::string TickLabel(double value, int decimals) {
  std::string label = FixedText(value, decimals);
  if (label.find_first_not_of("-0.") == std::string::npos &&
      label.starts_with('-')) {
    label.erase(0, 1);
  }
  return label;
}

}  // namespace quorvel::charts
