// How the command line writes a number it computed. By default a figure is
// written with the digits the report prints, so that a row and the report
// agree (12.690, not 12.690001); --exact writes the float's shortest
// round-trip text instead, for those who compare bits. Inputs are always
// their shortest text: that is the value as typed (0.29, 3400).

#ifndef QUORVEL_FORMATS_NUMBER_STYLE_H_
#define QUORVEL_FORMATS_NUMBER_STYLE_H_

#include <string>

#include "model/units.h"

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

// Appends the figure `value`, formed in the program's unit of its quantity,
// written in `unit`: in a unit of the program's size as above; in another, the
// double(value) * unit.perProgramUnit rounded once to kReportDecimals, so
// that the digits are those of the figure itself and not of a float's
// second rounding. Precondition: `value` is finite; `style` is kReport when
// `unit` is not the program's (no float of the model holds the converted
// value, so there is no exact text of it to write).
void AppendFigure(std::string& out, float value, NumberStyle style,
                  const Unit& unit);

// The figure `value` in `unit` with kReportDecimals, as AppendFigure writes
// it in kReport, for the report's blocks and the charts' labels.
std::string FigureText(float value, const Unit& unit);

// Appends the input `value`, a float in the program's unit of its quantity,
// in `unit`: its shortest text in a unit of the program's size, else the
// shortest decimal in `unit` that reads back as the same float
// (values::ShortestTextIn), so that an input echoed in metric, given back
// in metric, is the same vehicle.
void AppendInput(std::string& out, float value, const Unit& unit);

}  // namespace quorvel::formats

#endif  // QUORVEL_FORMATS_NUMBER_STYLE_H_
