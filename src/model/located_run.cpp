// Finds the steps of the quarter-mile run without walking them.
//
// What makes it possible: a step's values depend on its number alone
// (GridTime), and on either side of its peak each value moves by far more
// per step than its rounding error. The distance law A t^1.5 - B t^3 rises
// until its peak and falls after it; the speed law a sqrt(t) - b t^2 likewise,
// with its own, earlier peak. So, for each crossing:
// - on the rising side the test "past the threshold" is false up to some
//   step and true after it: a guess from the continuous law, then a bracket
//   and a bisection on the grid find that step exactly;
// - within a few steps of a peak the computed values may wobble by their
//   rounding, so those steps are walked one at a time;
// - on the falling side a threshold not passed at the peak is never passed.
// Terms that are not all finite and positive (no accepted vehicle has such)
// leave the law's shape unknown; those runs are walked step by step.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "model/quarter_mile.h"

namespace quorvel {
namespace {

constexpr double kSpeedFactor = 0.88;
constexpr double kStepSeconds = kTimeStep;  // the float step, exactly

// Steps on each side of a peak that are walked one at a time. At d steps
// from the peak the distance moves by about 4.5 B t d step^2 per step and
// the speed by about 3 b d step^2, against rounding errors of a few units
// in the last place of values near A t^1.5 and b t^2: for any peak within
// the grid's reach (kMaxGridStep, 2000 s) one step away is already clear of
// the rounding. Two more steps cover the estimate of the peak itself.
constexpr std::int32_t kPeakMargin = 3;

// The grid step at or below time t, clamped to [0, kMaxGridStep].
std::int32_t StepAtOrBelow(double t) {
  if (!(t > 0.0)) return 0;
  const double step = std::floor(t / kStepSeconds);
  return static_cast<std::int32_t>(std::min(step, double{kMaxGridStep}));
}

// The first step in [low, high] at which `passed` is true, when `passed` is
// false up to some step and true from it on; empty when it is false
// throughout. Starts at `guess` and widens the bracket in doubling strides,
// so a guess k steps off costs about 2 log2(k) + 2 evaluations.
template <typename Passed>
std::optional<std::int32_t> FirstPassingStep(std::int32_t low,
                                             std::int32_t high,
                                             std::int32_t guess,
                                             const Passed& passed) {
  if (low > high) return std::nullopt;
  guess = std::clamp(guess, low, high);
  // Narrowed to passed(above) and !passed(below), below = low - 1 standing
  // for "before the range".
  std::int32_t below = guess;
  std::int32_t above = guess;
  if (passed(guess)) {
    for (std::int32_t stride = 1;; stride *= 2) {
      if (above == low) {
        below = low - 1;
        break;
      }
      const std::int32_t probe = std::max(low, above - stride);
      if (!passed(probe)) {
        below = probe;
        break;
      }
      above = probe;
    }
  } else {
    for (std::int32_t stride = 1;; stride *= 2) {
      if (below == high) return std::nullopt;
      const std::int32_t probe = std::min(high, below + stride);
      if (passed(probe)) {
        above = probe;
        break;
      }
      below = probe;
    }
  }
  while (above - below > 1) {
    const std::int32_t middle = below + (above - below) / 2;
    if (passed(middle)) {
      above = middle;
    } else {
      below = middle;
    }
  }
  return above;
}

// The first step in [low, high] at which `passed` is true, for a value that
// rises until step `peak` (estimated) and falls after it.
template <typename Passed>
std::optional<std::int32_t> FirstStepPastThreshold(std::int32_t low,
                                                   std::int32_t high,
                                                   std::int32_t peak,
                                                   std::int32_t guess,
                                                   const Passed& passed) {
  const std::int32_t risingEnd =
      std::min(high, std::max(low - 1, peak - kPeakMargin));
  if (const auto step = FirstPassingStep(low, risingEnd, guess, passed)) {
    return step;
  }
  const std::int32_t walkEnd = std::min(high, peak + kPeakMargin);
  for (std::int32_t step = std::max(low, risingEnd + 1); step <= walkEnd;
       ++step) {
    if (passed(step)) return step;
  }
  return std::nullopt;
}

// The continuous laws in u = sqrt(t): distance A u^3 - B u^6, corrected
// speed a u - b u^4, with the coefficients the grid evaluations use.
struct ContinuousLaw {
  double A;
  double B;
  double a;
  double b;
};

ContinuousLaw FormContinuousLaw(const LawTerms& terms,
                                const SearchDistanceLaw& distance) {
  return {.A = distance.A,
          .B = distance.B,
          .a = static_cast<double>(terms.Cv) * kSqrt2 / terms.R,
          .b = static_cast<double>(terms.P) * terms.k / terms.M2};
}

// The root below the peak of A u^3 - B u^6 = target: a quadratic in
// x = u^3, whose smaller root is x = 2 target / (A + sqrt(A^2 - 4 B
// target)) in the form that does not cancel when drag hardly counts.
// Returns the time u^2, or `fallback` when the peak value A^2 / (4 B) does
// not reach the target. Only a guess: the grid decides.
double DistanceTime(const ContinuousLaw& law, double target, double fallback) {
  const double discriminant = law.A * law.A - 4.0 * law.B * target;
  if (!(discriminant > 0.0)) return fallback;
  const double u = std::cbrt(2.0 * target / (law.A + std::sqrt(discriminant)));
  return u * u;
}

// Newton's method from the drag-free root: at most this many steps, fewer
// once a step moves the time by less than kSettledTime, a thousandth of a
// grid step. The root is only a guess that the grid then decides, and
// Newton's steps shrink quadratically, so a step that small leaves the
// guess as good as it gets; early marks, where drag hardly counts, settle
// in one or two steps.
constexpr int kNewtonSteps = 6;
constexpr double kSettledTime = 1e-6;  // s

// Whether a Newton step from u to `next` moved the time u^2 by less than
// kSettledTime.
bool Settled(double u, double next) {
  return std::fabs(next - u) * (next + u) < kSettledTime;
}

// Solves c1 u - c4 u^4 = target for the root below the peak by Newton's
// method from the drag-free root; returns the time u^2, or `fallback` when
// the peak value does not reach the target. Only a guess: the grid
// decides.
double SpeedTime(const ContinuousLaw& law, double target, double peakU,
                 double fallback) {
  const auto value = [&](double u) {
    const double u2 = u * u;
    return law.a * u - law.b * u2 * u2;
  };
  if (!(value(peakU) > target)) return fallback;
  double u = target / law.a;
  for (int i = 0; i < kNewtonSteps; ++i) {
    const double slope = law.a - 4.0 * law.b * u * u * u;
    if (!(slope > 0.0)) break;
    const double next = std::clamp(u - (value(u) - target) / slope, 0.0, peakU);
    const bool settled = Settled(u, next);
    u = next;
    if (settled) break;
  }
  return u * u;
}

bool Regular(const LawTerms& terms) {
  for (const float term :
       {terms.m, terms.Pe, terms.k, terms.P, terms.M6, terms.M2, terms.M4,
        terms.R, terms.R3, terms.Cs, terms.Cv, terms.Q}) {
    if (!(term > 0.0f) || std::isinf(term)) return false;
  }
  return true;
}

// The first step in 1..last at which `passed` is true, walked one step at a
// time: for terms whose law has no known shape.
template <typename Passed>
std::optional<std::int32_t> WalkToFirstPassingStep(std::int32_t last,
                                                   const Passed& passed) {
  for (std::int32_t step = 1; step <= last; ++step) {
    if (passed(step)) return step;
  }
  return std::nullopt;
}

// The first grid step after time t: where a law that crosses its threshold
// at t is first past it.
std::int32_t FirstStepAfter(double t) { return StepAtOrBelow(t) + 1; }

}  // namespace

RunLocator::RunLocator(const LawTerms& terms)
    : terms_(terms),
      regular_(Regular(terms)),
      distanceLaw_(FormSearchDistanceLaw(terms)) {
  if (!regular_) return;
  const ContinuousLaw law = FormContinuousLaw(terms, distanceLaw_);
  a_ = law.a;
  b_ = law.b;
  // The distance peaks where u^3 = A / (2 B), the corrected speed where
  // u^3 = a / (4 b).
  distancePeakU_ = std::cbrt(law.A / (2.0 * law.B));
  speedPeakU_ = std::cbrt(law.a / (4.0 * law.b));
}

std::optional<std::int32_t> RunLocator::DistanceStep(
    double feet, std::int32_t lastSearchStep) const {
  const auto past = [&](std::int32_t step) {
    return SearchDistancePasses(terms_, distanceLaw_, GridTime(step), feet);
  };
  if (!regular_) return WalkToFirstPassingStep(lastSearchStep, past);
  const double peakTime = distancePeakU_ * distancePeakU_;
  const double guess =
      DistanceTime({distanceLaw_.A, distanceLaw_.B, a_, b_}, feet, peakTime);
  return FirstStepPastThreshold(1, lastSearchStep, StepAtOrBelow(peakTime),
                                FirstStepAfter(guess), past);
}

std::optional<std::int32_t> RunLocator::SpeedStep(float threshold,
                                                  std::int32_t lastStep) const {
  const auto past = [&](std::int32_t step) {
    return ReplaySpeed(terms_, GridTime(step)) > threshold;
  };
  if (!regular_) return WalkToFirstPassingStep(lastStep, past);
  const double peakTime = speedPeakU_ * speedPeakU_;
  const double guess =
      SpeedTime({distanceLaw_.A, distanceLaw_.B, a_, b_},
                threshold / kSpeedFactor, speedPeakU_, peakTime);
  return FirstStepPastThreshold(1, lastStep, StepAtOrBelow(peakTime),
                                FirstStepAfter(guess), past);
}

std::optional<RunSteps> LocateRun(const LawTerms& terms,
                                  const FixedValues& fixed) {
  return LocateRun(RunLocator(terms), fixed);
}

std::optional<RunSteps> LocateRun(const RunLocator& locator,
                                  const FixedValues& fixed) {
  // Search steps 1..lastSearchStep; none when the limit is below 0.
  if (fixed.stepLimit < 0) return std::nullopt;
  if (!locator.regular() || fixed.stepLimit >= kMaxGridStep) {
    const VehicleSpec noLosses;
    const auto run = StepThroughRun(locator.terms(), noLosses, fixed);
    if (!run) return std::nullopt;
    return run->steps;
  }
  const std::optional<std::int32_t> passing =
      locator.DistanceStep(kQuarterMile, fixed.stepLimit + 1);
  if (!passing) return std::nullopt;

  RunSteps steps;
  steps.lastStep = *passing - 1;
  for (const StandardSpeedMark& mark : kSpeedMarks) {
    steps.markSteps[static_cast<std::size_t>(mark.id)] =
        locator.SpeedStep(mark.threshold, steps.lastStep);
  }
  return steps;
}

}  // namespace quorvel
