// Output lines that the entry dialogue, the main loop and the report share:
// the title block, the separator and the labelled parameter lines, built as
// statements (a layout with its values) that are written in order.

#ifndef QUORVEL_APP_SHARED_LINES_H_
#define QUORVEL_APP_SHARED_LINES_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "io/io_error.h"
#include "io/record_format.h"

namespace quorvel {

inline constexpr std::string_view kTitle = "Quorvel 3.0 ...";
inline constexpr std::string_view kByLine =
    "Estimates a car's acceleration and top speed from nine figures";

// A label padded with blanks on the right to N characters, built at compile
// time so that layouts can refer to it for the whole run.
template <std::size_t N>
class PaddedLabel {
 public:
  // Precondition: text.size() <= N.
  consteval PaddedLabel(std::string_view text) {
    if (text.size() > N) throw "label longer than its column";
    chars_.fill(' ');
    for (std::size_t i = 0; i < text.size(); ++i) chars_[i] = text[i];
  }
  constexpr std::string_view view() const { return {chars_.data(), N}; }

 private:
  std::array<char, N> chars_{};
};

// Parameter labels take 41 columns, so every value ends in column 55.
using ParameterLabel = PaddedLabel<41>;

// One output statement: a layout and the values of its fields.
struct Statement {
  OutputLayout layout;
  std::vector<OutputValue> values;
};

// Writes the statements in order and stops at the first failed write.
IoStatus WriteStatements(RecordTarget& target,
                         const std::vector<Statement>& statements);

// An empty record, then the title; the by-line, then an empty record; the
// disclaimer line (when `withDisclaimer`); one more line; the separator.
std::vector<Statement> TitleBlock(bool withDisclaimer);

// Two blanks and 53 hyphens.
Statement SeparatorLine();

// Two blanks, the label, the value in 12 columns (3 decimals for a real) and
// one blank: 56 characters. Without `lineEnd` the record is left open, as a
// prompt that the user answers on the same line.
Statement ParameterLine(const ParameterLabel& label, float value, bool lineEnd);
Statement ParameterLine(const ParameterLabel& label, std::int32_t value,
                        bool lineEnd);

}  // namespace quorvel

#endif  // QUORVEL_APP_SHARED_LINES_H_
