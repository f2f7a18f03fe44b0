// How sure the road law's main figures are: an 80 % band around each, from
// the errors of the road law on the shared road tests, each car predicted
// with the law's factor and presets fitted without it (scripts/road_tests.py
// fit prints them). A band scales with its figure: its edges are the 10th
// and 90th percentiles of the errors relative to the figure, (figure -
// measured) / figure, so a car measured within it is one whose relative
// error lies between them. The README says how often the bands held, each
// car left out of both the fit and the percentiles.

#ifndef QUORVEL_MODEL_FIGURE_BANDS_H_
#define QUORVEL_MODEL_FIGURE_BANDS_H_

#include <optional>

#include "model/figures.h"

namespace quorvel {

struct FigureBand {
  FigureId id;
  // The 10th and 90th percentiles of (figure - measured) / figure.
  double lowError;
  double highError;
};

inline constexpr FigureBand kRoadBands[] = {
    {FigureId::kZeroToSixty, -0.1737, 0.0950},
    {FigureId::kQuarterMileTime, -0.0406, 0.0486},
    {FigureId::kQuarterMileSpeed, -0.0360, 0.0366},
};

struct LikelyRange {
  float low = 0.0f;
  float high = 0.0f;
};

// Where the measured value of a figure the road law gives as `value` likely
// (80 %) lies: value (1 - highError) to value (1 - lowError). Empty for a
// figure without a band.
[[nodiscard]] std::optional<LikelyRange> RoadLikelyRange(FigureId id,
                                                         float value);

}  // namespace quorvel

#endif  // QUORVEL_MODEL_FIGURE_BANDS_H_
