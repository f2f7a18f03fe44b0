#include "model/quarter_mile.h"

namespace quorvel {
namespace {

// The share of the quarter-mile shift time the quarter-mile time carries.
constexpr double kWhole = 1.0;

}  // namespace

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

  // Each time to a mark carries its share of the quarter-mile shift time
  // and the whole wheelspin time. A mark not passed keeps its 0 and gets no
  // losses.
  for (const StandardSpeedMark& mark : kSpeedMarks) {
    const float crossing = crossingTimes[static_cast<std::size_t>(mark.id)];
    if (crossing != 0.0f) {
      figures.*mark.time = static_cast<float>(
          AllowedTime(crossing, mark.shiftShare, vehicle, fixed));
    }
  }
  const StandardSpeedMark& eighty = SpeedMarkOf(SpeedMark::kEighty);
  const float eightyCrossing =
      crossingTimes[static_cast<std::size_t>(eighty.id)];
  if (eightyCrossing != 0.0f) {
    // Sixty to eighty leaves out one shift's time; a car that does not shift
    // before the quarter mile has none to leave out.
    const double adjusted =
        AllowedTime(eightyCrossing, eighty.shiftShare, vehicle, fixed);
    const float shiftLeftOut =
        vehicle.quarterMileShifts > 0 ? fixed.shiftTime : 0.0f;
    figures.sixtyToEightyTime =
        static_cast<float>(adjusted - shiftLeftOut - figures.zeroToSixtyTime);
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
