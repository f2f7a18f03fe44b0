// The lines of the short blocks under estimate's report (the classic rules,
// the marks): a label, a time and a speed, aligned in two columns under
// the report's figures.

#ifndef QUORVEL_FORMATS_REPORT_BLOCK_H_
#define QUORVEL_FORMATS_REPORT_BLOCK_H_

#include <string>
#include <string_view>

#include "model/units.h"

namespace quorvel::formats {

// "  " + the label in 36 columns, then the time right-aligned in 10 and the
// speed in 12, ended by LF; each is cut to its width, and the line has no
// trailing blanks.
std::string BlockLine(std::string_view label, std::string_view time,
                      std::string_view speed);

// The heading of a block's speed column: "speed mph", "speed km/h".
std::string SpeedHeading(const Unit& speed);

// The float's exact value rounded to three decimals, as the report prints
// its figures.
std::string ThreeDecimals(float value);

}  // namespace quorvel::formats

#endif  // QUORVEL_FORMATS_REPORT_BLOCK_H_
