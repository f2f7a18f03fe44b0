#include "model/match.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <variant>

#include "model/gearbox.h"

namespace quorvel {
namespace {

// Where a figure rounds to a new thousandth, or the run to a new step, the
// last bits of the arithmetic can make neighbouring values disagree for a
// few floats; a hit farther than this from the others is not looked for.
constexpr std::int64_t kJitterWindow = 64;

// An empty figure (a mark not passed, no solution) counts as slower than
// every figure and every target, and its step as later than every step.
constexpr double kEmptySlowness = std::numeric_limits<double>::infinity();
constexpr std::int64_t kEmptyStep = std::numeric_limits<std::int64_t>::max();

struct Sample {
  // Thousandths, a speed's negated: whole numbers, exact in a double, like
  // the target's they are compared with.
  double slowness;
  std::int64_t step;  // FigureStep
};

// The floats of the parameter's physical range, numbered from the one that
// gives the fastest car to the one that gives the slowest, so that the
// figure's slowness and its step grow with the index apart from the jitter
// and the trap speed's teeth. A mirrored axis numbers them the other way
// round and negates slowness and steps: they grow again, and the search for
// a range's high end is the search for the mirrored range's low end.
class Axis {
 public:
  explicit Axis(const MatchRequest& request) : request_(request) {
    const Parameter& parameter = ParameterOf(request.solve);
    const std::uint32_t lowest =
        std::bit_cast<std::uint32_t>(std::get<float>(parameter.physicalLowest));
    const std::uint32_t highest = std::bit_cast<std::uint32_t>(
        std::get<float>(parameter.physicalHighest));
    // Floats from +0 up are ordered as their bit patterns.
    count_ = std::int64_t{highest} - lowest + 1;
    ascending_ = !FasterAsItGrows(request.solve);
    fastestBits_ = ascending_ ? lowest : highest;
  }

  std::int64_t Count() const { return count_; }
  double Target() const {
    const double slowness = IsTimeTarget(request_.figure)
                                ? request_.targetThousandths
                                : -request_.targetThousandths;
    return mirrored_ ? -slowness : slowness;
  }
  Axis Mirrored() const {
    Axis mirror = *this;
    mirror.mirrored_ = !mirrored_;
    return mirror;
  }
  // The same float's index on the mirrored axis, and back.
  std::int64_t MirrorIndex(std::int64_t index) const {
    return count_ - 1 - index;
  }

  float ValueAt(std::int64_t index) const {
    const std::int64_t fromFastest = mirrored_ ? MirrorIndex(index) : index;
    const std::int64_t bits =
        ascending_ ? fastestBits_ + fromFastest : fastestBits_ - fromFastest;
    return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
  }

  Estimate EstimateOf(float value) const {
    return EstimateForTarget(VehicleAt(request_, value), request_.figure);
  }

  Sample At(std::int64_t index) const {
    const VehicleInput vehicle = VehicleAt(request_, ValueAt(index));
    const Estimate estimate = EstimateForTarget(vehicle, request_.figure);
    const std::optional<float> value = TargetValue(estimate, request_.figure);
    const std::optional<std::int64_t> printed =
        value ? PrintedThousandths(*value) : std::nullopt;
    Sample sample{kEmptySlowness, kEmptyStep};
    if (printed) {
      const auto thousandths = static_cast<double>(*printed);
      sample.slowness =
          IsTimeTarget(request_.figure) ? thousandths : -thousandths;
      sample.step = *TargetStep(estimate, vehicle, request_.figure);
    }
    if (mirrored_) {
      sample.slowness = -sample.slowness;
      sample.step = -sample.step;
    }
    return sample;
  }

  bool Hits(std::int64_t index) const { return At(index).slowness == Target(); }

 private:
  MatchRequest request_;
  std::int64_t count_ = 0;
  bool ascending_ = true;  // the bit patterns grow with the index
  std::uint32_t fastestBits_ = 0;
  bool mirrored_ = false;
};

// The smallest index in [first, last] at which `holds` is true, `last` when
// there is none before it; `holds` is assumed false then true along the
// indices.
template <typename Predicate>
std::int64_t FirstWhere(std::int64_t first, std::int64_t last,
                        Predicate holds) {
  while (first < last) {
    const std::int64_t middle = first + (last - first) / 2;
    if (holds(middle)) {
      last = middle;
    } else {
      first = middle + 1;
    }
  }
  return last;
}

bool HitsWithin(const Axis& axis, std::int64_t index) {
  return index >= 0 && index < axis.Count() && axis.Hits(index);
}

// The hit nearest `index` at most kJitterWindow away, the lower one first.
std::optional<std::int64_t> HitAround(const Axis& axis, std::int64_t index) {
  for (std::int64_t distance = 0; distance <= kJitterWindow; ++distance) {
    if (HitsWithin(axis, index - distance)) return index - distance;
    if (HitsWithin(axis, index + distance)) return index + distance;
  }
  return std::nullopt;
}

// The nearest hit among the kJitterWindow indices below `index`.
std::optional<std::int64_t> HitJustBelow(const Axis& axis, std::int64_t index) {
  for (std::int64_t distance = 1; distance <= kJitterWindow; ++distance) {
    if (HitsWithin(axis, index - distance)) return index - distance;
  }
  return std::nullopt;
}

// The lowest index that hits the target, starting from the hit `hit`. Within
// one step of the run (a tooth) the slowness grows with the index: bisect to
// the tooth's first hit, look for jittered hits just below it, then see
// whether the tooth before reaches the target again at its end.
std::int64_t LowestHit(const Axis& axis, std::int64_t hit) {
  const double target = axis.Target();
  while (true) {
    const std::int64_t step = axis.At(hit).step;
    const std::int64_t toothStart = FirstWhere(
        0, hit, [&](std::int64_t i) { return axis.At(i).step >= step; });
    std::int64_t lowest = FirstWhere(toothStart, hit, [&](std::int64_t i) {
      return axis.At(i).slowness >= target;
    });
    if (!axis.Hits(lowest)) lowest = hit;
    if (const auto below = HitJustBelow(axis, lowest)) {
      hit = *below;
      continue;
    }
    if (toothStart == 0) return lowest;
    // The tooth before ends at its slowest figure.
    const std::int64_t previousEnd = toothStart - 1;
    const Sample end = axis.At(previousEnd);
    if (end.slowness < target) return lowest;
    const std::int64_t previousStart =
        FirstWhere(0, previousEnd,
                   [&](std::int64_t i) { return axis.At(i).step >= end.step; });
    const std::int64_t crossing = FirstWhere(
        previousStart, previousEnd,
        [&](std::int64_t i) { return axis.At(i).slowness >= target; });
    if (!axis.Hits(crossing)) return lowest;
    hit = crossing;
  }
}

// The answer whose ends are the floats at indices `first` and `second`, its
// value at `valueIndex`.
MatchAnswer Answer(const Axis& axis, MatchStatus status, std::int64_t first,
                   std::int64_t second, std::int64_t valueIndex) {
  MatchAnswer answer;
  answer.status = status;
  answer.low = std::min(axis.ValueAt(first), axis.ValueAt(second));
  answer.high = std::max(axis.ValueAt(first), axis.ValueAt(second));
  answer.value = axis.ValueAt(valueIndex);
  return answer;
}

MatchAnswer ExactAnswer(const Axis& axis, std::int64_t hit) {
  const Axis mirror = axis.Mirrored();
  const std::int64_t highest =
      mirror.MirrorIndex(LowestHit(mirror, mirror.MirrorIndex(hit)));
  MatchAnswer answer =
      Answer(axis, MatchStatus::kExact, LowestHit(axis, hit), highest, hit);
  // Both ends are floats: their sum and its half are exact in double.
  answer.value =
      static_cast<float>((static_cast<double>(answer.low) + answer.high) / 2.0);
  return answer;
}

// The target lies strictly between the figures at `crossing` - 1 and
// `crossing`.
MatchAnswer BetweenAnswer(const Axis& axis, std::int64_t crossing) {
  // The target lies between two figures, whole numbers far below 2^53:
  // the differences are exact.
  const double target = axis.Target();
  const double faster = target - axis.At(crossing - 1).slowness;
  const double slower = axis.At(crossing).slowness - target;
  const bool fasterIsLower =
      axis.ValueAt(crossing - 1) < axis.ValueAt(crossing);
  const bool pickFaster =
      faster < slower || (faster == slower && fasterIsLower);
  return Answer(axis, MatchStatus::kBetween, crossing - 1, crossing,
                pickFaster ? crossing - 1 : crossing);
}

}  // namespace

VehicleInput VehicleAt(const MatchRequest& request, float value) {
  VehicleInput vehicle = request.vehicle;
  SetValue(vehicle, request.solve, value);
  return request.countShifts ? WithShiftsCounted(vehicle) : vehicle;
}

std::string IndependenceOf(const MatchRequest& request) {
  const std::string figure(TargetColumn(request.figure));
  const std::string parameter(ParameterOf(request.solve).column);
  if (!TargetDependsOn(request.figure, request.solve)) {
    return figure + " does not depend on " + parameter +
           ", so it cannot be solved from it";
  }
  if (request.solve != ParameterId::kShiftTime) return {};
  const VehicleSpec vehicle =
      VehicleAt(request,
                std::get<float>(ParameterOf(request.solve).defaultValue))
          .spec;
  const FigureId* table = std::get_if<FigureId>(&request.figure);
  if (table != nullptr && *table == FigureId::kTopSpeedTime) {
    if (vehicle.availableShifts > 0) return {};
    return "with no available shift, " + figure + " does not depend on " +
           parameter;
  }
  if (vehicle.quarterMileShifts > 0) return {};
  return "with no quarter-mile shift, " + figure + " does not depend on " +
         parameter;
}

std::string_view MatchStatusName(MatchStatus status) {
  switch (status) {
    case MatchStatus::kExact:
      return "exact";
    case MatchStatus::kBetween:
      return "between";
    case MatchStatus::kOutOfReach:
      return "out of reach";
  }
  return {};
}

std::expected<MatchAnswer, std::string> MatchFigure(
    const MatchRequest& request) {
  if (!IsSolvable(request.solve)) {
    return std::unexpected("the parameter cannot be solved for (accepted: " +
                           SolvableColumns() + ")");
  }
  if (!IsMatchable(request.figure)) {
    return std::unexpected(std::string(TargetColumn(request.figure)) +
                           " is not a figure to match");
  }
  if (std::string independence = IndependenceOf(request);
      !independence.empty()) {
    return std::unexpected(independence);
  }
  VehicleInput vehicle = request.vehicle;
  SetValue(vehicle, request.solve, ParameterOf(request.solve).defaultValue);
  if (Validate(vehicle.spec, RangeSet::kPhysical)) {
    return std::unexpected("the vehicle is not accepted");
  }

  const Axis axis(request);
  const double target = axis.Target();
  const std::int64_t count = axis.Count();
  // The first index whose figure is the target or slower; `count` stands
  // for a value beyond the slowest.
  const std::int64_t crossing = FirstWhere(0, count, [&](std::int64_t i) {
    return i == count || axis.At(i).slowness >= target;
  });
  MatchAnswer answer;
  if (const auto hit = HitAround(axis, crossing)) {
    answer = ExactAnswer(axis, *hit);
  } else if (crossing == 0) {
    answer = Answer(axis, MatchStatus::kOutOfReach, 0, 0, 0);
  } else if (crossing == count ||
             axis.At(crossing).slowness == kEmptySlowness) {
    const std::int64_t reachable = crossing - 1;
    answer =
        Answer(axis, MatchStatus::kOutOfReach, reachable, reachable, reachable);
  } else {
    answer = BetweenAnswer(axis, crossing);
  }
  answer.estimate = axis.EstimateOf(answer.value);
  return answer;
}

}  // namespace quorvel
