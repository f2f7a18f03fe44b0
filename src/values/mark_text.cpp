#include "values/mark_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <unordered_map>

#include "model/motion_law.h"
#include "values/parameter_text.h"

namespace quorvel::values {
namespace {

// A speed's unit: its name in a mark and a column, one of it in ft/s as an
// exact ratio, and how many of it make 1 mph.
struct SpeedUnit {
  std::string_view name;
  std::uint64_t feetPerSecondNumerator;
  std::uint64_t feetPerSecondDenominator;
  double perMph;
};
// 1 mph is 5280 / 3600 = 22 / 15 ft/s; 1 km/h is 1000 / (0.3048 * 3600) =
// 3125 / 3429 ft/s, and 1 mph is 1.609344 km/h.
constexpr SpeedUnit kSpeedUnits[] = {
    {"mph", 22, 15, 1.0},
    {"kmh", 3125, 3429, 1.609344},
};

// A distance's unit: its name, and its feet per unit as an exact ratio.
struct DistanceUnit {
  std::string_view name;
  double feetNumerator;
  double feetDenominator;
};
// 1 m is 1 / 0.3048 = 10000 / 3048 ft.
constexpr DistanceUnit kDistanceUnits[] = {
    {"ft", 1.0, 1.0},
    {"m", 10000.0, 3048.0},
};

// The eighth mile, the one distance named in words.
constexpr std::string_view kEighth = "eighth";
constexpr std::uint32_t kEighthFeet = 660;

std::string Refusal(std::string_view mark, std::string_view why) {
  return Quoted(mark) + " " + std::string(why) + "; marks are " +
         std::string(kMarkForms);
}

// The leading whole number of `text`, consumed from it; empty when `text`
// does not start with a digit or the number exceeds kLargestMarkNumber
// (`tooLarge` set then).
std::optional<std::uint32_t> TakeNumber(std::string_view& text,
                                        bool& tooLarge) {
  std::uint32_t value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range ||
      (error == std::errc{} && value > kLargestMarkNumber)) {
    tooLarge = true;
    return std::nullopt;
  }
  if (error != std::errc{}) return std::nullopt;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return value;
}

SpeedThreshold ThresholdOf(std::uint32_t speed, const SpeedUnit& unit) {
  return {NearestFloatOfRatio(speed * unit.feetPerSecondNumerator,
                              unit.feetPerSecondDenominator),
          SpeedShiftShare(speed / unit.perMph)};
}

std::string Number(std::uint32_t value) { return std::to_string(value); }

Mark DistanceMark(std::uint32_t number, const DistanceUnit& unit, double feet) {
  Mark mark;
  mark.kind = Mark::Kind::kDistance;
  mark.feet = feet;
  mark.distanceShare = DistanceShiftShare(feet);
  const std::string stem = Number(number) + "_" + std::string(unit.name);
  mark.upperEvent = stem;
  mark.timeColumn = "time_to_" + stem + "_s";
  mark.speedColumn = "speed_at_" + stem + "_mph";
  return mark;
}

[[nodiscard]] std::expected<Mark, std::string> ReadUnlabelledMark(
    std::string_view text) {
  if (text.empty()) return std::unexpected(Refusal(text, "is empty"));
  if (text == kEighth) {
    return DistanceMark(kEighthFeet, kDistanceUnits[0], kEighthFeet);
  }
  std::string_view rest = text;
  bool tooLarge = false;
  const std::optional<std::uint32_t> first = TakeNumber(rest, tooLarge);
  const auto largeOrUnknown = [&] {
    return std::unexpected(Refusal(
        text, tooLarge ? "has a number above " + Number(kLargestMarkNumber)
                       : std::string("is not a mark")));
  };
  if (!first) return largeOrUnknown();
  if (rest.starts_with('-')) {
    rest.remove_prefix(1);
    const std::optional<std::uint32_t> second = TakeNumber(rest, tooLarge);
    if (!second) return largeOrUnknown();
    if (rest.empty()) {
      return std::unexpected(
          Refusal(text, "needs the speeds' unit, kmh or mph (0-100kmh)"));
    }
    for (const SpeedUnit& unit : kSpeedUnits) {
      if (rest != unit.name) continue;
      if (*second == 0 || *first >= *second) {
        return std::unexpected(Refusal(
            text, "must go from a lower speed to a higher one (80-120kmh)"));
      }
      Mark mark;
      const std::string speeds = Number(*second) + "_" + std::string(unit.name);
      mark.upper = ThresholdOf(*second, unit);
      mark.upperEvent = speeds;
      if (*first == 0) {
        mark.kind = Mark::Kind::kSpeed;
        mark.timeColumn = "time_to_" + speeds + "_s";
      } else {
        mark.kind = Mark::Kind::kInterval;
        mark.lower = ThresholdOf(*first, unit);
        mark.lowerEvent = Number(*first) + "_" + std::string(unit.name);
        mark.timeColumn = "time_" + Number(*first) + "_to_" + speeds + "_s";
      }
      return mark;
    }
    return largeOrUnknown();
  }
  for (const DistanceUnit& unit : kDistanceUnits) {
    if (rest != unit.name) continue;
    // Exact: the product is a whole number well within a double, and the
    // division is rounded once.
    const double feet = *first * unit.feetNumerator / unit.feetDenominator;
    if (*first == 0 || feet > kQuarterMile) {
      return std::unexpected(
          Refusal(text,
                  "is not a distance from the start to the quarter mile "
                  "(1320 ft, 402.336 m)"));
    }
    return DistanceMark(*first, unit, feet);
  }
  return largeOrUnknown();
}

}  // namespace

std::expected<Mark, std::string> ReadMark(std::string_view text) {
  auto mark = ReadUnlabelledMark(text);
  if (mark) mark->label = text;
  return mark;
}

float NearestFloatOfRatio(std::uint64_t numerator, std::uint64_t denominator) {
  // Scale the ratio by 2^shift into [2^23, 2^24): its whole part is then
  // the float's 24-bit significand before rounding.
  using Wide = unsigned __int128;
  int shift = 23 - (std::bit_width(numerator) - std::bit_width(denominator));
  Wide scaledNumerator = numerator;
  Wide scaledDenominator = denominator;
  const auto scale = [&] {
    scaledNumerator = numerator;
    scaledDenominator = denominator;
    if (shift >= 0) {
      scaledNumerator <<= shift;
    } else {
      scaledDenominator <<= -shift;
    }
  };
  scale();
  constexpr Wide kLowest = Wide{1} << 23;
  while (scaledNumerator / scaledDenominator < kLowest) {
    ++shift;
    scale();
  }
  while (scaledNumerator / scaledDenominator >= 2 * kLowest) {
    --shift;
    scale();
  }
  Wide significand = scaledNumerator / scaledDenominator;
  const Wide twiceRemainder = 2 * (scaledNumerator % scaledDenominator);
  if (twiceRemainder > scaledDenominator ||
      (twiceRemainder == scaledDenominator && (significand & 1) != 0)) {
    ++significand;  // 2^24 stays exact: the float is then the next binade's
  }
  return std::ldexp(static_cast<float>(significand), -shift);
}

std::expected<std::vector<Mark>, std::string> ReadMarks(std::string_view list) {
  std::vector<Mark> marks;
  // Each mark's text by its time column: a hash map, so that a list of many
  // marks is read in time linear in its length.
  std::unordered_map<std::string, std::string_view> texts;
  const auto count =
      static_cast<std::size_t>(std::ranges::count(list, ',')) + 1;
  texts.reserve(count);
  marks.reserve(count);
  while (true) {
    const std::size_t comma = list.find(',');
    const std::string_view text = list.substr(0, comma);
    auto mark = ReadMark(text);
    if (!mark) return std::unexpected("--marks " + mark.error());
    const auto [earlier, added] = texts.emplace(mark->timeColumn, text);
    if (!added) {
      return std::unexpected("--marks " + Quoted(earlier->second) + " and " +
                             Quoted(text) + " are the same mark");
    }
    marks.push_back(std::move(*mark));
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return marks;
}

}  // namespace quorvel::values
