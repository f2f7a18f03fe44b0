// The font family the charts name, and how wide its characters are: the
// layout measures text with it, so that text kept within its room stays
// there when drawn.

#ifndef QUORVEL_CHARTS_FONT_WIDTHS_H_
#define QUORVEL_CHARTS_FONT_WIDTHS_H_

#include <string_view>

namespace quorvel::charts {

// Named in every chart, before the generic sans-serif that a renderer
// without it takes instead.
inline constexpr std::string_view kChartFontFamily = "DejaVu Sans";

// The advance width of the character `code` in DejaVu Sans, or DejaVu Sans
// Bold, in em. A character the table does not hold counts as wide as its
// widest glyph, so that text in other scripts is never measured short.
double AdvanceWidth(char32_t code, bool bold);

}  // namespace quorvel::charts

#endif  // QUORVEL_CHARTS_FONT_WIDTHS_H_
