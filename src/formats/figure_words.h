// The words that name each figure where a chart or a form shows it ("top
// speed", "0–60 mph time"), keyed by the figure's id: the model's figure
// table keeps the figure's column, quantity and calculation, and the faces
// take their labels from here.

#ifndef QUORVEL_FORMATS_FIGURE_WORDS_H_
#define QUORVEL_FORMATS_FIGURE_WORDS_H_

#include <string_view>

#include "model/figures.h"

namespace quorvel::formats {

// The label of figure `id`, in lower case, its unit not named: a chart's
// axis title or legend adds the unit, the API's catalog gives it beside.
std::string_view FigureLabel(FigureId id);

}  // namespace quorvel::formats

#endif  // QUORVEL_FORMATS_FIGURE_WORDS_H_
