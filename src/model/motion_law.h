// The drag-corrected motion law of a car accelerating at constant power,
// evaluated at the steps of a 1 ms grid.
//
// Every value here is formed exactly as the quarter-mile run forms it: each
// quantity declared float is rounded to float when formed, every unnamed
// intermediate is double, and each expression is evaluated left to right.
// The figures depend on that split to the last printed digit, so any change
// of a float to a double (or back) changes results.

#ifndef QUORVEL_MODEL_MOTION_LAW_H_
#define QUORVEL_MODEL_MOTION_LAW_H_

#include <cstdint>

#include "model/vehicle.h"

namespace quorvel {

// Float constants enter the double arithmetic at their exact float values.
inline constexpr float kPowerPerHorsepower = 550.0f;  // ft*lbf/s per hp
inline constexpr float kSqrt2200 = 46.904156f;
inline constexpr float kSqrt550 = 23.452078f;
inline constexpr float kSqrt2 = 1.4142135f;
inline constexpr float kTwoSqrt2 = 2.828427f;
inline constexpr float kFeetPerSecondToMph = 15.0f / 22.0f;

// The grid: the float nearest 1 ms, added to a double time.
inline constexpr float kTimeStep = 0.001f;
// The run ends at the first step past the quarter mile, in feet.
inline constexpr double kQuarterMile = 1320.0;

// The three quantities that the run and the top-speed estimate form alike.
struct VehicleTerms {
  float m;   // mass, slugs: weightPounds / 32.2
  float Pe;  // effective horsepower: horsepower * efficiency / 100
  float k;   // drag constant: the drag force is k * v * v / 2
};

VehicleTerms FormVehicleTerms(const VehicleSpec& vehicle, float frontalArea,
                              const FixedValues& fixed);

// The per-vehicle constants of the run's law.
struct LawTerms {
  float m;   // mass, slugs
  float Pe;  // effective horsepower
  float k;   // drag constant
  float P;   // power at the wheels, ft*lbf/s
  float M6;  // 6 m^2
  float M2;  // 2 m^2
  float M4;  // m^4, from m^2 formed in double
  float R;   // sqrt(m)
  float R3;  // 3 sqrt(m)
  float Cs;  // distance coefficient: sqrt(Pe) * sqrt(2200)
  float Cv;  // speed coefficient: sqrt(Pe) * sqrt(550)
  float Q;   // Pe * m * 550
};

LawTerms FormLawTerms(const VehicleSpec& vehicle, float frontalArea,
                      const FixedValues& fixed);

// Up to this step, n additions of the float time step to a double that
// starts at 0 give exactly n * kTimeStep rounded once (motion_law_test
// checks every step), so a step's time can be formed without walking there.
inline constexpr std::int32_t kMaxGridStep = 2'000'000;

// The run's time at step n, 0 <= n <= kMaxGridStep.
// Inline: the searches form it at every step they look at.
inline double GridTime(std::int32_t n) {
  return static_cast<double>(n) * static_cast<double>(kTimeStep);
}

// The law at time t (s, a grid time): the value at step n is the value at
// GridTime(n).

// The distance as the search for the quarter mile forms it, in double: the
// search compares it with kQuarterMile.
double SearchDistance(const LawTerms& terms, double t);

// The search's distance law A t^1.5 - B t^3, its coefficients formed once
// for the many questions SearchDistancePasses answers of one vehicle.
struct SearchDistanceLaw {
  double A = 0.0;  // Cs sqrt(2) / R3
  double B = 0.0;  // P k / M6
};
SearchDistanceLaw FormSearchDistanceLaw(const LawTerms& terms);

// Whether the search's distance at t passes `feet`: exactly
// !(SearchDistance(terms, t) <= feet), as the located run asks it many
// times a vehicle. The distance is first formed from `law` (the terms'
// own) with t * sqrt(t) for pow(t, 1.5), which differs from it by a few
// units in the last place; only when that leaves `feet` within a far
// wider margin of the distance is the answer taken from SearchDistance
// itself.
bool SearchDistancePasses(const LawTerms& terms, const SearchDistanceLaw& law,
                          double t, double feet);

// The reported speed (0.88 of the corrected speed), ft/s, as the replay
// forms it and compares it with the speed marks.
float ReplaySpeed(const LawTerms& terms, double t);

// Everything the replay forms at one step.
struct ReplayState {
  double t = 0.0;          // s
  float speed = 0.0f;      // ft/s, as ReplaySpeed
  float distance = 0.0f;   // ft (rounded otherwise than SearchDistance)
  float windForce = 0.0f;  // lb
};
ReplayState ReplayStep(const LawTerms& terms, double t);

}  // namespace quorvel

#endif  // QUORVEL_MODEL_MOTION_LAW_H_
