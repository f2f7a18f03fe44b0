// Splits a text into its lines, and a CSV line into its cells, for tests
// that look at output line by line.

#ifndef QUORVEL_IO_TESTING_LINES_H_
#define QUORVEL_IO_TESTING_LINES_H_

#include <string>
#include <string_view>
#include <vector>

namespace quorvel::testing {

// The lines of `text` without their LF; a last line without LF counts too,
// and a text ending in LF has no empty line after it.
inline std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

// The cells of a CSV `line` split at every comma (no quoting: for rows whose
// cells hold none); a line ending in a comma has an empty last cell.
inline std::vector<std::string> Cells(std::string_view line) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = line.find(',', start);
    cells.emplace_back(line.substr(start, comma - start));
    if (comma == std::string_view::npos) return cells;
    start = comma + 1;
  }
}

}  // namespace quorvel::testing

#endif  // QUORVEL_IO_TESTING_LINES_H_
