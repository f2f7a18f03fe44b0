/*
 * Reads a gearbox text and applies a gearbox kind to a vehicle. ReadGearbox tries a whole kind
 * name first, then splits the leading digits from a code or a "-speed " name. Unknown texts get a
 * message with a suggestion and the accepted forms. ApplyGearbox sets the shift time from the kind
 * unless it was given. For single-speed it zeroes both shift counts, or refuses one given as
 * nonzero.
 */
#include "values/gearbox_text.h"

#include <algorithm>
#include <vector>

#include "model/gearbox.h"
#include "values/nearest_name.h"
#include "values/number_text.h"

namespace quorvel::values {
namespace {

std::string GearboxName(Naming naming) {
  return naming == Naming::kOption ? "--gearbox" : "gearbox";
}

std::string UnknownGearbox(std::string_view name, Naming naming) {
  std::vector<std::string_view> names;
  for (const GearboxKind& kind : kGearboxes) names.push_back(kind.name);
  const std::string question = DidYouMean(SuggestedNames(name, names));
  return GearboxName(naming) + " " + Quoted(name) + " is not a gearbox" +
         (question.empty() ? "" : "; " + question) +
         " (accepted: " + GearboxNames() + ")";
}

// "'9XT' is not a gearbox; ... (accepted: manual, ..., or gears and kind as
// 8AT, 6MT, 7DCT or 8-speed automatic, and 1 for single-speed)".
std::string UnknownForm(std::string_view text, Naming naming) {
  std::string message = UnknownGearbox(text, naming);
  // Drops the closing parenthesis of UnknownGearbox's accepted list, so the count forms can be
  // added inside it.
  message.pop_back();
  return message +
         ", or gears and kind as 8AT, 6MT, 7DCT or 8-speed automatic, and 1 "
         "for single-speed)";
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && EditDistance(a, b) == 0;
}

// The leading digits of `text` as a gear count, and what follows them.
struct CountSplit {
  std::string_view count;
  std::string_view rest;
};
CountSplit SplitCount(std::string_view text) {
  std::size_t digits = 0;
  // Only ASCII digits count: "8AT" splits into "8" and "AT", while "AT" gives an empty count.
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
    ++digits;
  }
  return {text.substr(0, digits), text.substr(digits)};
}

// The kind `rest` names after a count: its code ("AT") or "-speed " and its
// name ("-speed automatic"); null for neither.
const GearboxKind* KindAfterCount(std::string_view rest) {
  constexpr std::string_view kSpeed = "-speed ";
  for (const GearboxKind& kind : kGearboxes) {
    // A kind with no code cannot follow a count in either form.
    if (kind.code.empty()) continue;
    if (EqualIgnoringCase(rest, kind.code)) return &kind;
    // The name after "-speed " must match exactly, case included, unlike the code.
    if (rest.starts_with(kSpeed) && rest.substr(kSpeed.size()) == kind.name) {
      return &kind;
    }
  }
  return nullptr;
}

bool Given(std::span<const ParameterId> given, ParameterId id) {
  return std::ranges::find(given, id) != given.end();
}

}  // namespace

std::int32_t MostGears() {
  // One more gear than the most shifts: with a highest of 9 shifts, this gives 10 gears.
  return std::get<std::int32_t>(
             ParameterOf(ParameterId::kAvailableShifts).physicalHighest) +
         1;
}

std::expected<GearboxReading, std::string> ReadGearbox(std::string_view text,
                                                       Naming naming) {
  // A known name is read whole, with no gear count.
  if (const GearboxKind* kind = FindGearbox(text))
    return GearboxReading{kind, std::nullopt};
  const auto [count, rest] = SplitCount(text);
  // Digits with nothing after them mean single-speed, so "1" reads as single-speed with 1 gear.
  const GearboxKind* kind =
      rest.empty() ? FindGearbox("single-speed") : KindAfterCount(rest);
  if (count.empty() || kind == nullptr) {
    return std::unexpected(UnknownForm(text, naming));
  }
  const auto gears = ReadInteger(count);
  // A count that ReadInteger cannot read, one out of 1 to MostGears(), or bare digits other than 1
  // (such as "6") all get this message.
  if (!gears || *gears < 1 || *gears > MostGears() ||
      (rest.empty() && *gears != 1)) {
    return std::unexpected(
        GearboxName(naming) + " " + Quoted(text) + ": a gearbox has 1 to " +
        std::to_string(MostGears()) + " gears, and 1 alone is single-speed");
  }
  return GearboxReading{kind, *gears};
}

std::expected<VehicleInput, std::string> ApplyGearbox(
    VehicleInput vehicle, std::string_view name,
    std::span<const ParameterId> given, Naming naming) {
  const GearboxKind* kind = FindGearbox(name);
  if (kind == nullptr) return std::unexpected(UnknownGearbox(name, naming));
  return ApplyGearbox(vehicle, *kind, name, given, naming);
}

std::expected<VehicleInput, std::string> ApplyGearbox(
    VehicleInput vehicle, const GearboxKind& gearbox, std::string_view name,
    std::span<const ParameterId> given, Naming naming) {
  const GearboxKind* kind = &gearbox;
  // A shift time given by the user wins over the kind's, which depends on the vehicle's law.
  if (!Given(given, ParameterId::kShiftTime)) {
    vehicle.fixed.shiftTime = ShiftTimeOf(*kind, vehicle.fixed.law);
  }
  // Only single-speed changes the shift counts.
  if (kind->id != Gearbox::kSingleSpeed) return vehicle;
  for (const ParameterId id :
       {ParameterId::kAvailableShifts, ParameterId::kQuarterMileShifts}) {
    if (!Given(given, id)) {
      // A count left out becomes 0; a count given as 0 is accepted unchanged.
      SetValue(vehicle, id, std::int32_t{0});
    } else if (std::get<std::int32_t>(GetValue(vehicle, id)) != 0) {
      const Parameter& parameter = ParameterOf(id);
      return std::unexpected(
          GearboxName(naming) + " " + std::string(name) +
          " makes no shift, but " + ParameterName(parameter, naming) + " is " +
          ValueText(GetValue(vehicle, id)) + " (leave it out or give 0)");
    }
  }
  return vehicle;
}

}  // namespace quorvel::values
