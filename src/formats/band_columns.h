// The road law's bands as a row's cells (--intervals): each main figure's
// low and high edge (model/figure_bands.h), to three decimals in the
// program's units, which is why --intervals refuses metric.

#ifndef QUORVEL_FORMATS_BAND_COLUMNS_H_
#define QUORVEL_FORMATS_BAND_COLUMNS_H_

#include <array>
#include <iterator>
#include <string>
#include <string_view>

#include "model/estimate.h"
#include "model/figure_bands.h"

namespace quorvel::formats {

// The bands' columns, low and high for each of kRoadBands.
inline constexpr std::array<std::string_view, 6> kBandColumns = {
    "zero_to_sixty_s_low",        "zero_to_sixty_s_high",
    "quarter_mile_time_s_low",    "quarter_mile_time_s_high",
    "quarter_mile_speed_mph_low", "quarter_mile_speed_mph_high"};
static_assert(kBandColumns.size() == 2 * std::size(kRoadBands));

// The cells of kBandColumns, in its order, for `estimate` made under the
// road law: empty where it does not reach the figure.
[[nodiscard]] std::array<std::string, kBandColumns.size()> BandTexts(
    const Estimate& estimate);

}  // namespace quorvel::formats

#endif  // QUORVEL_FORMATS_BAND_COLUMNS_H_
