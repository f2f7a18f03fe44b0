#include "model/marks.h"

namespace quorvel {
namespace {

constexpr double kHalfShareSpeed = 60.0;  // mph
constexpr double kWholeShareSpeed = 80.0;

// The time to `threshold`; empty when the run does not pass it before its
// last step.
std::optional<float> TimeToSpeed(const RunLocator& locator,
                                 const RunSteps& steps,
                                 const VehicleSpec& vehicle,
                                 const FixedValues& fixed,
                                 const SpeedThreshold& threshold) {
  const std::optional<std::int32_t> step = SpeedStep(locator, steps, threshold);
  if (!step) return std::nullopt;
  // The finish holds a crossing time as a float.
  const auto crossing = static_cast<float>(GridTime(*step));
  return static_cast<float>(
      AllowedTime(crossing, threshold.shiftShare, vehicle, fixed));
}

MarkFigures AtDistance(const RunLocator& locator, const RunSteps& steps,
                       const VehicleSpec& vehicle, const FixedValues& fixed,
                       const Mark& mark) {
  // The time and speed of that step as the replay forms them (ReplayStep;
  // the speed alone is formed the same way by ReplaySpeed); none before the
  // first step.
  const std::int32_t last = DistanceStep(locator, steps, mark.feet);
  const double t = last > 0 ? GridTime(last) : 0.0;
  const float speed = last > 0 ? ReplaySpeed(locator.terms(), t) : 0.0f;
  return {
      static_cast<float>(AllowedTime(t, mark.distanceShare, vehicle, fixed)),
      static_cast<float>(static_cast<double>(speed) * kFeetPerSecondToMph)};
}

}  // namespace

std::optional<std::int32_t> SpeedStep(const RunLocator& locator,
                                      const RunSteps& steps,
                                      const SpeedThreshold& threshold) {
  return locator.SpeedStep(threshold.feetPerSecond, steps.lastStep);
}

std::int32_t DistanceStep(const RunLocator& locator, const RunSteps& steps,
                          double feet) {
  // The quarter mile's own step passes every distance up to it, so the
  // search stays within the run.
  const std::int32_t passing = locator.DistanceStep(feet, steps.lastStep + 1)
                                   .value_or(steps.lastStep + 1);
  return passing - 1;
}

double SpeedShiftShare(double mph) {
  if (mph <= kHalfShareSpeed) return mph / 120.0;
  if (mph <= kWholeShareSpeed) return 0.5 + (mph - kHalfShareSpeed) / 40.0;
  return 1.0;
}

double DistanceShiftShare(double feet) { return feet / kQuarterMile; }

std::vector<MarkFigures> MeasureMarks(const RunLocator& locator,
                                      const RunSteps& steps,
                                      const VehicleSpec& vehicle,
                                      const FixedValues& fixed,
                                      std::span<const Mark> marks) {
  std::vector<MarkFigures> figures;
  if (marks.empty()) return figures;
  figures.reserve(marks.size());
  for (const Mark& mark : marks) {
    switch (mark.kind) {
      case Mark::Kind::kSpeed:
        figures.push_back(
            {TimeToSpeed(locator, steps, vehicle, fixed, mark.upper), {}});
        break;
      case Mark::Kind::kInterval: {
        const auto upper =
            TimeToSpeed(locator, steps, vehicle, fixed, mark.upper);
        const auto lower =
            upper ? TimeToSpeed(locator, steps, vehicle, fixed, mark.lower)
                  : std::nullopt;
        MarkFigures interval;
        if (upper && lower) interval.time = *upper - *lower;
        figures.push_back(interval);
        break;
      }
      case Mark::Kind::kDistance:
        figures.push_back(AtDistance(locator, steps, vehicle, fixed, mark));
        break;
    }
  }
  return figures;
}

}  // namespace quorvel
