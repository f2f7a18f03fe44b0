// Fixed-layout output records.
//
// Every line the program writes, to the console or to the printer, is made
// by one output statement: an OutputLayout (an ordered list of items) and the
// values its fields consume. FormatRecords turns a statement into records
// ended by CR LF; WriteStatement hands each record to a target in one write;
// RenderStatements joins the records of many statements into one text. The
// Format functions are pure and usable on their own.

#ifndef QUORVEL_IO_RECORD_FORMAT_H_
#define QUORVEL_IO_RECORD_FORMAT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "io/io_error.h"

namespace quorvel {

// Moves the current column `count` (>= 1) columns to the right. Skipped
// columns at the end of a record are not written.
struct SkipColumns {
  int count;
};
// Writes `text` unchanged from the current column on.
struct LiteralText {
  std::string_view text;
};
// Writes the next value, a float, by FormatReal(value, width, decimals).
struct RealField {
  int width;
  int decimals;
};
// Writes the next value, an int32_t, by FormatInteger(value, width).
struct IntegerField {
  int width;
};
// Writes the next value, a text, by FormatText(value, width).
struct TextField {
  int width;
};
// Ends the current record and begins a new one.
struct RecordBreak {};
// Only as the last item: the last record is handed over without CR LF.
struct NoLineEnd {};

using LayoutItem =
    std::variant<SkipColumns, LiteralText, RealField, IntegerField, TextField,
                 RecordBreak, NoLineEnd>;
using OutputLayout = std::vector<LayoutItem>;
using OutputValue = std::variant<float, std::int32_t, std::string_view>;

// Where records go: the console output unit or a printer connection.
class RecordTarget {
 public:
  virtual ~RecordTarget() = default;
  // Delivers `bytes` (one record and its line end, if any) in order, all or
  // nothing reported: a failure is the IoError naming this target's unit.
  [[nodiscard]] virtual IoStatus Write(std::string_view bytes) = 0;
};

// The line end of every record the dialogue and the printer receive.
inline constexpr std::string_view kRecordLineEnd = "\r\n";

// One output statement: a layout and the values of its fields, consumed in
// order, one per field, matching the fields' kinds.
struct Statement {
  OutputLayout layout;
  std::vector<OutputValue> values;
};

// The records of one statement, each ended by `lineEnd` except a last
// record that NoLineEnd leaves open.
std::vector<std::string> FormatRecords(
    const Statement& statement, std::string_view lineEnd = kRecordLineEnd);

// Writes each record of the statement to `target` in one write. Returns the
// first failed write; records handed over before it stay written.
[[nodiscard]] IoStatus WriteStatement(RecordTarget& target,
                                      const Statement& statement);

// Writes the statements in order and stops at the first failed write.
[[nodiscard]] IoStatus WriteStatements(
    RecordTarget& target, const std::vector<Statement>& statements);

// The records of all statements, joined.
std::string RenderStatements(const std::vector<Statement>& statements,
                             std::string_view lineEnd = kRecordLineEnd);

// The digits FormatReal writes, without a field: the exact single value
// `value` rounded to `decimals` (>= 1) decimals, ties to even, no sign on a
// value that rounds to zero ("0.000" for -0.0001). Precondition: `value` is
// finite.
std::string RoundedText(float value, int decimals);

// The exact single value `value` rounded to `decimals` (>= 1) decimals, ties
// to even, right-aligned in exactly `width` columns; no sign on a value that
// rounds to zero; the leading 0 dropped when no column is left for it; `width`
// asterisks when too wide. NaN and the infinities are the texts " NaN",
// " Infinity" and " -Infinity" right-aligned (asterisks when w is too small).
std::string FormatReal(float value, int width, int decimals);

// `value` in decimal right-aligned in exactly `width` columns, or `width`
// asterisks when too wide.
std::string FormatInteger(std::int32_t value, int width);

// `text` right-aligned in `width` columns when shorter, else its first
// `width` characters.
std::string FormatText(std::string_view text, int width);

}  // namespace quorvel

#endif  // QUORVEL_IO_RECORD_FORMAT_H_
