// Every figure the program reports, in one table: its output column, its
// label in charts, the quantity it measures, how it is read from an estimate,
// the speed mark it needs and the trace's step it is read at, whether
// `match` can aim at it and which parameters move it. The row writer, the
// sweep chart, the help texts and match read this table, and any text that
// names a figure's column takes it from here; adding a figure means its
// calculation, its FigureId and one row here, and the docs (a time to a new
// speed mark also takes that mark's row, speed_marks.h).

#ifndef QUORVEL_MODEL_FIGURES_H_
#define QUORVEL_MODEL_FIGURES_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "model/estimate.h"
#include "model/parameters.h"
#include "model/quarter_mile.h"
#include "model/speed_marks.h"
#include "model/units.h"

namespace quorvel {

// In output order: the frontal area, then the report's twelve figures.
enum class FigureId : std::size_t {
  kFrontalArea,
  kZeroToSixty,
  kZeroToEighty,
  kZeroToHundred,
  kSixtyToEighty,
  kQuarterMileTime,
  kQuarterMileSpeed,
  kQuarterMileWindForce,
  kSimulationDistance,
  kTopSpeed,
  kTopSpeedTime,
  kTopSpeedWindForce,
  kTopSpeedDistance,
};
inline constexpr std::size_t kFigureCount = 13;

// A set of parameters.
class ParameterSet {
 public:
  constexpr ParameterSet() = default;
  constexpr ParameterSet(std::initializer_list<ParameterId> ids) {
    for (const ParameterId id : ids) bits_ |= Bit(id);
  }
  constexpr ParameterSet With(std::initializer_list<ParameterId> ids) const {
    ParameterSet set = *this;
    for (const ParameterId id : ids) set.bits_ |= Bit(id);
    return set;
  }
  constexpr bool Has(ParameterId id) const { return (bits_ & Bit(id)) != 0; }

 private:
  static constexpr std::uint32_t Bit(ParameterId id) {
    return std::uint32_t{1} << static_cast<std::size_t>(id);
  }
  std::uint32_t bits_ = 0;
};

struct Figure {
  FigureId id;
  std::string_view column;  // output column, named with its unit
  Quantity quantity;
  // Of a solved run; the frontal area, known without the run, reads nothing.
  float (*read)(const VehicleFigures&);
  // The highest speed mark the figure is measured at: a run that does not
  // pass it has no such figure (never 0). Passing a mark passes the lower
  // ones first.
  std::optional<SpeedMark> mark;
  // The step of the trace the figure is read at, if it is read at one (a
  // mark's event for the time to that mark, whose `mark` it is).
  std::optional<TraceEvent> event;
  // True when `match` can solve a parameter from a measured value of it.
  bool matchable;
  // Every parameter whose value enters the figure's calculation beyond
  // rounding: the top speed is a law of power and drag alone, so the weight
  // is not among its parameters although a float of it may differ in the
  // last bit from one weight to another.
  ParameterSet movedBy;
};

namespace figures_internal {
// What shapes the car against the air: the three, or the frontal area given
// instead of them.
inline constexpr ParameterSet kBody = {
    ParameterId::kGrillArea, ParameterId::kWindshieldArea,
    ParameterId::kWindshieldAngle, ParameterId::kFrontalArea};
// The steps of the run: power and the share of it that reaches the wheels,
// drag, air, mass and body. The wheelspin and the shifts are added to the
// times after it.
inline constexpr ParameterSet kRunSteps =
    kBody.With({ParameterId::kHorsepower, ParameterId::kDragCoefficient,
                ParameterId::kWeight, ParameterId::kDrivetrainEfficiency,
                ParameterId::kAirDensity});
inline constexpr ParameterSet kRunTimes =
    kRunSteps.With({ParameterId::kWheelspinTime,
                    ParameterId::kQuarterMileShifts, ParameterId::kShiftTime});
// The top speed and its wind force: power, drag, air and body, the mass
// free.
inline constexpr ParameterSet kPeak =
    kBody.With({ParameterId::kHorsepower, ParameterId::kDragCoefficient,
                ParameterId::kDrivetrainEfficiency, ParameterId::kAirDensity});
}  // namespace figures_internal

// The thirteen, in FigureId order.
inline constexpr std::array<Figure, kFigureCount> kFigures = {{
    {FigureId::kFrontalArea, "frontal_area_sqft", Quantity::kArea, nullptr,
     std::nullopt, std::nullopt, false, figures_internal::kBody},
    {FigureId::kZeroToSixty, "zero_to_sixty_s", Quantity::kTime,
     [](const VehicleFigures& f) { return f.run.figures.zeroToSixtyTime; },
     SpeedMark::kSixty, TraceEvent::kSixtyMph, true,
     figures_internal::kRunTimes},
    {FigureId::kZeroToEighty, "zero_to_eighty_s", Quantity::kTime,
     [](const VehicleFigures& f) { return f.run.figures.zeroToEightyTime; },
     SpeedMark::kEighty, TraceEvent::kEightyMph, true,
     figures_internal::kRunTimes},
    {FigureId::kZeroToHundred, "zero_to_hundred_s", Quantity::kTime,
     [](const VehicleFigures& f) { return f.run.figures.zeroToHundredTime; },
     SpeedMark::kHundred, TraceEvent::kHundredMph, true,
     figures_internal::kRunTimes},
    {FigureId::kSixtyToEighty, "sixty_to_eighty_s", Quantity::kTime,
     [](const VehicleFigures& f) { return f.run.figures.sixtyToEightyTime; },
     SpeedMark::kEighty, std::nullopt, false,
     // The wheelspin is in both times it is the difference of.
     figures_internal::kRunSteps.With(
         {ParameterId::kQuarterMileShifts, ParameterId::kShiftTime})},
    {FigureId::kQuarterMileTime, "quarter_mile_time_s", Quantity::kTime,
     [](const VehicleFigures& f) { return f.run.figures.quarterMileTime; },
     std::nullopt, TraceEvent::kQuarterMile, true, figures_internal::kRunTimes},
    {FigureId::kQuarterMileSpeed, "quarter_mile_speed_mph", Quantity::kSpeed,
     [](const VehicleFigures& f) { return f.run.figures.quarterMileSpeed; },
     std::nullopt, TraceEvent::kQuarterMile, true, figures_internal::kRunSteps},
    {FigureId::kQuarterMileWindForce, "quarter_mile_wind_force_lb",
     Quantity::kForce,
     [](const VehicleFigures& f) { return f.run.figures.quarterMileWindForce; },
     std::nullopt, TraceEvent::kQuarterMile, false,
     figures_internal::kRunSteps},
    {FigureId::kSimulationDistance, "simulation_distance_ft",
     Quantity::kDistance,
     [](const VehicleFigures& f) { return f.run.figures.simulationDistance; },
     std::nullopt, TraceEvent::kQuarterMile, false,
     figures_internal::kRunSteps},
    {FigureId::kTopSpeed, "top_speed_mph", Quantity::kSpeed,
     [](const VehicleFigures& f) { return f.topSpeed.topSpeed; }, std::nullopt,
     std::nullopt, true, figures_internal::kPeak},
    {FigureId::kTopSpeedTime, "top_speed_time_s", Quantity::kTime,
     [](const VehicleFigures& f) { return f.topSpeed.topSpeedTime; },
     std::nullopt, std::nullopt, false,
     figures_internal::kPeak.With(
         {ParameterId::kWeight, ParameterId::kWheelspinTime,
          ParameterId::kAvailableShifts, ParameterId::kShiftTime})},
    {FigureId::kTopSpeedWindForce, "top_speed_wind_force_lb", Quantity::kForce,
     [](const VehicleFigures& f) { return f.topSpeed.topSpeedWindForce; },
     std::nullopt, std::nullopt, false, figures_internal::kPeak},
    {FigureId::kTopSpeedDistance, "top_speed_distance_ft", Quantity::kDistance,
     [](const VehicleFigures& f) { return f.topSpeed.topSpeedDistance; },
     std::nullopt, std::nullopt, false,
     figures_internal::kPeak.With({ParameterId::kWeight})},
}};

constexpr const Figure& FigureOf(FigureId id) {
  return kFigures[static_cast<std::size_t>(id)];
}

// The figure printed in output column `column`; null for none.
const Figure* FindFigureByColumn(std::string_view column);

// The figure's value in `estimate`: the frontal area always; any other
// figure empty when the estimate has no solution or the run does not pass
// the figure's speed mark.
[[nodiscard]] std::optional<float> FigureValue(const Estimate& estimate,
                                               FigureId id);

// True for a time, whose larger values mean a slower car.
bool IsTime(FigureId id);

}  // namespace quorvel

#endif  // QUORVEL_MODEL_FIGURES_H_
