/*
 * Turns computed figures and typed inputs into text. A figure is either its shortest round-trip
 * text or rounded to kReportDecimals, converted first when its unit differs in size from the
 * program's.
 */
#include "formats/number_style.h"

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

void AppendFigure(std::string& out, float value, NumberStyle style,
                  const Unit& unit) {
  // Only here does kExact apply. Otherwise the style is ignored and the value is scaled in double,
  // as in 195.53961f mph giving 314.6905 km/h, printed 314.691.
  if (HasProgramSize(unit)) {
    AppendFigure(out, value, style);
    return;
  }
  // Converted in double from the figure's float, then rounded once.
  AppendRounded(out, static_cast<double>(value) * unit.perProgramUnit,
                kReportDecimals);
}

void AppendInput(std::string& out, float value, const Unit& unit) {
  values::AppendShortestTextIn(out, value, unit);
}

std::string FigureText(float value, const Unit& unit) {
  std::string text;
  AppendFigure(text, value, NumberStyle::kReport, unit);
  return text;
}

}  // namespace quorvel::formats
