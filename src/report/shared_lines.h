// Output lines that the entry dialogue, the main loop and the report share:
// the title block, the separator and the labelled parameter lines, built as
// statements (a layout with its values) that are written in order.

#ifndef QUORVEL_REPORT_SHARED_LINES_H_
#define QUORVEL_REPORT_SHARED_LINES_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "io/record_format.h"
#include "model/parameters.h"
#include "report/parameter_words.h"
#include "version.h"

namespace quorvel::report {

inline constexpr std::string_view kTitle = "Quorvel " QUORVEL_VERSION " ...";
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

namespace shared_lines_internal {
template <std::size_t... I>
consteval std::array<ParameterLabel, sizeof...(I)> PadLabels(
    std::string_view ParameterWords::*label, std::index_sequence<I...>) {
  return {ParameterLabel(kParameterWords[I].*label)...};
}
}  // namespace shared_lines_internal

// The dialogue's prompts of the nine and the report's lines of every
// parameter, padded, in ParameterId order.
inline constexpr std::array<ParameterLabel, kDialogueParameterCount>
    kPromptLabels = shared_lines_internal::PadLabels(
        &ParameterWords::promptLabel,
        std::make_index_sequence<kDialogueParameterCount>());
inline constexpr std::array<ParameterLabel, kCommandLineParameterCount>
    kReportLabels = shared_lines_internal::PadLabels(
        &ParameterWords::reportLabel,
        std::make_index_sequence<kCommandLineParameterCount>());

// Whether the title block carries the disclaimer line: the console's copy
// does, the printed copy does not.
enum class Disclaimer { kShown, kLeftOut };

// An empty record, then the title; the by-line, then an empty record; the
// disclaimer line (when shown); one more line; the separator.
std::vector<Statement> TitleBlock(Disclaimer disclaimer);

// Two blanks and 53 hyphens.
Statement SeparatorLine();

// How a parameter line ends: a report line ends its record; a prompt leaves
// it open, for the answer on the same line.
enum class LineEnd { kEnded, kOpen };

// Two blanks, the label, the value in 12 columns (3 decimals for a real) and
// one blank: 56 characters.
Statement ParameterLine(const ParameterLabel& label, ParameterValue value,
                        LineEnd end);

}  // namespace quorvel::report

#endif  // QUORVEL_REPORT_SHARED_LINES_H_
