/*
 * Turns an estimate into the six band cells. For each road band, the figure's value is looked up,
 * and if there is one, its likely range is looked up as well. When both exist, the low and high
 * edges are written to three decimals at cells 2i and 2i+1. Every other cell stays empty.
 */
#include "formats/band_columns.h"

#include <optional>

#include "io/decimal_text.h"
#include "model/figures.h"

namespace quorvel::formats {

std::array<std::string, kBandColumns.size()> BandTexts(
    const Estimate& estimate) {
  std::array<std::string, kBandColumns.size()> texts;
  for (std::size_t i = 0; i < std::size(kRoadBands); ++i) {
    const auto value = FigureValue(estimate, kRoadBands[i].id);
    if (!value) continue;
    const std::optional<LikelyRange> range =
        RoadLikelyRange(kRoadBands[i].id, *value);
    if (!range) continue;
    texts[2 * i] = FixedText(range->low, 3);
    texts[2 * i + 1] = FixedText(range->high, 3);
  }
  return texts;
}

}  // namespace quorvel::formats
