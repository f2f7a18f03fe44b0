// quorvel match: the values of one vehicle parameter at which the model
// prints a measured figure, or of two at which it prints both figures of a
// time slip, written as a report, a CSV header and row, or one JSON object.

#ifndef QUORVEL_COMMANDS_MATCH_COMMAND_H_
#define QUORVEL_COMMANDS_MATCH_COMMAND_H_

#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_io.h"
#include "commands/command_line.h"
#include "commands/outcome.h"
#include "formats/column_choice.h"
#include "model/command_line_parameters.h"
#include "model/match.h"

namespace quorvel::commands {

// The columns of a goal's answer, in the order written, before the
// calibrated car's (formats::AppendVehicleColumnNames); a second goal's
// end in "_2".
inline constexpr std::array<std::string_view, 5> kAnswerColumns = {
    "solve", "low", "high", "value", "status"};

// The target of --target FIGURE=VALUE. FIGURE is an output column, in
// either system (ReadTargetFigure), that figure table names as matchable,
// or a mark's figure (ReadMarkReading: a mark for its time, or a mark's
// time or speed column) other than a time between two speeds; VALUE is in
// the unit FIGURE names (TargetUnit: km/h for quarter_mile_speed_kmh),
// converted to the program's unit (ReadFloatIn) and rounded to three
// decimals as the imperial report rounds that float (ExactThousandths,
// exact for every float): a km/h target is matched to the thousandth of a
// mph the model works in. Errors (usage errors) quote the text and say what is
// wrong: no '=', an unknown figure (listing the accepted ones and the marks'
// forms), a FIGURE starting with a digit that is no mark (ReadMark's
// reason and the forms), a mark between two speeds, a VALUE that is not a
// number.
struct MatchTarget {
  TargetFigure figure;
  std::string_view column;  // FIGURE, pointing into `text`
  double thousandths;
  // As messages show the target: rounded to three decimals as the report
  // prints a figure ("13.210"); VALUE as written when it is too large for a
  // figure (2^52 and more), which no figure reaches.
  std::string shown;
};
[[nodiscard]] std::expected<MatchTarget, std::string> ReadMatchTarget(
    std::string_view text);

// Of a pair solved from two targets, the parameter solved first: one of
// horsepower, weight, drag and drivetrain efficiency, solved from a figure
// that the second (shift or wheelspin time) does not move.
bool SolvedFirst(ParameterId parameter);

// The parameter --solve names by its column in either system (horsepower
// or power_kw; one that IsSolvable). Errors name the text and the accepted
// names.
[[nodiscard]] std::expected<ParameterId, std::string> ReadSolvedParameter(
    std::string_view text);

// The parameters --solve names, separated by commas, or the defaults:
// horsepower for one target, horsepower and shift_time_s for two. Errors: a
// name that does not read, a name given twice, a count other than
// `targets`.
[[nodiscard]] std::expected<std::vector<ParameterId>, std::string>
SolvedParameters(const Arguments& arguments, std::size_t targets);

// One figure to match and the parameter solved from it.
struct MatchGoal {
  ParameterId solve;
  TargetFigure figure;
  double thousandths;  // MatchTarget::thousandths
  std::string shown;   // MatchTarget::shown
  // MatchTarget::column when given by its metric name, which the report's
  // head names the target by; empty for the figure's own column.
  std::string column;
};

// What match is asked: the vehicle of the options (the solved parameters'
// values unused) and one goal, or two solved in turn: the first goal's
// figure does not depend on the second's parameter, so the second is
// solved with the first at its answer.
struct MatchQuery {
  VehicleInput vehicle = DefaultInput();
  bool countShifts = false;  // --quarter-mile-shifts auto
  std::vector<MatchGoal> goals;
};

// The query of the options: one or two --target, --solve (horsepower for
// one target, horsepower,shift_time_s for two, when absent) and the
// vehicle options for the others. Usage errors besides those of the
// readers above: no --target; the same figure twice; as many parameters to
// solve as targets, not more or fewer; a pair that is not one of
// horsepower, weight_lb, drag_coefficient and drivetrain_efficiency_pct
// with one of shift_time_s and wheelspin_time_s; two targets of which none
// depends on the first parameter without depending on the second, or none
// depends on the second (the message says which); a solved parameter also
// given as a vehicle option (its value would be ignored), or --gearbox
// beside a solved shift time; a figure that does not depend on the solved
// parameter; a vehicle option that VehicleFromOptions rejects.
[[nodiscard]] std::expected<MatchQuery, std::string> MatchQueryFromArguments(
    const Arguments& arguments);

// The marks among the goals' figures, each once, in the goals' order: the
// calibrated vehicle's report and row show them.
std::vector<Mark> GoalMarks(const MatchQuery& query);

// The answers, one per goal in the query's order, and the calibrated
// vehicle: every solved parameter at its answer's value, with its estimate
// (the last answer's, with GoalMarks measured).
struct MatchResult {
  std::vector<MatchAnswer> answers;
  VehicleInput vehicle;
  Estimate estimate;
};

// Solves the goals in turn. Errors: MatchFigure's.
[[nodiscard]] std::expected<MatchResult, std::string> SolveMatch(
    const MatchQuery& query);

// The text the subcommand writes for `result` in `format`. CSV: a header
// and one row with solve, low, high, value, status (and for a second goal
// solve_2, low_2, high_2, value_2, status_2), then the calibrated vehicle's
// columns (AppendVehicleCells); JSON: one object with the same members, the
// vehicle's nested under "figures"; report: a plain line (MatchSummary),
// two lines on each answer, then the report of the calibrated vehicle.
// `numbers` says how CSV and JSON write the figures; low, high and value,
// inputs, are always their shortest text. In metric (`units`) CSV and JSON
// name the solved parameter by its metric column (power_kw) and write low,
// high and value in its unit, as the vehicle's columns are; the report's
// head names the solved parameter and writes its values so too ("about 107
// kW", "power_kw 106.9 to 107.1"), names the target as given and writes the
// speeds in km/h, and the report under it is metric. A `choice` (of
// --columns, among the columns above by either system's names) writes the
// chosen columns alone, in its order; in JSON as one flat object, the
// chosen figures no longer nested. Precondition: no choice with kReport.
std::string MatchText(
    const MatchQuery& query, const MatchResult& result,
    formats::OutputFormat format,
    formats::NumberStyle numbers = formats::NumberStyle::kReport,
    UnitSystem units = UnitSystem::kImperial,
    const formats::ColumnChoice* choice = nullptr);

// An answer out of reach ends like a batch with rejected rows: the output
// is written, and the status tells a script to look at it.
inline constexpr int kExitOutOfReach = kExitRejected;

// The line on standard error for an answer out of reach: the target, the
// solved parameter's range and the nearest figure it gives, in `units` as
// the answer's fields are; the nearest figure in the unit the target was
// given in.
std::string OutOfReachMessage(const MatchGoal& goal, const MatchAnswer& answer,
                              UnitSystem units);

// How the subcommand ends once `result` is written: kExitOutOfReach with
// the first out-of-reach answer's line in `units`, else status 0.
[[nodiscard]] Outcome MatchEnd(const MatchQuery& query,
                               const MatchResult& result, UnitSystem units);

// Runs the subcommand and writes to standard output: status 0 for an exact
// or between answer, 1 for an answer out of reach (with a line on standard
// error), 2 for a usage error, 3 for a failed write.
[[nodiscard]] Outcome RunMatch(const Arguments& arguments,
                               const CommandIo& io = {});

}  // namespace quorvel::commands

#endif  // QUORVEL_COMMANDS_MATCH_COMMAND_H_
