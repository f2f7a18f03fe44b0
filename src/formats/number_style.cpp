#include "formats/number_style.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "io/decimal_text.h"
#include "values/unit_value.h"

namespace quorvel::formats {

void AppendFigure(std::string& out, float value, NumberStyle style) {
  if (style == NumberStyle::kExact) {
    AppendShortest(out, value);
    return;
  }
  AppendRounded(out, value, kReportDecimals);
}

bool HasProgramSize(const Unit& unit) {
  return unit.perProgramNumerator == unit.perProgramDenominator;
}

void AppendFigure(std::string& out, float value, NumberStyle style,
                  const Unit& unit) {
  if (HasProgramSize(unit)) {
    AppendFigure(out, value, style);
    return;
  }
  // Converted in double from the figure's float, then rounded once.
  AppendRounded(out, static_cast<double>(value) * unit.perProgramUnit,
                kReportDecimals);
}

namespace {

// The last texts formed in another unit, by this thread. Rows repeat most
// of their inputs (a sweep's values but one, a file's defaults), and the
// exact shortest text of a unit is many times dearer to form than to copy.
struct RecentInput {
  std::uint32_t bits = 0;
  const Unit* unit = nullptr;
  std::string text;
};
constexpr std::size_t kRecentInputs = 16;

const std::string& InputTextIn(float value, const Unit& unit) {
  thread_local std::array<RecentInput, kRecentInputs> recent;
  thread_local std::size_t next = 0;
  const auto bits = std::bit_cast<std::uint32_t>(value);
  for (const RecentInput& input : recent) {
    if (input.unit == &unit && input.bits == bits) return input.text;
  }
  RecentInput& input = recent[next];
  next = (next + 1) % kRecentInputs;
  input = {bits, &unit, values::ShortestTextIn(value, unit)};
  return input.text;
}

}  // namespace

void AppendInput(std::string& out, float value, const Unit& unit) {
  if (HasProgramSize(unit)) {
    AppendShortest(out, value);
    return;
  }
  out += InputTextIn(value, unit);
}

std::string FigureText(float value, const Unit& unit) {
  std::string text;
  AppendFigure(text, value, NumberStyle::kReport, unit);
  return text;
}

}  // namespace quorvel::formats
