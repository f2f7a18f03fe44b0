/*
 * Answers what matching needs of the figures: which parameters can be solved for, which way they
 * move the car, the step a figure is read at, and a float's printed value as an exact count of
 * thousandths. PrintedThousandths splits the float into an integer significand and a power of two,
 * and ScaledThousandths multiplies by 1000 and rounds ties to even using only integer shifts.
 * ExactThousandths extends this to every finite float.
 */
#include "model/match_figure.h"

#include <cmath>
#include <cstddef>

#include "model/command_line_parameters.h"

namespace quorvel {
namespace {

constexpr std::int64_t kThousand = 1000;
// A float's significand has 24 bits.
constexpr int kSignificandBits = 24;
// 2^52: beyond it the thousandths no longer fit the 64-bit arithmetic below.
constexpr float kLargestPrinted = 4503599627370496.0f;

// Empty when the run never passed the mark. It dereferences figures, so callers check for them
// first, as FigureStep does.
std::optional<std::int32_t> MarkStep(const Estimate& estimate, SpeedMark mark) {
  return estimate.figures->run.steps.markSteps[static_cast<std::size_t>(mark)];
}

// The magnitude `significand` * 2^exponent * 1000, rounded to an integer,
// ties to even.
std::int64_t ScaledThousandths(std::int64_t significand, int exponent) {
  const std::int64_t scaled = significand * kThousand;  // < 2^34
  // A non-negative exponent makes a whole number, so nothing is rounded. PrintedThousandths keeps
  // the exponent at most 28, so the shift stays below 2^62.
  if (exponent >= 0) return scaled << exponent;
  const int shift = -exponent;
  // Below half a unit: rounds to 0 (scaled < 2^34 <= 2^(shift - 1)).
  if (shift > 35) return 0;
  // For 2.0625f the significand is 8650752 and the exponent is -22. Dividing by 2^22 gives whole
  // 2062, and rest is exactly half. Since 2062 is even, the result stays 2062.
  const std::int64_t whole = scaled >> shift;
  const std::int64_t rest = scaled - (whole << shift);
  const std::int64_t half = std::int64_t{1} << (shift - 1);
  if (rest > half || (rest == half && (whole & 1) != 0)) return whole + 1;
  return whole;
}

}  // namespace

bool IsSolvable(ParameterId parameter) {
  switch (parameter) {
    case ParameterId::kHorsepower:
    case ParameterId::kDragCoefficient:
    case ParameterId::kWeight:
    case ParameterId::kWheelspinTime:
    case ParameterId::kShiftTime:
    case ParameterId::kDrivetrainEfficiency:
      return true;
    default:
      return false;
  }
}

std::string SolvableColumns() {
  std::string names;
  for (const Parameter& parameter : kCommandLineParameters) {
    if (!IsSolvable(parameter.id)) continue;
    if (!names.empty()) names.append(", ");
    names.append(parameter.column);
  }
  return names;
}

bool DependsOn(FigureId figure, ParameterId parameter) {
  return IsSolvable(parameter) && FigureOf(figure).movedBy.Has(parameter);
}

// False for every other parameter, including the solvable drag, weight, wheelspin and shift time.
bool FasterAsItGrows(ParameterId parameter) {
  return parameter == ParameterId::kHorsepower ||
         parameter == ParameterId::kDrivetrainEfficiency;
}

std::optional<std::int32_t> FigureStep(const Estimate& estimate,
                                       FigureId figure) {
  if (!estimate.figures) return std::nullopt;
  const Figure& entry = FigureOf(figure);
  if (entry.mark) return MarkStep(estimate, *entry.mark);
  if (entry.event == TraceEvent::kQuarterMile) {
    return estimate.figures->run.steps.lastStep;
  }
  // The top speed's figures are formed without steps.
  return 0;
}

std::optional<std::int64_t> PrintedThousandths(float value) {
  if (!std::isfinite(value) || std::fabs(value) >= kLargestPrinted) {
    return std::nullopt;
  }
  int exponent = 0;
  // frexp gives a fraction in [0.5, 1), and scaling it by 2^24 gives an exact integer significand.
  // Zero gives significand 0, which prints as 0.
  const float fraction = std::frexp(std::fabs(value), &exponent);
  // value = significand * 2^(exponent - 24), the significand exact.
  const auto significand =
      static_cast<std::int64_t>(std::ldexp(fraction, kSignificandBits));
  const std::int64_t magnitude =
      ScaledThousandths(significand, exponent - kSignificandBits);
  // The magnitude is rounded before the sign is put back, so -0.0004f prints 0, just as 0.0004f
  // does.
  return std::signbit(value) ? -magnitude : magnitude;
}

std::optional<double> ExactThousandths(float value) {
  if (!std::isfinite(value)) return std::nullopt;
  if (const std::optional<std::int64_t> printed = PrintedThousandths(value)) {
    return static_cast<double>(*printed);
  }
  // 2^52 and more: a whole number, times 1000 without rounding.
  return static_cast<double>(value) * kThousand;
}

}  // namespace quorvel
