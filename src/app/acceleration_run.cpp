#include "app/acceleration_run.h"

#include <cmath>

#include "app/motion_law.h"

namespace quorvel {
namespace {

// Every quantity below that is declared float is rounded to float when it
// is formed; every unnamed intermediate is double. The printed figures
// depend on this split, so each expression casts its first operand to
// double and is evaluated left to right as written.

using motion_law::FormVehicleTerms;
using motion_law::kFeetPerSecondToMph;
using motion_law::kPowerPerHorsepower;
using motion_law::kSqrt2;
using motion_law::kSqrt2200;
using motion_law::kSqrt550;
using motion_law::kTwoSqrt2;
using motion_law::VehicleTerms;

constexpr double kTimeExponent = 1.5;
// The time step is the float nearest 1 ms, added to a double time.
constexpr float kTimeStep = 0.001f;
constexpr double kQuarterMile = 1320.0;
constexpr double kSpeedFactor = 0.88;
constexpr double kWindSpeedFactor = 0.7744;  // kSpeedFactor squared
constexpr double kEighth = 0.125;
constexpr float kSixtyMph = 88.0f;            // ft/s
constexpr float kEightyMph = 352.0f / 3.0f;   // ft/s
constexpr float kHundredMph = 440.0f / 3.0f;  // ft/s
constexpr float kHalf = 0.5f;

// The per-call constants of the motion law.
struct LawTerms {
  float m;   // mass, slugs
  float Pe;  // effective horsepower
  float k;   // drag constant: the drag force is k * v * v / 2
  float P;   // power at the wheels, ft*lbf/s
  float M6;  // 6 m^2
  float M2;  // 2 m^2
  float M4;  // m^4
  float R;   // sqrt(m)
  float R3;  // 3 sqrt(m)
  float Cs;  // distance coefficient
  float Cv;  // speed coefficient
  float Q;   // Pe * m * 550
};

LawTerms FormLawTerms(const VehicleSpec& vehicle, float frontalArea,
                      const FixedValues& fixed) {
  const VehicleTerms vehicleTerms =
      FormVehicleTerms(vehicle, frontalArea, fixed);
  const float m = vehicleTerms.m;
  const float Pe = vehicleTerms.Pe;
  LawTerms terms;
  terms.m = m;
  terms.Pe = Pe;
  terms.k = vehicleTerms.k;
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

// Distance covered at time t as the search forms it: (t * t) * t for t^3.
double SearchDistance(const LawTerms& terms, double t) {
  return std::pow(t, kTimeExponent) * terms.Cs * kSqrt2 / terms.R3 -
         t * t * t * terms.P * terms.k / terms.M6;
}

// Finds N, the first step whose distance is not <= 1320 ft (a NaN distance
// counts as past it). Returns false when stepLimit + 1 steps do not get
// there; `stepCount` then holds stepLimit + 1.
bool SearchQuarterMile(const LawTerms& terms, std::int32_t stepLimit,
                       std::int32_t& stepCount) {
  stepCount = 0;
  double t = 0.0;
  while (true) {
    if (stepCount > stepLimit) return false;
    t += kTimeStep;
    const double s = SearchDistance(terms, t);
    ++stepCount;
    if (!(s <= kQuarterMile)) return true;
  }
}

// The state of the replay after its last step. With no step at all the
// speed, distance and force stay 0.
struct ReplayEnd {
  double t = 0.0;
  float v = 0.0f;  // reported speed, ft/s (0.88 of the corrected speed)
  float s = 0.0f;  // distance, ft
  float F = 0.0f;  // wind force, lb
};

// Walks steps 1 to `steps` again and stores the first time (as float) at
// which the speed strictly exceeds each mark into the results' raw crossing
// times; a NaN speed passes no mark.
ReplayEnd Replay(const LawTerms& terms, std::int32_t steps,
                 RunResults& results) {
  ReplayEnd end;
  bool passedSixty = false;
  bool passedEighty = false;
  bool passedHundred = false;
  double t = 0.0;
  for (std::int32_t step = 1; step <= steps; ++step) {
    t += kTimeStep;
    const double T2 = t * t;
    const double W = terms.P * T2 * terms.k;
    const double X = W / terms.M2;
    const float v = static_cast<float>(
        (std::sqrt(t) * terms.Cv * kSqrt2 / terms.R - X) * kSpeedFactor);
    if (!passedSixty && v > kSixtyMph) {
      results.zeroToSixtyTime = static_cast<float>(t);
      passedSixty = true;
    }
    if (!passedEighty && v > kEightyMph) {
      results.zeroToEightyTime = static_cast<float>(t);
      passedEighty = true;
    }
    if (!passedHundred && v > kHundredMph) {
      results.zeroToHundredTime = static_cast<float>(t);
      passedHundred = true;
    }
    const float s = static_cast<float>(std::pow(t, kTimeExponent) * terms.Cs *
                                           kSqrt2 / terms.R3 -
                                       t * T2 * terms.P * terms.k / terms.M6);
    const double y = std::sqrt(t * terms.Q) * kTwoSqrt2 * terms.m - W;
    const float F = static_cast<float>(y * y / terms.M4 * terms.k * kEighth *
                                       kWindSpeedFactor);
    end = {t, v, s, F};
  }
  return end;
}

// Turns the replay's end state and raw crossing times into the reported
// figures, adding the shift and wheelspin losses.
void Finish(const ReplayEnd& end, const VehicleSpec& vehicle,
            const FixedValues& fixed, RunResults& results) {
  results.quarterMileSpeed =
      static_cast<float>(static_cast<double>(end.v) * kFeetPerSecondToMph);
  results.simulationDistance = end.s;
  results.quarterMileWindForce = end.F;
  const double shiftLoss =
      static_cast<double>(vehicle.quarterMileShifts) * fixed.shiftTime;
  results.quarterMileTime =
      static_cast<float>(vehicle.wheelspinTime + (end.t + shiftLoss));
  // Zero to sixty carries half of the quarter-mile shift time, the others
  // all of it; each carries the whole wheelspin time.
  if (results.zeroToSixtyTime != 0.0f) {
    results.zeroToSixtyTime = static_cast<float>(
        shiftLoss * kHalf + results.zeroToSixtyTime + vehicle.wheelspinTime);
  }
  if (results.zeroToEightyTime != 0.0f) {
    const double eighty =
        results.zeroToEightyTime + shiftLoss + vehicle.wheelspinTime;
    results.zeroToEightyTime = static_cast<float>(eighty);
    results.sixtyToEightyTime =
        static_cast<float>(eighty - fixed.shiftTime - results.zeroToSixtyTime);
  }
  if (results.zeroToHundredTime != 0.0f) {
    results.zeroToHundredTime = static_cast<float>(
        results.zeroToHundredTime + shiftLoss + vehicle.wheelspinTime);
  }
}

}  // namespace

void SimulateAcceleration(const VehicleSpec& vehicle, float frontalArea,
                          const FixedValues& fixed, std::int32_t& stepCount,
                          RunResults& results, bool& noSolution) {
  const LawTerms terms = FormLawTerms(vehicle, frontalArea, fixed);
  if (!SearchQuarterMile(terms, fixed.stepLimit, stepCount)) {
    noSolution = true;
    return;
  }
  stepCount -= 1;
  results.zeroToSixtyTime = 0.0f;
  results.zeroToEightyTime = 0.0f;
  results.sixtyToEightyTime = 0.0f;
  results.zeroToHundredTime = 0.0f;
  const ReplayEnd end = Replay(terms, stepCount, results);
  Finish(end, vehicle, fixed, results);
}

}  // namespace quorvel
