#include "app/top_speed.h"

#include <cmath>

#include "app/motion_law.h"

namespace quorvel {
namespace {

// Every quantity below that is declared float is rounded to float when it
// is formed; every unnamed intermediate, and the square root of the mass,
// is double. Each expression casts its first operand to double and is
// evaluated left to right as written.

using motion_law::FormVehicleTerms;
using motion_law::kFeetPerSecondToMph;
using motion_law::kPowerPerHorsepower;
using motion_law::kSqrt2;
using motion_law::kSqrt2200;
using motion_law::kSqrt550;
using motion_law::kTwoSqrt2;

// 2 * 550: the speed law's maximum lies where t^3 = m^3 / (1100 Pe k^2).
constexpr float kPeakPowerFactor = 1100.0f;
constexpr float kOneThird = 1.0f / 3.0f;
constexpr float kTimeExponent = 1.5f;
constexpr float kEighth = 0.125f;

}  // namespace

void EstimateTopSpeed(const VehicleSpec& vehicle, float frontalArea,
                      const FixedValues& fixed, RunResults& results) {
  const auto [m, Pe, k] = FormVehicleTerms(vehicle, frontalArea, fixed);
  const float Mq = static_cast<float>(static_cast<double>(m) * m);
  // Time at which the drag-corrected speed peaks, s.
  const float T = static_cast<float>(
      std::pow(static_cast<double>(m) * Mq /
                   ((static_cast<double>(k) * k) *
                    (static_cast<double>(Pe) * kPeakPowerFactor)),
               static_cast<double>(kOneThird)));
  const float P =
      static_cast<float>(static_cast<double>(Pe) * kPowerPerHorsepower);
  const float T2 = static_cast<float>(static_cast<double>(T) * T);
  const float W = static_cast<float>(static_cast<double>(P) * T2 * k);
  // Speed lost to drag at T, ft/s.
  const float X = static_cast<float>(W / (static_cast<double>(Mq) * 2.0f));
  const float Sp = static_cast<float>(std::sqrt(static_cast<double>(Pe)));
  const float Yv = static_cast<float>(static_cast<double>(Sp) * kSqrt550);
  const float Y2 =
      static_cast<float>(std::sqrt(static_cast<double>(T)) * Yv * kSqrt2);
  const double Rm = std::sqrt(static_cast<double>(m));
  // Distance lost to drag at T, ft.
  const float D = static_cast<float>(static_cast<double>(T) * T2 * P * k /
                                     (static_cast<double>(Mq) * 6.0f));
  const float R3 = static_cast<float>(Rm * 3.0f);
  const float Cs = static_cast<float>(static_cast<double>(Sp) * kSqrt2200);

  // Unlike the quarter-mile figures, the peak speed and its wind force
  // carry no 0.88 factor.
  results.topSpeed = static_cast<float>((Y2 / Rm - X) * kFeetPerSecondToMph);
  results.topSpeedDistance = static_cast<float>(
      std::pow(static_cast<double>(T), static_cast<double>(kTimeExponent)) *
          Cs * kSqrt2 / R3 -
      D);
  const double Z =
      std::sqrt(static_cast<double>(m) * Pe * kPowerPerHorsepower * T) *
          kTwoSqrt2 * m -
      W;
  results.topSpeedWindForce =
      static_cast<float>(Z * Z / (static_cast<double>(Mq) * Mq) * k * kEighth);
  results.topSpeedTime = static_cast<float>(
      static_cast<double>(vehicle.availableShifts) * fixed.shiftTime + T +
      vehicle.wheelspinTime);
}

}  // namespace quorvel
