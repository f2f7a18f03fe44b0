/*
 * Turns a road-law figure into the likely range of its measured value by scaling it with its
 * band's error percentiles.
 */
#include "model/figure_bands.h"

namespace quorvel {

std::optional<LikelyRange> RoadLikelyRange(FigureId id, float value) {
  for (const FigureBand& band : kRoadBands) {
    if (band.id != id) continue;
    // For a 0-60 of 10 s this gives 9.05 to 11.737.
    return LikelyRange{static_cast<float>(value * (1.0 - band.highError)),
                       static_cast<float>(value * (1.0 - band.lowError))};
  }
  return std::nullopt;
}

}  // namespace quorvel
