#include "formats/number_style.h"

#include "io/decimal_text.h"

namespace quorvel::formats {

void AppendFigure(std::string& out, float value, NumberStyle style) {
  if (style == NumberStyle::kExact) {
    AppendShortest(out, value);
    return;
  }
  AppendRounded(out, value, kReportDecimals);
}

}  // namespace quorvel::formats
