/*
 * Turns a mark's label into a chart title by splitting the leading digits and hyphens from the
 * unit after them and rejoining them with a space.
 */
#include "charts/mark_title.h"

#include <string_view>

namespace quorvel::charts {

std::string MarkTitle(const Mark& mark) {
  std::string title = mark.label;
  const std::size_t unit = title.find_first_not_of("0123456789-");
  // A label that is all digits (npos) or has no leading number, such as "eighth" (0), comes back
  // unchanged.
  if (unit == std::string::npos || unit == 0) return title;
  std::string_view symbol = std::string_view(title).substr(unit);
  if (symbol == "kmh") symbol = "km/h";
  std::string numbers = title.substr(0, unit);
  if (const std::size_t dash = numbers.find('-'); dash != std::string::npos) {
    numbers.replace(dash, 1, "\xE2\x80\x93");
  }
  return numbers + " " + std::string(symbol);
}

}  // namespace quorvel::charts
