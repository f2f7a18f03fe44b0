// The chart of quarter-mile runs: speed and distance against the run's
// clock for one vehicle or several side by side, with marks where the
// speed passes each standard speed mark (speed_marks.h) and at the quarter
// mile whose labels give the report's figures.

#ifndef QUORVEL_CHARTS_RUN_CHART_H_
#define QUORVEL_CHARTS_RUN_CHART_H_

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "charts/line_chart.h"
#include "model/marks.h"
#include "model/run_trace.h"
#include "model/units.h"
#include "model/vehicle.h"

namespace quorvel::charts {

// One chart holds at most this many runs (one style each).
inline constexpr std::size_t kMaxChartedRuns = kSeriesStyleCount;

// Steps between the points of a charted curve: 20 ms is smooth at any
// size the chart is read at and keeps the longest run under 1200 points.
inline constexpr std::int32_t kRunChartEvery = 20;

struct ChartedRun {
  std::string name;  // the legend's, and with one run the title's
  RunTrace trace;    // TraceRun(vehicle, kRunChartEvery) or finer
  // The marks the trace was made with, marked and labelled as the report's
  // are: speeds and intervals on the speed, distances on the distance.
  std::span<const Mark> marks;
};

// The chart's content, ready for RenderLineChart; an error, naming the
// limit, for no run or more than kMaxChartedRuns. In metric (`units`) the
// speed and distance are drawn, titled and labelled in km/h and m (each
// value double(float) times the unit's size, a label's figure rounded to
// three decimals), and the report's marks keep their names (0-60 mph).
[[nodiscard]] std::expected<LineChart, std::string> RunChart(
    std::span<const ChartedRun> runs, UnitSystem units = UnitSystem::kImperial);

// A vehicle's name for a chart when it has none of its own: its power,
// weight and drag coefficient in `units`, "345 hp, 3400 lb, Cd 0.29",
// "257.266 kW, 1542.214 kg, Cd 0.29".
std::string DescribeVehicle(const VehicleSpec& vehicle,
                            UnitSystem units = UnitSystem::kImperial);

}  // namespace quorvel::charts

#endif  // QUORVEL_CHARTS_RUN_CHART_H_
