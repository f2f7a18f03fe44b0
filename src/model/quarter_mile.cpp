#include "model/quarter_mile.h"

namespace quorvel {
namespace {

// The shares of the quarter-mile shift time the report's times carry.
constexpr double kHalf = 0.5;
constexpr double kWhole = 1.0;

}  // namespace

float SpeedMarkThreshold(SpeedMark mark) {
  // 60, 80 and 100 mph in ft/s, as floats.
  constexpr float kThresholds[kSpeedMarkCount] = {88.0f, 352.0f / 3.0f,
                                                  440.0f / 3.0f};
  return kThresholds[static_cast<std::size_t>(mark)];
}

std::optional<QuarterMileRun> RunQuarterMile(const RunLocator& locator,
                                             const VehicleSpec& vehicle,
                                             const FixedValues& fixed) {
  const std::optional<RunSteps> steps = LocateRun(locator, fixed);
  if (!steps) return std::nullopt;
  return QuarterMileRun{*steps,
                        FinishRun(locator.terms(), *steps, vehicle, fixed)};
}

double AllowedTime(double crossing, double shiftShare,
                   const VehicleSpec& vehicle, const FixedValues& fixed) {
  const double shiftLoss =
      static_cast<double>(vehicle.quarterMileShifts) * fixed.shiftTime;
  return shiftLoss * shiftShare + crossing + vehicle.wheelspinTime;
}

QuarterMileFigures AddLosses(
    const ReplayState& last,
    const std::array<float, kSpeedMarkCount>& crossingTimes,
    const VehicleSpec& vehicle, const FixedValues& fixed) {
  QuarterMileFigures figures;
  figures.quarterMileSpeed =
      static_cast<float>(static_cast<double>(last.speed) * kFeetPerSecondToMph);
  figures.simulationDistance = last.distance;
  figures.quarterMileWindForce = last.windForce;
  // Addition is commutative in floating point, so these sums are those the
  // report has always formed (the wheelspin last, the shift loss times 1
  // being the shift loss itself).
  figures.quarterMileTime =
      static_cast<float>(AllowedTime(last.t, kWhole, vehicle, fixed));

  // Zero to sixty carries half of the quarter-mile shift time, the others
  // all of it; each carries the whole wheelspin time. A mark not passed
  // keeps its 0 and gets no losses.
  const float sixty =
      crossingTimes[static_cast<std::size_t>(SpeedMark::kSixty)];
  const float eighty =
      crossingTimes[static_cast<std::size_t>(SpeedMark::kEighty)];
  const float hundred =
      crossingTimes[static_cast<std::size_t>(SpeedMark::kHundred)];
  if (sixty != 0.0f) {
    figures.zeroToSixtyTime =
        static_cast<float>(AllowedTime(sixty, kHalf, vehicle, fixed));
  }
  if (eighty != 0.0f) {
    const double adjusted = AllowedTime(eighty, kWhole, vehicle, fixed);
    figures.zeroToEightyTime = static_cast<float>(adjusted);
    // Sixty to eighty leaves out one shift's time; a car that does not shift
    // before the quarter mile has none to leave out.
    const float shiftLeftOut =
        vehicle.quarterMileShifts > 0 ? fixed.shiftTime : 0.0f;
    figures.sixtyToEightyTime =
        static_cast<float>(adjusted - shiftLeftOut - figures.zeroToSixtyTime);
  }
  if (hundred != 0.0f) {
    figures.zeroToHundredTime =
        static_cast<float>(AllowedTime(hundred, kWhole, vehicle, fixed));
  }
  return figures;
}

QuarterMileFigures FinishRun(const LawTerms& terms, const RunSteps& steps,
                             const VehicleSpec& vehicle,
                             const FixedValues& fixed) {
  // With no replay step at all, speed, distance and force stay 0.
  const ReplayState last = steps.lastStep > 0
                               ? ReplayStep(terms, GridTime(steps.lastStep))
                               : ReplayState{};
  std::array<float, kSpeedMarkCount> crossingTimes{};
  for (std::size_t mark = 0; mark < kSpeedMarkCount; ++mark) {
    if (const auto step = steps.markSteps[mark]) {
      crossingTimes[mark] = static_cast<float>(GridTime(*step));
    }
  }
  return AddLosses(last, crossingTimes, vehicle, fixed);
}

}  // namespace quorvel
