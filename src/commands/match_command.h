// quorvel match: the values of one vehicle parameter at which the model
// prints a measured figure, written as a report, a CSV header and row, or
// one JSON object.

#ifndef QUORVEL_COMMANDS_MATCH_COMMAND_H_
#define QUORVEL_COMMANDS_MATCH_COMMAND_H_

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "commands/command_io.h"
#include "commands/command_line.h"
#include "commands/outcome.h"
#include "model/match.h"

namespace quorvel::commands {

// The target of --target FIGURE=VALUE. FIGURE is an output column that
// figure table names as matchable; VALUE is read by ReadFloat and rounded to
// three decimals as the report rounds that float (ExactThousandths, exact
// for every float). Errors (usage errors) quote the text and say what is
// wrong: no '=', an unknown figure (listing the accepted ones), a VALUE
// that is not a number.
struct MatchTarget {
  FigureId figure;
  std::string_view column;  // FIGURE, pointing into `text`
  double thousandths;
  // As messages show the target: rounded to three decimals as the report
  // prints a figure ("13.210"); VALUE as written when it is too large for a
  // figure (2^52 and more), which no figure reaches.
  std::string shown;
};
[[nodiscard]] std::expected<MatchTarget, std::string> ReadMatchTarget(
    std::string_view text);

// The parameter --solve names by its column (horsepower, weight_lb,
// drag_coefficient). Errors name the text and the accepted names.
[[nodiscard]] std::expected<ParameterId, std::string> ReadSolvedParameter(
    std::string_view text);

// A request, its target as messages show it (MatchTarget::shown) and the
// fixed values the estimates use.
struct MatchQuery {
  MatchRequest request;
  std::string target;
  FixedValues fixed = {};
};

// The query of the options: --target (required), --solve (horsepower when
// absent) and the vehicle options for the others. Usage errors besides
// those of the readers above: no --target; the solved parameter also given
// as a vehicle option (its value would be ignored); a figure that does not
// depend on the solved parameter; a vehicle option that VehicleFromOptions
// rejects.
[[nodiscard]] std::expected<MatchQuery, std::string> MatchQueryFromArguments(
    const Arguments& arguments);

// The text the subcommand writes for `answer` to `query` in `format`.
// CSV: a header and one row with solve, low, high, value, status, then the
// vehicle's columns at `value` (AppendVehicleCells); JSON: one object with
// the same members, the vehicle's nested under "figures"; report: two lines
// on the answer, then the report of the vehicle at `value`. `numbers` says
// how CSV and JSON write the figures; low, high and value, inputs, are
// always their shortest text.
std::string MatchText(
    const MatchQuery& query, const MatchAnswer& answer,
    formats::OutputFormat format,
    formats::NumberStyle numbers = formats::NumberStyle::kReport);

// Runs the subcommand and writes to standard output: status 0 for an exact
// or between answer, 1 for an answer out of reach (with a line on standard
// error), 2 for a usage error, 3 for a failed write.
[[nodiscard]] Outcome RunMatch(const Arguments& arguments,
                               const CommandIo& io = {});

}  // namespace quorvel::commands

#endif  // QUORVEL_COMMANDS_MATCH_COMMAND_H_
