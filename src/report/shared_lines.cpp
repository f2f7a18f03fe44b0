/*
 * Builds the statements shared by the dialogue and the report; each statement pairs a layout of
 * skips, literals, fields and record breaks with the values its fields take.
 */
#include "report/shared_lines.h"

#include <variant>

namespace quorvel::report {

namespace {

constexpr std::string_view kSeparator =
    "-----------------------------------------------------";
// The test's expected printer copy repeats this width.
static_assert(kSeparator.size() == 53);

// The two lines between the by-line and the separator: the first is the
// console's disclaimer line, which the printed copy leaves out.
constexpr std::string_view kDisclaimerLine = "";
constexpr std::string_view kClosingTitleLine = "";

}  // namespace

std::vector<Statement> TitleBlock(Disclaimer disclaimer) {
  std::vector<Statement> block = {
      {{RecordBreak{}, SkipColumns{2}, LiteralText{kTitle}}, {}},
      {{SkipColumns{2}, LiteralText{kByLine}, RecordBreak{}}, {}},
  };
  // Only the console copy passes kShown; leaving the line out moves each later record up by one.
  if (disclaimer == Disclaimer::kShown) {
    block.push_back({{SkipColumns{2}, LiteralText{kDisclaimerLine}}, {}});
  }
  block.push_back({{SkipColumns{2}, LiteralText{kClosingTitleLine}}, {}});
  block.push_back(SeparatorLine());
  return block;
}

Statement SeparatorLine() {
  return {{SkipColumns{2}, LiteralText{kSeparator}}, {}};
}

Statement ParameterLine(const ParameterLabel& label, ParameterValue value,
                        LineEnd end) {
  // A real such as 400.0f fills 12 columns as "     400.000"; an integer is right-aligned in the
  // same 12.
  const LayoutItem field = std::holds_alternative<float>(value)
                               ? LayoutItem{RealField{12, 3}}
                               : LayoutItem{IntegerField{12}};
  Statement statement{
      {SkipColumns{2}, LiteralText{label.view()}, field, LiteralText{" "}},
      {std::visit([](auto number) { return OutputValue{number}; }, value)}};
  // Appended last, so the answer typed at a prompt stays on the prompt's record.
  if (end == LineEnd::kOpen) statement.layout.push_back(NoLineEnd{});
  return statement;
}

}  // namespace quorvel::report
