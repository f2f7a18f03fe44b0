// Random vehicles for checking the located run against the stepping run, and
// the comparison of the two. located_run_test draws a sample of them on every
// test run; bench/located_run_check draws millions. Both draw from this one
// generator, and Describe prints a case exactly, so one the checker reports
// can go into the test as it is.
//
// Accepted vehicles alone almost never reach the runs where the located run
// could go wrong (a quarter mile past the speed peak, near the distance peak,
// beyond the step limit, terms it cannot shape), so most kinds here leave the
// accepted ranges on purpose and aim at those runs.

#ifndef QUORVEL_MODEL_TESTING_LOCATED_RUN_SAMPLE_H_
#define QUORVEL_MODEL_TESTING_LOCATED_RUN_SAMPLE_H_

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "model/estimate.h"
#include "model/frontal_area.h"
#include "model/motion_law.h"
#include "model/quarter_mile.h"
#include "model/speed_marks.h"
#include "model/vehicle.h"

namespace quorvel::testing {

using SampleRandom = std::mt19937_64;

// A vehicle and the fixed values it runs with.
struct RunCase {
  VehicleSpec vehicle;
  FixedValues fixed;
};

// The kinds of case, each reaching runs that the others rarely reach.
enum class CaseKind : std::size_t {
  kAccepted,          // every parameter within its range
  kOtherAirDensity,   // an accepted vehicle in thinner or denser air
  kNearDistancePeak,  // peak distance near the quarter mile, at any scale
  kDistancePeakAtQuarterMile,  // the quarter mile passed at the peak or not
  kSpeedPeakAtMark,            // a mark passed at the speed peak or not
  kMarkAtQuarterMile,          // a mark passed at the last step or just after
  kStepLimitEdge,   // step limit a step or two either side of the passing
  kOtherStepLimit,  // step limit anywhere from -1 to past the run
  kWidened,         // every parameter far outside its range
  kIrregular,       // a term zero, negative, tiny, infinite or NaN
  kPhysical,  // every parameter within the command line's (physical) ranges,
              // at its step limit
};
inline constexpr std::size_t kCaseKindCount = 11;

inline std::string_view CaseKindName(CaseKind kind) {
  constexpr std::string_view kNames[kCaseKindCount] = {
      "accepted",
      "other air density",
      "near distance peak",
      "distance peak at quarter mile",
      "speed peak at mark",
      "mark at quarter mile",
      "step limit edge",
      "other step limit",
      "widened",
      "irregular",
      "physical",
  };
  return kNames[static_cast<std::size_t>(kind)];
}

namespace sample_detail {

inline double Uniform(SampleRandom& random, double low, double high) {
  return std::uniform_real_distribution<double>(low, high)(random);
}

// Spread evenly over the orders of magnitude between low and high (> 0).
inline double LogUniform(SampleRandom& random, double low, double high) {
  return std::exp(Uniform(random, std::log(low), std::log(high)));
}

inline std::int32_t UniformInt(SampleRandom& random, std::int32_t low,
                               std::int32_t high) {
  return std::uniform_int_distribution<std::int32_t>(low, high)(random);
}

inline float Within(SampleRandom& random, float low, float high) {
  return std::uniform_real_distribution<float>(low, high)(random);
}

inline VehicleSpec AcceptedVehicle(SampleRandom& random) {
  VehicleSpec vehicle{.horsepower = Within(random, 125.0f, 1000.0f),
                      .dragCoefficient = Within(random, 0.2f, 0.4f),
                      .weightPounds = Within(random, 1500.0f, 4500.0f),
                      .grillArea = Within(random, 2.0f, 20.0f),
                      .windshieldArea = Within(random, 2.0f, 20.0f),
                      .windshieldAngle = Within(random, 20.0f, 45.0f),
                      .wheelspinTime = Within(random, 1.0f, 3.0f)};
  vehicle.availableShifts = UniformInt(random, 2, 5);
  vehicle.quarterMileShifts =
      UniformInt(random, 1, vehicle.availableShifts - 1);
  return vehicle;
}

// The law's peaks, in the coefficients the grid evaluations use: distance
// A t^1.5 - B t^3, peaking where t^1.5 = A / (2 B) at A^2 / (4 B); corrected
// speed a t^0.5 - b t^2, peaking where t^1.5 = a / (4 b), 4^(-2/3) of the
// distance's peak time, at 0.75 a t^0.5. (Infinite or NaN for terms without
// that shape.)
inline double DistancePeakTime(const LawTerms& terms) {
  const double A = static_cast<double>(terms.Cs) * kSqrt2 / terms.R3;
  const double B = static_cast<double>(terms.P) * terms.k / terms.M6;
  return std::pow(A / (2.0 * B), 2.0 / 3.0);
}

inline double SpeedPeakTime(const LawTerms& terms) {
  const double a = static_cast<double>(terms.Cv) * kSqrt2 / terms.R;
  const double b = static_cast<double>(terms.P) * terms.k / terms.M2;
  return std::pow(a / (4.0 * b), 2.0 / 3.0);
}

// Sets the horsepower and the air density factor of `run` so that its
// distance peaks at `peakTime` (s) at `reach` times the quarter mile. With
// A = sqrt(4400 Pe / m) / 3 and B = 550 Pe k / (6 m^2), the peak distance
// A^2 / (4 B) is A peakTime^1.5 / 2. When the peak comes late the step
// limit is raised so that the run can get past it.
inline void PlaceDistancePeak(RunCase& run, double peakTime, double reach) {
  const double mass = run.vehicle.weightPounds / 32.2;
  const double peakPower = std::pow(peakTime, 1.5);
  const double A = 2.0 * reach * kQuarterMile / peakPower;
  const double B = A / (2.0 * peakPower);
  const double effectivePower = mass * 9.0 * A * A / 4400.0;
  const double k = 6.0 * mass * mass * B / (550.0 * effectivePower);
  run.vehicle.horsepower = static_cast<float>(effectivePower * 100.0 /
                                              run.fixed.drivetrainEfficiency);
  run.fixed.airDensityFactor = static_cast<float>(
      k / (FrontalArea(run.vehicle) * run.vehicle.dragCoefficient));
  // A fifth past the peak, within the located run's reach.
  const double stepsPastPeak = peakTime * 1.2 / kTimeStep;
  if (stepsPastPeak > run.fixed.stepLimit) {
    run.fixed.stepLimit = static_cast<std::int32_t>(
        std::min(stepsPastPeak, double{kMaxGridStep - 1}));
  }
}

// The reported peak speed is 0.88 * 0.75 a (peak time / 4^(2/3))^0.5 with
// a = 1.5 A: this many ft/s times reach over the distance's peak time.
inline constexpr double kPeakSpeedPerReach = 0.88 * 2970.0 / 1.5874010519681994;

// Where `passes`, a test of one float, flips between two positive finite
// floats `low` < `high` at which it differs: the two neighbouring floats it
// lies between, both returned since either side of an edge is worth a run.
// Positive floats order as their bits, so the floats between are bisected.
struct FloatEdge {
  float below;
  float above;
};

template <typename Passes>
FloatEdge FindFloatEdge(float low, float high, const Passes& passes) {
  std::uint32_t lowBits = std::bit_cast<std::uint32_t>(low);
  std::uint32_t highBits = std::bit_cast<std::uint32_t>(high);
  const bool atLow = passes(low);
  while (highBits - lowBits > 1) {
    const std::uint32_t middle = lowBits + (highBits - lowBits) / 2;
    if (passes(std::bit_cast<float>(middle)) == atLow) {
      lowBits = middle;
    } else {
      highBits = middle;
    }
  }
  return {std::bit_cast<float>(lowBits), std::bit_cast<float>(highBits)};
}

// One side of the edge, or `value` unchanged when `passes` does not differ
// between `low` and `high`.
template <typename Passes>
float NextToEdge(SampleRandom& random, float value, float low, float high,
                 const Passes& passes) {
  if (passes(low) == passes(high)) return value;
  const FloatEdge edge = FindFloatEdge(low, high, passes);
  return UniformInt(random, 0, 1) == 0 ? edge.below : edge.above;
}

// The largest of value(step) over the steps within `radius` of the one at
// `time` (s), which the peak's wobble keeps well inside; NaN counts as
// nothing.
template <typename Value>
double LargestAround(double time, const Value& value) {
  constexpr std::int32_t kRadius = 20;
  constexpr double kNothing = -std::numeric_limits<double>::infinity();
  if (!(time >= 0.0 && time < kMaxGridStep * kTimeStep)) return kNothing;
  const auto centre = static_cast<std::int32_t>(time / kTimeStep);
  double largest = kNothing;
  for (std::int32_t step = std::max(1, centre - kRadius);
       step <= std::min(kMaxGridStep, centre + kRadius); ++step) {
    largest = std::max(largest, static_cast<double>(value(step)));
  }
  return largest;
}

inline LawTerms TermsOf(const RunCase& run) {
  return FormLawTerms(run.vehicle, FrontalArea(run.vehicle), run.fixed);
}

inline RunCase OtherAirDensity(SampleRandom& random) {
  RunCase run{AcceptedVehicle(random), {}};
  // Denser air mostly: four times the density puts many quarter miles past
  // the speed peak and some past the distance peak.
  run.fixed.airDensityFactor =
      static_cast<float>(0.002 * LogUniform(random, 0.125, 32.0));
  return run;
}

// Peaks from before the first step (0.1 ms) to `longestPeakTime`.
inline RunCase NearDistancePeak(SampleRandom& random, double longestPeakTime) {
  RunCase run{AcceptedVehicle(random), {}};
  PlaceDistancePeak(run, LogUniform(random, 1e-4, longestPeakTime),
                    Uniform(random, 0.97, 3.0));
  return run;
}

// The peak distance a hair above or below the quarter mile: the air density
// at which the largest grid distance around the peak stops passing it. The
// quarter mile is then passed, if at all, within a few steps of the peak,
// where the located run walks.
inline RunCase DistancePeakAtQuarterMile(SampleRandom& random,
                                         double longestPeakTime) {
  RunCase run{AcceptedVehicle(random), {}};
  PlaceDistancePeak(run, LogUniform(random, 1e-3, longestPeakTime), 1.0);
  const float density = run.fixed.airDensityFactor;
  const auto passes = [&](float trial) {
    RunCase tried = run;
    tried.fixed.airDensityFactor = trial;
    const LawTerms terms = TermsOf(tried);
    return LargestAround(DistancePeakTime(terms), [&](std::int32_t step) {
             return SearchDistance(terms, GridTime(step));
           }) > kQuarterMile;
  };
  run.fixed.airDensityFactor =
      NextToEdge(random, density, density * 0.95f, density * 1.05f, passes);
  return run;
}

// The reported peak speed a hair above or below a speed mark, with the
// quarter mile passed after the speed peak (or, at the lowest reach, not
// at all).
inline RunCase SpeedPeakAtMark(SampleRandom& random) {
  RunCase run{AcceptedVehicle(random), {}};
  const auto mark = static_cast<SpeedMark>(
      UniformInt(random, 0, static_cast<std::int32_t>(kSpeedMarkCount) - 1));
  const float threshold = SpeedMarkOf(mark).threshold;
  const double reach = Uniform(random, 0.99, 2.2);
  PlaceDistancePeak(run, kPeakSpeedPerReach * reach / threshold, reach);
  const float density = run.fixed.airDensityFactor;
  const auto passes = [&](float trial) {
    RunCase tried = run;
    tried.fixed.airDensityFactor = trial;
    const LawTerms terms = TermsOf(tried);
    return LargestAround(SpeedPeakTime(terms), [&](std::int32_t step) {
             return ReplaySpeed(terms, GridTime(step));
           }) > threshold;
  };
  run.fixed.airDensityFactor =
      NextToEdge(random, density, density * 0.95f, density * 1.05f, passes);
  return run;
}

// The speed at the last step a hair above or below a mark, so that the mark
// is passed at the last step, or first at the passing step where the replay
// no longer looks. The passing step is found by bisection up to the
// distance peak.
inline RunCase MarkAtQuarterMile(SampleRandom& random) {
  RunCase run{AcceptedVehicle(random), {}};
  const auto mark = static_cast<SpeedMark>(
      UniformInt(random, 0, static_cast<std::int32_t>(kSpeedMarkCount) - 1));
  const float threshold = SpeedMarkOf(mark).threshold;
  const auto passes = [&](float horsepower) {
    RunCase tried = run;
    tried.vehicle.horsepower = horsepower;
    const LawTerms terms = TermsOf(tried);
    const auto past = [&](std::int32_t step) {
      return !(SearchDistance(terms, GridTime(step)) <= kQuarterMile);
    };
    // Searched up to the distance peak only: the distance rises until then.
    const std::int32_t lastSearched = static_cast<std::int32_t>(
        std::min(static_cast<double>(tried.fixed.stepLimit + 1),
                 DistancePeakTime(terms) / kTimeStep));
    if (lastSearched < 1 || !past(lastSearched)) return false;
    std::int32_t below = 0;
    std::int32_t above = lastSearched;
    while (above - below > 1) {
      const std::int32_t middle = below + (above - below) / 2;
      if (past(middle)) {
        above = middle;
      } else {
        below = middle;
      }
    }
    return below >= 1 && ReplaySpeed(terms, GridTime(below)) > threshold;
  };
  run.vehicle.horsepower =
      NextToEdge(random, run.vehicle.horsepower, 10.0f, 20000.0f, passes);
  return run;
}

// A case whose run is cheap enough to step through twice.
inline RunCase ShortRunCase(SampleRandom& random) {
  constexpr double kLongestPeakTime = 40.0;
  switch (UniformInt(random, 0, 5)) {
    case 0:
      return {AcceptedVehicle(random), {}};
    case 1:
      return OtherAirDensity(random);
    case 2:
      return NearDistancePeak(random, kLongestPeakTime);
    case 3:
      return DistancePeakAtQuarterMile(random, kLongestPeakTime);
    case 4:
      return SpeedPeakAtMark(random);
    default:
      return MarkAtQuarterMile(random);
  }
}

inline RunCase StepLimitEdge(SampleRandom& random) {
  RunCase run = ShortRunCase(random);
  const std::optional<QuarterMileRun> stepped =
      StepThroughRun(TermsOf(run), run.vehicle, run.fixed);
  if (!stepped) {
    run.fixed.stepLimit = UniformInt(random, -1, run.fixed.stepLimit);
    return run;
  }
  // At offset 0 the passing step is stepLimit + 1, the last one searched; at
  // -1 the search stops one step short of it.
  run.fixed.stepLimit = stepped->steps.lastStep + UniformInt(random, -2, 1);
  return run;
}

inline RunCase OtherStepLimit(SampleRandom& random) {
  RunCase run = ShortRunCase(random);
  run.fixed.stepLimit = UniformInt(random, -1, 60000);
  return run;
}

inline RunCase Widened(SampleRandom& random) {
  const auto around = [&](double low, double high) {
    return static_cast<float>(LogUniform(random, low, high));
  };
  RunCase run;
  run.vehicle = {.horsepower = around(5.0, 25000.0),
                 .dragCoefficient = around(0.01, 8.0),
                 .weightPounds = around(100.0, 100000.0),
                 .grillArea = around(0.1, 400.0),
                 .windshieldArea = around(0.1, 400.0),
                 .windshieldAngle = around(0.5, 89.5),
                 .wheelspinTime = around(0.01, 30.0),
                 .availableShifts = UniformInt(random, -1, 9),
                 .quarterMileShifts = UniformInt(random, -1, 9)};
  run.fixed = {.airDensityFactor = around(1e-5, 0.05),
               .drivetrainEfficiency = around(5.0, 150.0),
               .shiftTime = around(0.01, 5.0)};
  return run;
}

// Zero, infinite, NaN, negative: terms the located run cannot shape, which
// it steps through instead. Tiny and huge: regular terms at the ends of
// float, which it still locates.
inline RunCase Irregular(SampleRandom& random) {
  RunCase run{AcceptedVehicle(random), {}};
  constexpr float kOddValues[] = {0.0f, std::numeric_limits<float>::infinity(),
                                  std::numeric_limits<float>::quiet_NaN(),
                                  std::numeric_limits<float>::denorm_min(),
                                  1e30f};
  // One draw past the table negates the value instead, at up to a hundred
  // times its scale: a strongly negative drag makes the distance rise
  // faster than any peak the law's shape would put in its way.
  const std::int32_t oddness =
      UniformInt(random, 0, static_cast<std::int32_t>(std::size(kOddValues)));
  const auto negativeScale = static_cast<float>(LogUniform(random, 1.0, 100.0));
  const auto set = [&](float& value) {
    value = oddness == std::ssize(kOddValues) ? -value * negativeScale
                                              : kOddValues[oddness];
  };
  switch (UniformInt(random, 0, 5)) {
    case 0:
      set(run.vehicle.horsepower);
      break;
    case 1:
      set(run.vehicle.dragCoefficient);
      break;
    case 2:
      set(run.vehicle.weightPounds);
      break;
    case 3:
      set(run.fixed.airDensityFactor);
      break;
    case 4:
      set(run.fixed.drivetrainEfficiency);
      break;
    default:
      // No frontal area at all.
      run.vehicle.grillArea = 0.0f;
      run.vehicle.windshieldArea = 0.0f;
      break;
  }
  return run;
}

// A vehicle anywhere in the command line's ranges, with its fixed values:
// the sizes spread over their orders of magnitude, so that the light and
// powerful cars and the heavy and slow ones are drawn alike.
inline RunCase PhysicalVehicle(SampleRandom& random) {
  const auto around = [&](double low, double high) {
    return static_cast<float>(LogUniform(random, low, high));
  };
  RunCase run;
  run.vehicle = {.horsepower = around(1.0, 5000.0),
                 .dragCoefficient = around(0.05, 1.5),
                 .weightPounds = around(200.0, 20000.0),
                 .grillArea = around(1.0, 100.0),
                 .windshieldArea = Within(random, 0.0f, 100.0f),
                 .windshieldAngle = Within(random, 0.0f, 90.0f),
                 .wheelspinTime = Within(random, 0.0f, 10.0f),
                 .availableShifts = UniformInt(random, 0, 12)};
  run.vehicle.quarterMileShifts =
      UniformInt(random, 0, run.vehicle.availableShifts);
  run.fixed = kCommandLineFixedValues;
  return run;
}

}  // namespace sample_detail

// Bounds what a draw may cost: the kinds that place the distance peak place
// it no later than this (s), and their runs step up to 1.2 times as far.
struct SampleBounds {
  double longestPeakTime = 1900.0;
};

inline RunCase DrawCase(CaseKind kind, SampleRandom& random,
                        const SampleBounds& bounds = {}) {
  using namespace sample_detail;
  switch (kind) {
    case CaseKind::kAccepted:
      return {AcceptedVehicle(random), {}};
    case CaseKind::kOtherAirDensity:
      return OtherAirDensity(random);
    case CaseKind::kNearDistancePeak:
      return NearDistancePeak(random, bounds.longestPeakTime);
    case CaseKind::kDistancePeakAtQuarterMile:
      return DistancePeakAtQuarterMile(random, bounds.longestPeakTime);
    case CaseKind::kSpeedPeakAtMark:
      return SpeedPeakAtMark(random);
    case CaseKind::kMarkAtQuarterMile:
      return MarkAtQuarterMile(random);
    case CaseKind::kStepLimitEdge:
      return StepLimitEdge(random);
    case CaseKind::kOtherStepLimit:
      return OtherStepLimit(random);
    case CaseKind::kWidened:
      return Widened(random);
    case CaseKind::kIrregular:
      return Irregular(random);
    case CaseKind::kPhysical:
      return PhysicalVehicle(random);
  }
  return {};
}

// The located run (LocateRun then FinishRun) and the stepping run of one
// case.
struct RunPair {
  LawTerms terms;
  std::optional<QuarterMileRun> located;
  std::optional<QuarterMileRun> stepped;
};

inline RunPair RunBothWays(const RunCase& run) {
  RunPair pair;
  pair.terms = FormLawTerms(run.vehicle, FrontalArea(run.vehicle), run.fixed);
  if (const std::optional<RunSteps> steps = LocateRun(pair.terms, run.fixed)) {
    pair.located = QuarterMileRun{
        *steps, FinishRun(pair.terms, *steps, run.vehicle, run.fixed)};
  }
  pair.stepped = StepThroughRun(pair.terms, run.vehicle, run.fixed);
  return pair;
}

// What differs between the two runs, one line each; empty when they agree:
// both without solution, or the same steps and every figure the same to the
// bit (so 0 and -0 differ, and a NaN agrees only with the same NaN).
inline std::string RunDifference(const RunPair& pair) {
  const auto& [terms, located, stepped] = pair;
  if (located.has_value() != stepped.has_value()) {
    return located ? "located run solved, stepping run did not\n"
                   : "stepping run solved, located run did not\n";
  }
  if (!located) return "";
  std::string difference;
  char line[160];
  const auto step = [](const std::optional<std::int32_t>& value) {
    return value ? static_cast<long>(*value) : -1L;
  };
  if (located->steps.lastStep != stepped->steps.lastStep) {
    std::snprintf(line, sizeof line, "last step: located %ld, stepped %ld\n",
                  static_cast<long>(located->steps.lastStep),
                  static_cast<long>(stepped->steps.lastStep));
    difference += line;
  }
  for (std::size_t mark = 0; mark < kSpeedMarkCount; ++mark) {
    if (located->steps.markSteps[mark] != stepped->steps.markSteps[mark]) {
      std::snprintf(line, sizeof line,
                    "mark %zu step: located %ld, stepped %ld (-1: none)\n",
                    mark, step(located->steps.markSteps[mark]),
                    step(stepped->steps.markSteps[mark]));
      difference += line;
    }
  }
  using Figure = float QuarterMileFigures::*;
  const auto compare = [&](Figure figure, std::string_view name) {
    const float a = located->figures.*figure;
    const float b = stepped->figures.*figure;
    if (std::bit_cast<std::uint32_t>(a) != std::bit_cast<std::uint32_t>(b)) {
      std::snprintf(line, sizeof line, "%.*s: located %a, stepped %a\n",
                    static_cast<int>(name.size()), name.data(),
                    static_cast<double>(a), static_cast<double>(b));
      difference += line;
    }
  };
  // The times to the speed marks, each named by its event ("60_mph"),
  // then the rest.
  for (const StandardSpeedMark& mark : kSpeedMarks) {
    compare(mark.time, mark.eventName);
  }
  constexpr std::pair<Figure, std::string_view> kOthers[] = {
      {&QuarterMileFigures::sixtyToEightyTime, "sixtyToEightyTime"},
      {&QuarterMileFigures::quarterMileTime, "quarterMileTime"},
      {&QuarterMileFigures::quarterMileSpeed, "quarterMileSpeed"},
      {&QuarterMileFigures::quarterMileWindForce, "quarterMileWindForce"},
      {&QuarterMileFigures::simulationDistance, "simulationDistance"},
  };
  for (const auto& [figure, name] : kOthers) compare(figure, name);
  return difference;
}

// The case in full, floats in hexadecimal, to rebuild it exactly.
inline std::string Describe(const RunCase& run) {
  const VehicleSpec& v = run.vehicle;
  const FixedValues& f = run.fixed;
  char text[512];
  std::snprintf(
      text, sizeof text,
      "vehicle {%a, %a, %a, %a, %a, %a, %a, %ld, %ld} fixed {%a, %a, %a, "
      "%ld}",
      double{v.horsepower}, double{v.dragCoefficient}, double{v.weightPounds},
      double{v.grillArea}, double{v.windshieldArea}, double{v.windshieldAngle},
      double{v.wheelspinTime}, static_cast<long>(v.availableShifts),
      static_cast<long>(v.quarterMileShifts), double{f.airDensityFactor},
      double{f.drivetrainEfficiency}, double{f.shiftTime},
      static_cast<long>(f.stepLimit));
  return text;
}

// Where a run ends relative to the law's peaks, from the stepping run.
enum class RunOutcome {
  kBeforeSpeedPeak,  // passes the quarter mile while the speed still rises
  kPastSpeedPeak,    // passes it after the speed peak
  kShortOfLimit,     // no solution: the step limit comes first
  kNeverReached,     // no solution: the distance peaks short of it
};

// For terms without the law's shape the peak times are infinite or NaN,
// and the run counts as before the speed peak or short of the limit.
inline RunOutcome ClassifyRun(const RunPair& pair, const FixedValues& fixed) {
  const double speedPeakTime = sample_detail::SpeedPeakTime(pair.terms);
  if (pair.stepped) {
    const double passingTime =
        static_cast<double>(pair.stepped->steps.lastStep + 1) * kTimeStep;
    return passingTime > speedPeakTime ? RunOutcome::kPastSpeedPeak
                                       : RunOutcome::kBeforeSpeedPeak;
  }
  const double lastSearchedTime =
      static_cast<double>(fixed.stepLimit + 1) * kTimeStep;
  return sample_detail::DistancePeakTime(pair.terms) < lastSearchedTime
             ? RunOutcome::kNeverReached
             : RunOutcome::kShortOfLimit;
}

}  // namespace quorvel::testing

#endif  // QUORVEL_MODEL_TESTING_LOCATED_RUN_SAMPLE_H_
