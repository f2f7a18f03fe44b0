#include "model/motion_law.h"

#include <cmath>

namespace quorvel {
namespace {

constexpr float kGravity = 32.2f;  // ft/s^2: weight to slugs
constexpr float kPercent = 100.0f;
constexpr double kTimeExponent = 1.5;
constexpr double kSpeedFactor = 0.88;
constexpr double kWindSpeedFactor = 0.7744;  // kSpeedFactor squared
constexpr double kEighth = 0.125;

// The speed before it is rounded to float; X is the speed lost to drag.
double UnroundedSpeed(const LawTerms& terms, double t, double X) {
  return (std::sqrt(t) * terms.Cv * kSqrt2 / terms.R - X) * kSpeedFactor;
}

}  // namespace

VehicleTerms FormVehicleTerms(const VehicleSpec& vehicle, float frontalArea,
                              const FixedValues& fixed) {
  VehicleTerms terms;
  terms.m =
      static_cast<float>(static_cast<double>(vehicle.weightPounds) / kGravity);
  terms.Pe = static_cast<float>(static_cast<double>(vehicle.horsepower) *
                                fixed.drivetrainEfficiency / kPercent);
  terms.k =
      static_cast<float>(static_cast<double>(frontalArea) *
                         vehicle.dragCoefficient * fixed.airDensityFactor);
  return terms;
}

LawTerms FormLawTerms(const VehicleSpec& vehicle, float frontalArea,
                      const FixedValues& fixed) {
  const auto [m, Pe, k] = FormVehicleTerms(vehicle, frontalArea, fixed);
  LawTerms terms;
  terms.m = m;
  terms.Pe = Pe;
  terms.k = k;
  terms.P = static_cast<float>(static_cast<double>(Pe) * kPowerPerHorsepower);
  terms.M6 = static_cast<float>(static_cast<double>(m) * m * 6.0f);
  terms.M2 = static_cast<float>(static_cast<double>(m) * m * 2.0f);
  terms.M4 = static_cast<float>((static_cast<double>(m) * m) *
                                (static_cast<double>(m) * m));
  terms.R = static_cast<float>(std::sqrt(static_cast<double>(m)));
  terms.R3 = static_cast<float>(static_cast<double>(terms.R) * 3.0f);
  const double rootPe = std::sqrt(static_cast<double>(Pe));
  terms.Cs = static_cast<float>(rootPe * kSqrt2200);
  terms.Cv = static_cast<float>(rootPe * kSqrt550);
  terms.Q =
      static_cast<float>(static_cast<double>(Pe) * m * kPowerPerHorsepower);
  return terms;
}

double SearchDistance(const LawTerms& terms, double t) {
  // (t * t) * t here; the replay's distance forms t * (t * t).
  return std::pow(t, kTimeExponent) * terms.Cs * kSqrt2 / terms.R3 -
         t * t * t * terms.P * terms.k / terms.M6;
}

SearchDistanceLaw FormSearchDistanceLaw(const LawTerms& terms) {
  return {.A = static_cast<double>(terms.Cs) * kSqrt2 / terms.R3,
          .B = static_cast<double>(terms.P) * terms.k / terms.M6};
}

bool SearchDistancePasses(const LawTerms& terms, const SearchDistanceLaw& law,
                          double t, double feet) {
  // pow(t, 1.5) is within one unit in the last place of t^1.5, t * sqrt(t)
  // within one (the root and the product half a unit each); the
  // coefficients, formed in another order than SearchDistance forms them,
  // within two each; each of the operations after them may round the two
  // apart by one more, and the difference by one more of the result: some
  // ten units in the last place of the terms, 2^-52 of them each (every
  // product of the terms' floats and the grid's times lies far within the
  // normal doubles). The margin is some 500 times that. NaN or an infinity
  // fails the comparison and takes SearchDistance.
  constexpr double kMargin = 1e-12;
  const double rising = t * std::sqrt(t) * law.A;
  const double falling = t * t * t * law.B;
  const double near = rising - falling;
  if (std::fabs(near - feet) >
      kMargin * (std::fabs(rising) + std::fabs(falling))) {
    return !(near <= feet);
  }
  return !(SearchDistance(terms, t) <= feet);
}

float ReplaySpeed(const LawTerms& terms, double t) {
  const double W = terms.P * (t * t) * terms.k;
  return static_cast<float>(UnroundedSpeed(terms, t, W / terms.M2));
}

ReplayState ReplayStep(const LawTerms& terms, double t) {
  ReplayState state;
  const double T2 = t * t;
  const double W = terms.P * T2 * terms.k;
  state.t = t;
  state.speed = static_cast<float>(UnroundedSpeed(terms, t, W / terms.M2));
  state.distance = static_cast<float>(std::pow(t, kTimeExponent) * terms.Cs *
                                          kSqrt2 / terms.R3 -
                                      t * T2 * terms.P * terms.k / terms.M6);
  // y / (2 m^2) is the corrected speed again, so the force is
  // k / 2 * (0.88 * corrected speed)^2.
  const double y = std::sqrt(t * terms.Q) * kTwoSqrt2 * terms.m - W;
  state.windForce = static_cast<float>(y * y / terms.M4 * terms.k * kEighth *
                                       kWindSpeedFactor);
  return state;
}

}  // namespace quorvel
