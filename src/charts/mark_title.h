// How a chart names a mark of --marks: "0\u2013100 km/h", "60 ft".

#ifndef QUORVEL_CHARTS_MARK_TITLE_H_
#define QUORVEL_CHARTS_MARK_TITLE_H_

#include <string>

#include "model/marks.h"

namespace quorvel::charts {

// The mark as written ("0-100kmh", "60ft", "eighth") with an en dash
// between its speeds, a space before its unit and km/h for kmh.
std::string MarkTitle(const Mark& mark);

}  // namespace quorvel::charts

#endif  // QUORVEL_CHARTS_MARK_TITLE_H_
