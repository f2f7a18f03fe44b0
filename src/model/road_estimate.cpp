/*
 * Builds the road-law estimate of one vehicle. It forms the road terms, integrates one run to the
 * quarter mile within the step limit, and passes the run's end state and the standard speed-mark
 * crossings to AddLosses for the report's figures. The top speed is read from the terms, and each
 * requested mark is measured on the same run through AllowedTime. When the terms or the run fail,
 * the estimate keeps only its law and frontal area.
 */
#include "model/road_estimate.h"

#include <array>
#include <cstddef>
#include <optional>

#include "model/frontal_area.h"
#include "model/motion_law.h"
#include "model/quarter_mile.h"
#include "model/road_law.h"

namespace quorvel {
namespace {

// Turns fixed.stepLimit, read as milliseconds, into the run's time limit in seconds.
constexpr double kMillisecond = 0.001;

float Mph(double feetPerSecond) {
  return static_cast<float>(feetPerSecond * kFeetPerSecondToMph);
}

std::optional<float> TimeToSpeed(const RoadRun& run, const VehicleSpec& vehicle,
                                 const FixedValues& fixed,
                                 const SpeedThreshold& threshold) {
  // Empty at or above the top speed or past the run's end, so the mark gets no time.
  const std::optional<RoadPoint> point = run.AtSpeed(threshold.feetPerSecond);
  if (!point) return std::nullopt;
  // The crossing held as a float, as AddLosses holds the report's: a mark
  // at the report's speeds gives its figure bit for bit.
  const auto crossing = static_cast<float>(point->time);
  return static_cast<float>(
      AllowedTime(crossing, threshold.shiftShare, vehicle, fixed));
}

std::vector<MarkFigures> MeasureRoadMarks(const RoadRun& run,
                                          const VehicleSpec& vehicle,
                                          const FixedValues& fixed,
                                          std::span<const Mark> marks) {
  std::vector<MarkFigures> figures;
  figures.reserve(marks.size());
  for (const Mark& mark : marks) {
    MarkFigures measured;
    switch (mark.kind) {
      case Mark::Kind::kSpeed:
        measured.time = TimeToSpeed(run, vehicle, fixed, mark.upper);
        break;
      case Mark::Kind::kInterval: {
        const auto upper = TimeToSpeed(run, vehicle, fixed, mark.upper);
        const auto lower = TimeToSpeed(run, vehicle, fixed, mark.lower);
        // Each bound carries its own shift share, so with shares 1.0 and 0.5 the difference keeps
        // half the shifts. If either bound is missing, the time stays empty.
        if (upper && lower) measured.time = *upper - *lower;
        break;
      }
      case Mark::Kind::kDistance:
        // A distance mark is at most the quarter mile: the run holds it.
        if (const auto point = run.AtDistance(mark.feet)) {
          measured.time = static_cast<float>(
              AllowedTime(point->time, mark.distanceShare, vehicle, fixed));
          // Only distance marks get a speed; speed and interval marks leave it empty.
          measured.speed = Mph(point->speed);
        }
        break;
    }
    figures.push_back(measured);
  }
  return figures;
}

}  // namespace

Estimate EstimateRoadVehicle(const VehicleSpec& vehicle,
                             const FixedValues& fixed,
                             std::span<const Mark> marks) {
  Estimate estimate;
  estimate.law = Law::kRoad;
  estimate.frontalArea = FrontalArea(vehicle);
  const std::optional<RoadTerms> terms =
      FormRoadTerms(vehicle, estimate.frontalArea, fixed);
  // The frontal area is already set, so a failed estimate still reports it.
  if (!terms) return estimate;
  const RoadRun run(*terms, kQuarterMile,
                    static_cast<double>(fixed.stepLimit) * kMillisecond);
  if (!run.finished()) return estimate;

  const RoadPoint& end = run.end();
  // The end state is narrowed to floats as AddLosses reads it; the wind force is drag times the
  // end speed squared.
  const ReplayState last{
      .t = end.time,
      .speed = static_cast<float>(end.speed),
      .distance = static_cast<float>(end.distance),
      .windForce = static_cast<float>(terms->drag * end.speed * end.speed)};
  // A mark not passed keeps its 0, as AddLosses reads it.
  std::array<float, kSpeedMarkCount> crossingTimes{};
  // Each crossing is stored at its mark's id; a threshold the run never reaches keeps its 0.
  for (const StandardSpeedMark& mark : kSpeedMarks) {
    if (const auto point = run.AtSpeed(mark.threshold)) {
      crossingTimes[static_cast<std::size_t>(mark.id)] =
          static_cast<float>(point->time);
    }
  }
  VehicleFigures figures;
  figures.run.figures = AddLosses(last, crossingTimes, vehicle, fixed);
  // The road law reaches this speed only as time grows without end, so no time or distance to it
  // is set.
  figures.topSpeed.topSpeed = Mph(terms->topSpeed);
  figures.topSpeed.topSpeedWindForce =
      static_cast<float>(terms->drag * terms->topSpeed * terms->topSpeed);
  figures.marks = MeasureRoadMarks(run, vehicle, fixed, marks);
  estimate.figures = std::move(figures);
  return estimate;
}

}  // namespace quorvel
