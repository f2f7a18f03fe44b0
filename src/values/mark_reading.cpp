#include "values/mark_reading.h"

#include <optional>

#include "values/mark_text.h"
#include "values/parameter_text.h"

namespace quorvel::values {
namespace {

constexpr std::string_view kTimePrefix = "time_";
constexpr std::string_view kTimeToPrefix = "time_to_";
constexpr std::string_view kTimeSuffix = "_s";
constexpr std::string_view kSpeedPrefix = "speed_at_";
constexpr std::string_view kSpeedSuffix = "_mph";
constexpr std::string_view kBetween = "_to_";

bool IsSpeedUnit(std::string_view unit) {
  return unit == "kmh" || unit == "mph";
}

// "100_kmh" as a mark's number and unit: "100kmh"; a speed from `from`
// ("0-100kmh"), a distance as it is ("660ft", only where `from` is empty).
std::optional<std::string> MarkOfStem(std::string_view stem,
                                      std::string_view from) {
  const std::size_t underscore = stem.rfind('_');
  if (underscore == std::string_view::npos) return std::nullopt;
  const std::string_view number = stem.substr(0, underscore);
  const std::string_view unit = stem.substr(underscore + 1);
  const std::string plain = std::string(number) + std::string(unit);
  if (IsSpeedUnit(unit)) {
    return std::string(from.empty() ? "0" : from) + "-" + plain;
  }
  if (!from.empty()) return std::nullopt;
  return plain;
}

// What a text of a mark column's shape names: the mark as --marks writes
// it (empty when the shape holds none), and whether its speed.
struct ColumnMark {
  std::string markText;
  bool speed = false;
};

// Empty for a text of no mark column's shape.
std::optional<ColumnMark> ColumnShape(std::string_view column) {
  const auto strip =
      [&](std::string_view prefix,
          std::string_view suffix) -> std::optional<std::string_view> {
    if (!column.starts_with(prefix) || !column.ends_with(suffix) ||
        column.size() <= prefix.size() + suffix.size()) {
      return std::nullopt;
    }
    return column.substr(prefix.size(),
                         column.size() - prefix.size() - suffix.size());
  };
  std::optional<std::string> text;
  bool speed = false;
  if (const auto stem = strip(kSpeedPrefix, kSpeedSuffix)) {
    text = MarkOfStem(*stem, {});
    speed = true;
  } else if (const auto stem = strip(kTimeToPrefix, kTimeSuffix)) {
    text = MarkOfStem(*stem, {});
  } else if (const auto middle = strip(kTimePrefix, kTimeSuffix)) {
    const std::size_t between = middle->find(kBetween);
    if (between != std::string_view::npos) {
      text = MarkOfStem(middle->substr(between + kBetween.size()),
                        middle->substr(0, between));
    }
  } else {
    return std::nullopt;
  }
  return ColumnMark{text.value_or(std::string()), speed};
}

}  // namespace

std::expected<MarkReading, std::string> ReadMarkReading(std::string_view text) {
  const std::optional<ColumnMark> shape = ColumnShape(text);
  if (!shape) {
    auto mark = ReadMark(text);
    if (!mark) return std::unexpected(mark.error());
    return MarkReading{std::move(*mark), false};
  }
  const std::string notAColumn =
      Quoted(text) + " is not a column of a mark's figures";
  if (shape->markText.empty()) return std::unexpected(notAColumn);
  auto mark = ReadMark(shape->markText);
  if (!mark) return std::unexpected(notAColumn);
  const MarkReading reading{std::move(*mark), shape->speed};
  // The column as the mark prints it: "time_to_0100_kmh_s" is no column.
  if (TargetColumn(reading) != text) return std::unexpected(notAColumn);
  return reading;
}

}  // namespace quorvel::values
