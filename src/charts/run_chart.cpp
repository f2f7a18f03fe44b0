/*
 * Builds the two-panel run chart: speed and distance against each run's clock. RunChart checks how
 * many runs there are, then calls AddRun for each one with its index as the style. AddRun turns
 * every trace row into a point on both curves and adds the standard speed and quarter-mile marks
 * on rows whose event flags are set. AddMarks then adds the requested marks on the rows named by
 * their events. The run count decides between full and short labels, and whether the chart gets a
 * legend.
 */
#include "charts/run_chart.h"

#include "charts/mark_title.h"
#include "io/decimal_text.h"
#include "model/units.h"

namespace quorvel::charts {
namespace {

// With more runs than this, the speed marks carry no labels and the
// quarter-mile marks only the time: more labels would crowd out the curves.
constexpr std::size_t kMaxRunsWithFullLabels = 2;

// " mph", " s": a unit's symbol after a number.
std::string UnitAfter(Quantity quantity, UnitSystem units) {
  std::string text(" ");
  text += UnitOf(quantity, units).symbol;
  return text;
}

// "speed (mph)": a panel's title, its quantity with its unit.
std::string PanelTitle(Quantity quantity, UnitSystem units) {
  const Unit& unit = UnitOf(quantity, units);
  return AxisTitle(unit.quantityName, unit.symbol);
}

// A figure of `quantity` as the report prints it in `units`: three
// decimals.
std::string AsReported(float value, Quantity quantity, UnitSystem units) {
  // The value in program units times the unit's perProgramUnit, printed with three decimals, as
  // the report prints it.
  return FixedText(
      static_cast<double>(value) * UnitOf(quantity, units).perProgramUnit, 3);
}

// A value of the program's unit of `quantity` as the chart draws it.
double Drawn(float value, Quantity quantity, UnitSystem units) {
  return static_cast<double>(value) * UnitOf(quantity, units).perProgramUnit;
}

// Trims "3400.000" to "3400", "0.290" to "0.29".
std::string Shortest(float value, Quantity quantity, UnitSystem units) {
  std::string text = AsReported(value, quantity, units);
  while (text.ends_with('0')) text.pop_back();
  // Only trailing zeros are stripped before the dot, so "3400.000" becomes "3400." and then
  // "3400", keeping the integer zeros.
  if (text.ends_with('.')) text.pop_back();
  return text;
}

// The row the trace marks with `event`; null for none.
const TraceRow* RowOfEvent(const RunTrace& trace, const std::string& event) {
  // Scans rows in order and returns the first row listing `event`, so with duplicates the earliest
  // row wins.
  for (const TraceRow& row : trace.rows) {
    for (const std::string& name : row.markEvents) {
      if (name == event) return &row;
    }
  }
  return nullptr;
}

// Pairs marks[i] with trace.markFigures[i] by index, so the trace must have been made with these
// marks in this order. A mark whose upper event never fired, or whose time is missing (a speed
// never reached), is skipped. The speed figure is added to the label only for distance marks.
void AddMarks(const ChartedRun& run, std::size_t style, bool fullLabels,
              UnitSystem units, ChartPanel& speed, ChartPanel& distance) {
  for (std::size_t i = 0; i < run.marks.size(); ++i) {
    const Mark& mark = run.marks[i];
    const MarkFigures& figures = run.trace.markFigures[i];
    const TraceRow* row = RowOfEvent(run.trace, mark.upperEvent);
    if (row == nullptr || !figures.time) continue;
    std::string label;
    if (fullLabels) {
      label = MarkTitle(mark) + ": " +
              AsReported(*figures.time, Quantity::kTime, units) +
              UnitAfter(Quantity::kTime, units);
    }
    // Speed and interval marks sit on the speed panel at the row's speed. The continue keeps them
    // off the distance panel.
    if (mark.kind != Mark::Kind::kDistance) {
      speed.marks.push_back(
          {style,
           {row->state.t, Drawn(row->speedMph, Quantity::kSpeed, units)},
           std::move(label)});
      continue;
    }
    if (fullLabels && figures.speed) {
      label += ", " + AsReported(*figures.speed, Quantity::kSpeed, units) +
               UnitAfter(Quantity::kSpeed, units);
    }
    distance.marks.push_back(
        {style,
         {row->state.t, Drawn(row->state.distance, Quantity::kDistance, units)},
         std::move(label)});
  }
}

// Builds one curve per panel in the run's style, appending the marks for each row as the loop
// passes it.
void AddRun(const ChartedRun& run, std::size_t style, bool fullLabels,
            UnitSystem units, ChartPanel& speed, ChartPanel& distance) {
  ChartSeries speedCurve{run.name, style, {}};
  ChartSeries distanceCurve{run.name, style, {}};
  for (const TraceRow& row : run.trace.rows) {
    const ChartPoint speedPoint{row.state.t,
                                Drawn(row.speedMph, Quantity::kSpeed, units)};
    const ChartPoint distancePoint{
        row.state.t, Drawn(row.state.distance, Quantity::kDistance, units)};
    speedCurve.points.push_back(speedPoint);
    distanceCurve.points.push_back(distancePoint);
    const QuarterMileFigures& figures = run.trace.figures;
    // figures.*mark.time is a pointer to member that picks which of the run's quarter-mile times
    // this mark shows.
    for (const StandardSpeedMark& mark : kSpeedMarks) {
      if (!row.events[static_cast<std::size_t>(mark.event)]) continue;
      std::string label;
      // The report's marks keep their names in mph in either system.
      if (fullLabels) {
        // The mark's name is always built from its mph value and the imperial unit, while its time
        // is printed in `units`.
        label = "0\xE2\x80\x93" + std::to_string(mark.mph) +
                UnitAfter(Quantity::kSpeed, UnitSystem::kImperial) + ": " +
                AsReported(figures.*mark.time, Quantity::kTime, units) +
                UnitAfter(Quantity::kTime, units);
      }
      speed.marks.push_back({style, speedPoint, std::move(label)});
    }
    // The quarter-mile mark always shows its time, even with short labels; full labels add its
    // name and its speed.
    if (row.events[static_cast<std::size_t>(TraceEvent::kQuarterMile)]) {
      std::string label =
          AsReported(figures.quarterMileTime, Quantity::kTime, units) +
          UnitAfter(Quantity::kTime, units);
      if (fullLabels) {
        label = "\xC2\xBC mile: " + label + ", " +
                AsReported(figures.quarterMileSpeed, Quantity::kSpeed, units) +
                UnitAfter(Quantity::kSpeed, units);
      }
      distance.marks.push_back({style, distancePoint, std::move(label)});
    }
  }
  // Called after the row loop, so the requested marks come after the standard ones in each panel's
  // list.
  AddMarks(run, style, fullLabels, units, speed, distance);
  speed.series.push_back(std::move(speedCurve));
  distance.series.push_back(std::move(distanceCurve));
}

}  // namespace

std::expected<LineChart, std::string> RunChart(std::span<const ChartedRun> runs,
                                               UnitSystem units) {
  // Both limits return the error text the tests compare against.
  if (runs.empty()) {
    return std::unexpected("a run chart needs at least one run");
  }
  if (runs.size() > kMaxChartedRuns) {
    return std::unexpected("a run chart draws at most " +
                           std::to_string(kMaxChartedRuns) + " runs");
  }
  LineChart chart;
  chart.title =
      runs.size() == 1
          ? "Quarter-mile run: " + runs.front().name
          : "Quarter-mile runs of " + std::to_string(runs.size()) + " vehicles";
  chart.note =
      "Time: the run's own clock, without the wheelspin and shift "
      "allowances. Labels: the report's figures, with them.";
  // The x axis uses UnitOf for time without `units`, so its title does not change with the unit
  // system.
  chart.xTitle = AxisTitle("run time", UnitOf(Quantity::kTime).symbol);
  chart.xFromZero = true;
  chart.yFromZero = true;
  ChartPanel speed{PanelTitle(Quantity::kSpeed, units), {}, {}};
  ChartPanel distance{PanelTitle(Quantity::kDistance, units), {}, {}};
  // One or two runs get full labels; from three up to kMaxChartedRuns, speed marks get none and
  // quarter-mile marks get only the time.
  const bool fullLabels = runs.size() <= kMaxRunsWithFullLabels;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    AddRun(runs[i], i, fullLabels, units, speed, distance);
    // With a single run, its name is already in the title, so no legend is added; otherwise legend
    // entry i uses style i, like run i's curves.
    if (runs.size() > 1) chart.legend.push_back({runs[i].name, i});
  }
  // Speed is panel 0 and distance is panel 1; callers index the panels in that order.
  chart.panels = {std::move(speed), std::move(distance)};
  return chart;
}

// Each figure is converted to `units` and then trimmed by Shortest, so whole values lose their
// decimals: "345 hp, 3400 lb, Cd 0.29".
std::string DescribeVehicle(const VehicleSpec& vehicle, UnitSystem units) {
  return Shortest(vehicle.horsepower, Quantity::kPower, units) +
         UnitAfter(Quantity::kPower, units) + ", " +
         Shortest(vehicle.weightPounds, Quantity::kMass, units) +
         UnitAfter(Quantity::kMass, units) + ", Cd " +
         Shortest(vehicle.dragCoefficient, Quantity::kDragCoefficient, units);
}

}  // namespace quorvel::charts
