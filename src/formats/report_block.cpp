/*
 * Lays out the fixed-width label, time and speed lines of the report's short blocks, with their
 * speed heading and three-decimal times.
 */
#include "formats/report_block.h"

#include <cstdio>

#include "io/decimal_text.h"

namespace quorvel::formats {

std::string BlockLine(std::string_view label, std::string_view time,
                      std::string_view speed) {
  char line[96];
  // The padded widths come to 2+36+10+12+1 = 61 bytes, within the 96-byte buffer.
  std::snprintf(line, sizeof line, "  %-36.36s%10.10s%12.12s\n",
                std::string(label).c_str(), std::string(time).c_str(),
                std::string(speed).c_str());
  // A line without a speed ends at its time.
  std::string text = line;
  // The search starts just before the LF, so the blanks between the last text and the LF are
  // erased.
  const std::size_t end = text.find_last_not_of(' ', text.size() - 2);
  text.erase(end + 1, text.size() - 2 - end);
  return text;
}

std::string SpeedHeading(const Unit& speed) {
  return "speed " + std::string(speed.symbol);
}

std::string ThreeDecimals(float value) { return FixedText(value, 3); }

}  // namespace quorvel::formats
