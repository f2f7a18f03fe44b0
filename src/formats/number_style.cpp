#include "formats/number_style.h"

#include "io/decimal_text.h"
#include "io/record_format.h"
#include "values/unit_value.h"

namespace quorvel::formats {

void AppendFigure(std::string& out, float value, NumberStyle style) {
  if (style == NumberStyle::kExact) {
    AppendShortest(out, value);
    return;
  }
  out += RoundedText(value, kReportDecimals);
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
  out += FigureText(value, unit);
}

void AppendInput(std::string& out, float value, const Unit& unit) {
  if (HasProgramSize(unit)) {
    AppendShortest(out, value);
    return;
  }
  out += values::ShortestTextIn(value, unit);
}

std::string FigureText(float value, const Unit& unit) {
  if (HasProgramSize(unit)) return RoundedText(value, kReportDecimals);
  return FixedText(static_cast<double>(value) * unit.perProgramUnit,
                   kReportDecimals);
}

}  // namespace quorvel::formats
