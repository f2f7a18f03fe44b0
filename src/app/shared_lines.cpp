/*
 * Builds the shared statements and writes statement lists in order. Each statement pairs a layout
 * with its values; TitleBlock, SeparatorLine and ParameterLine only build statements, while
 * WriteStatements hands each one to WriteStatement.
 */
#include "app/shared_lines.h"

namespace quorvel {

namespace {

constexpr std::string_view kSeparator =
    "-----------------------------------------------------";
// Checked at compile time: 2 blanks plus 53 hyphens end in column 55, where the parameter and
// figure values end.
static_assert(kSeparator.size() == 53);

// The two lines between the by-line and the separator: the first is the
// console's disclaimer line, which the printed copy leaves out.
constexpr std::string_view kDisclaimerLine = "";
constexpr std::string_view kClosingTitleLine = "";

// Shared by both ParameterLine overloads, which differ only in the field: RealField{12, 3} for
// float values, IntegerField{12} for int32 values.
Statement Parameter(const ParameterLabel& label, LayoutItem field,
                    OutputValue value, bool lineEnd) {
  Statement statement{
      {SkipColumns{2}, LiteralText{label.view()}, field, LiteralText{" "}},
      {value}};
  if (!lineEnd) statement.layout.push_back(NoLineEnd{});
  return statement;
}

}  // namespace

IoStatus WriteStatements(RecordTarget& target,
                         const std::vector<Statement>& statements) {
  for (const Statement& statement : statements) {
    IoStatus status =
        WriteStatement(target, statement.layout, statement.values);
    // Statements after a failed one are not attempted, and records already written stay written.
    if (!status.ok()) return status;
  }
  return {};
}

std::vector<Statement> TitleBlock(bool withDisclaimer) {
  std::vector<Statement> block = {
      {{RecordBreak{}, SkipColumns{2}, LiteralText{kTitle}}, {}},
      {{SkipColumns{2}, LiteralText{kByLine}, RecordBreak{}}, {}},
  };
  // Without the disclaimer the third statement is dropped; it is the fifth record because the
  // first two statements each write two.
  if (withDisclaimer) {
    block.push_back({{SkipColumns{2}, LiteralText{kDisclaimerLine}}, {}});
  }
  block.push_back({{SkipColumns{2}, LiteralText{kClosingTitleLine}}, {}});
  block.push_back(SeparatorLine());
  return block;
}

Statement SeparatorLine() {
  return {{SkipColumns{2}, LiteralText{kSeparator}}, {}};
}

Statement ParameterLine(const ParameterLabel& label, float value,
                        bool lineEnd) {
  return Parameter(label, RealField{12, 3}, value, lineEnd);
}

Statement ParameterLine(const ParameterLabel& label, std::int32_t value,
                        bool lineEnd) {
  return Parameter(label, IntegerField{12}, value, lineEnd);
}

}  // namespace quorvel
