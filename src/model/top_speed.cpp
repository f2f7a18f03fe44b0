#include "model/top_speed.h"

#include <cmath>

#include "model/motion_law.h"

namespace quorvel {
namespace {

// Every quantity declared float is rounded to float when it is formed; every
// unnamed intermediate, and the square root of the mass, is double. This
// estimate rounds more of its intermediates to float than the run does, and
// builds 2 m^2, 6 m^2 and m^4 from a float m^2: keep each as it is.

// 2 * 550: the speed law's maximum lies where t^3 = m^3 / (1100 Pe k^2).
constexpr float kPeakPowerFactor = 1100.0f;
constexpr float kOneThird = 1.0f / 3.0f;
constexpr float kTimeExponent = 1.5f;
constexpr float kEighth = 0.125f;

}  // namespace

TopSpeedFigures EstimateTopSpeed(const VehicleSpec& vehicle, float frontalArea,
                                 const FixedValues& fixed) {
  const auto [m, Pe, k] = FormVehicleTerms(vehicle, frontalArea, fixed);
  const float massSquared = static_cast<float>(static_cast<double>(m) * m);
  // Time of the speed maximum, s.
  const float peakTime = static_cast<float>(
      std::pow(static_cast<double>(m) * massSquared /
                   ((static_cast<double>(k) * k) *
                    (static_cast<double>(Pe) * kPeakPowerFactor)),
               static_cast<double>(kOneThird)));
  const float wheelPower =
      static_cast<float>(static_cast<double>(Pe) * kPowerPerHorsepower);
  const float peakTimeSquared =
      static_cast<float>(static_cast<double>(peakTime) * peakTime);
  // k P t^2 at the peak: the drag's share of the speed, before 2 m^2.
  const float dragTerm =
      static_cast<float>(static_cast<double>(wheelPower) * peakTimeSquared * k);
  // Speed lost to drag at the peak, ft/s.
  const float speedLoss =
      static_cast<float>(dragTerm / (static_cast<double>(massSquared) * 2.0f));
  const float rootPower =
      static_cast<float>(std::sqrt(static_cast<double>(Pe)));
  const float speedCoefficient =
      static_cast<float>(static_cast<double>(rootPower) * kSqrt550);
  // sqrt(2 P t): the drag-free speed sqrt(2 P t / m) times sqrt(m).
  const float freeSpeedTerm = static_cast<float>(
      std::sqrt(static_cast<double>(peakTime)) * speedCoefficient * kSqrt2);
  const double rootMass = std::sqrt(static_cast<double>(m));
  // Distance lost to drag at the peak, ft.
  const float distanceLoss = static_cast<float>(
      static_cast<double>(peakTime) * peakTimeSquared * wheelPower * k /
      (static_cast<double>(massSquared) * 6.0f));
  const float threeRootMass = static_cast<float>(rootMass * 3.0f);
  const float distanceCoefficient =
      static_cast<float>(static_cast<double>(rootPower) * kSqrt2200);

  TopSpeedFigures figures;
  figures.topSpeed = static_cast<float>((freeSpeedTerm / rootMass - speedLoss) *
                                        kFeetPerSecondToMph);
  figures.topSpeedDistance =
      static_cast<float>(std::pow(static_cast<double>(peakTime),
                                  static_cast<double>(kTimeExponent)) *
                             distanceCoefficient * kSqrt2 / threeRootMass -
                         distanceLoss);
  // 2 m^2 times the corrected speed at the peak.
  const double scaledSpeed =
      std::sqrt(static_cast<double>(m) * Pe * kPowerPerHorsepower * peakTime) *
          kTwoSqrt2 * m -
      dragTerm;
  figures.topSpeedWindForce = static_cast<float>(
      scaledSpeed * scaledSpeed /
      (static_cast<double>(massSquared) * massSquared) * k * kEighth);
  figures.topSpeedTime = static_cast<float>(
      static_cast<double>(vehicle.availableShifts) * fixed.shiftTime +
      peakTime + vehicle.wheelspinTime);
  return figures;
}

}  // namespace quorvel
