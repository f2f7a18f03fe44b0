#include "commands/sweep_count.h"

#include <map>
#include <optional>
#include <vector>

namespace quorvel::commands {
namespace {

// One of the two shift options: its place among the grid's axes (none when
// it is not given, its default then holding throughout) and its values.
struct ShiftAxis {
  std::optional<std::size_t> position;
  std::vector<ParameterValue> values;
};

ShiftAxis FindShiftAxis(const SweepGrid& grid, ParameterId id) {
  for (std::size_t i = 0; i < grid.axes().size(); ++i) {
    const values::SweepAxis& axis = grid.axes()[i];
    if (axis.id() != id) continue;
    ShiftAxis shift{i, {}};
    for (std::int64_t j = 0; j < axis.count(); ++j) {
      shift.values.push_back(axis.At(j));
    }
    return shift;
  }
  return {std::nullopt, {ParameterOf(id).defaultValue}};
}

bool Fits(const ParameterValue& available, const ParameterValue& quarterMile) {
  VehicleSpec vehicle = DefaultVehicle();
  SetParameter(vehicle, ParameterId::kAvailableShifts, available);
  SetParameter(vehicle, ParameterId::kQuarterMileShifts, quarterMile);
  return ShiftPairFits(vehicle, RangeSet::kPhysical);
}

// How often each value occurs: a list may repeat values, and comparing
// with each distinct value keeps long lists cheap.
std::map<ParameterValue, std::int64_t> Tally(
    const std::vector<ParameterValue>& values) {
  std::map<ParameterValue, std::int64_t> tally;
  for (const ParameterValue& value : values) ++tally[value];
  return tally;
}

// For each value of `fixed`, how many values of `other` fit it.
std::vector<std::int64_t> PartnersOf(const std::vector<ParameterValue>& fixed,
                                     const std::vector<ParameterValue>& other,
                                     bool fixedIsAvailable) {
  const auto tally = Tally(other);
  std::vector<std::int64_t> partners;
  for (const ParameterValue& value : fixed) {
    std::int64_t count = 0;
    for (const auto& [otherValue, times] : tally) {
      const bool fits =
          fixedIsAvailable ? Fits(value, otherValue) : Fits(otherValue, value);
      if (fits) count += times;
    }
    partners.push_back(count);
  }
  return partners;
}

// Counts the fitting combinations among the first `end` as digits of a
// number in the grid's mixed radix: for each axis, the combinations that
// agree with `end` on the slower axes and hold a smaller value on this one,
// the faster axes free. Only the shift axes' values matter to fitting.
class FitCounter {
 public:
  explicit FitCounter(const SweepGrid& grid)
      : grid_(grid),
        available_(FindShiftAxis(grid, ParameterId::kAvailableShifts)),
        quarterMile_(FindShiftAxis(grid, ParameterId::kQuarterMileShifts)),
        availablePartners_(
            PartnersOf(available_.values, quarterMile_.values, true)),
        quarterMilePartners_(
            PartnersOf(quarterMile_.values, available_.values, false)) {
    for (const std::int64_t partners : availablePartners_) {
      fittingPairs_ += partners;
    }
  }

  std::int64_t Before(std::int64_t end) const {
    const std::vector<values::SweepAxis>& axes = grid_.axes();
    if (end == grid_.rows()) {
      return grid_.rows() /
             static_cast<std::int64_t>(available_.values.size() *
                                       quarterMile_.values.size()) *
             fittingPairs_;
    }
    std::vector<std::int64_t> digits(axes.size());
    // freeAfter[i]: the combinations of the axes after i, shift axes aside.
    std::vector<std::int64_t> freeAfter(axes.size());
    std::int64_t rest = end;
    std::int64_t free = 1;
    for (std::size_t i = axes.size(); i-- > 0;) {
      digits[i] = rest % axes[i].count();
      rest /= axes[i].count();
      freeAfter[i] = free;
      if (!IsShiftAxis(i)) free *= axes[i].count();
    }
    // An axis not given is fixed at its default, value 0.
    std::optional<std::int64_t> available;
    std::optional<std::int64_t> quarterMile;
    if (!available_.position) available = 0;
    if (!quarterMile_.position) quarterMile = 0;
    std::int64_t count = 0;
    for (std::size_t i = 0; i < axes.size(); ++i) {
      if (i == available_.position) {
        for (std::int64_t value = 0; value < digits[i]; ++value) {
          count += freeAfter[i] * FittingPairs(value, quarterMile);
        }
        available = digits[i];
      } else if (i == quarterMile_.position) {
        for (std::int64_t value = 0; value < digits[i]; ++value) {
          count += freeAfter[i] * FittingPairs(available, value);
        }
        quarterMile = digits[i];
      } else {
        count +=
            digits[i] * freeAfter[i] * FittingPairs(available, quarterMile);
      }
    }
    return count;
  }

 private:
  bool IsShiftAxis(std::size_t i) const {
    return i == available_.position || i == quarterMile_.position;
  }

  // The fitting pairs of shift values, each either fixed (an index into its
  // values) or free to take any of its values.
  std::int64_t FittingPairs(std::optional<std::int64_t> available,
                            std::optional<std::int64_t> quarterMile) const {
    if (available && quarterMile) {
      return Fits(available_.values[static_cast<std::size_t>(*available)],
                  quarterMile_.values[static_cast<std::size_t>(*quarterMile)])
                 ? 1
                 : 0;
    }
    if (available) {
      return availablePartners_[static_cast<std::size_t>(*available)];
    }
    if (quarterMile) {
      return quarterMilePartners_[static_cast<std::size_t>(*quarterMile)];
    }
    return fittingPairs_;
  }

  const SweepGrid& grid_;
  ShiftAxis available_;
  ShiftAxis quarterMile_;
  std::vector<std::int64_t> availablePartners_;
  std::vector<std::int64_t> quarterMilePartners_;
  std::int64_t fittingPairs_ = 0;
};

}  // namespace

std::int64_t CountFitting(const SweepGrid& grid, CombinationRange range) {
  const FitCounter counter(grid);
  return counter.Before(range.end) - counter.Before(range.begin);
}

std::string SweepCountText(formats::OutputFormat format,
                           std::int64_t combinations, std::int64_t fitting) {
  const std::string all = std::to_string(combinations);
  const std::string fit = std::to_string(fitting);
  if (format == formats::OutputFormat::kJson) {
    return "{\"combinations\":" + all + ",\"fitting\":" + fit + "}\n";
  }
  return "combinations,fitting\n" + all + "," + fit + "\n";
}

}  // namespace quorvel::commands
