// How the command line writes a number it computed. By default a figure is
// written with the digits the report prints, so that a row and the report
// agree (12.690, not 12.690001); --exact writes the float's shortest
// round-trip text instead, for those who compare bits. Inputs are always
// their shortest text: that is the value as typed (0.29, 3400).

#ifndef QUORVEL_FORMATS_NUMBER_STYLE_H_
#define QUORVEL_FORMATS_NUMBER_STYLE_H_

#include <string>

namespace quorvel::formats {

enum class NumberStyle { kReport, kExact };

// The decimals the report prints every figure with.
inline constexpr int kReportDecimals = 3;

// Appends the figure `value`: kReport its report digits (RoundedText at
// kReportDecimals, a number too wide for the report's field in full),
// kExact its shortest text. A time of the run's 1 ms grid keeps its
// thousandths: the float nearest a step's time is within a few ulps of it.
// Precondition: `value` is finite.
void AppendFigure(std::string& out, float value, NumberStyle style);

}  // namespace quorvel::formats

#endif  // QUORVEL_FORMATS_NUMBER_STYLE_H_
