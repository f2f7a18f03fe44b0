/*
 * Builds match's JSON answer under the API. MatchData reads the query from the arguments and
 * solves it, then writes an object for each goal, the summary line, the calibrated vehicle's
 * estimate parts, the notes and the exit status. A query that does not read gives 400 with the
 * member QueryMember finds; a failed solve gives 400 with no member. The notes and the exit status
 * are given both in the body and beside it in the ApiAnswer.
 */
#include "server/match_answer.h"

#include <vector>

#include "commands/match_command.h"
#include "commands/match_summary.h"
#include "commands/spec_sheet_options.h"
#include "formats/json_writer.h"
#include "formats/unit_columns.h"
#include "model/match_target.h"
#include "server/estimate_answer.h"
#include "values/vehicle_options.h"

namespace quorvel::server {
namespace {

// The member a query's error is about: a target that does not read, or
// no target at all; a --solve that does not read or does not fit the
// targets; a vehicle option that is a solved parameter too. Empty for
// another rule.
std::string_view QueryMember(const commands::Arguments& arguments) {
  // Checks in a fixed order and returns the first member that fails: targets missing or
  // unreadable, then the solve list, then a vehicle option also solved for.
  if (arguments.match.targets.empty()) return "target";
  for (const std::string& target : arguments.match.targets) {
    if (!commands::ReadMatchTarget(target)) return "target";
  }
  const auto solved =
      commands::SolvedParameters(arguments, arguments.match.targets.size());
  if (!solved) return "solve";
  for (const ParameterId id : *solved) {
    for (const auto& option : arguments.vehicleOptions) {
      // The member is the conflicting option's own name.
      if (option.first == id) return values::OptionName(id);
    }
  }
  return {};
}

void AppendSolved(formats::JsonObject& object, const commands::MatchGoal& goal,
                  const MatchAnswer& answer, UnitSystem units) {
  // The range and value go out in the unit of the solved parameter's quantity in the chosen
  // system, and the target column falls back to TargetColumn of its figure when the goal gave
  // none.
  const Parameter& parameter = ParameterOf(goal.solve);
  const Unit& unit = UnitOf(parameter.quantity, units);
  object.String("member", values::OptionName(goal.solve));
  object.String("column", formats::ParameterColumn(parameter, units));
  object.String("unit", unit.symbol);
  object.OpenNested("target");
  object.String("column",
                goal.column.empty() ? TargetColumn(goal.figure) : goal.column);
  object.String("value", goal.shown);
  object.CloseNested();
  object.Input("low", answer.low, unit);
  object.Input("high", answer.high, unit);
  object.Input("value", answer.value, unit);
  object.String("status", MatchStatusName(answer.status));
}

}  // namespace

std::expected<ApiAnswer, ApiError> MatchData(
    const commands::Arguments& arguments) {
  const auto query = commands::MatchQueryFromArguments(arguments);
  if (!query) {
    return std::unexpected(ApiError{400, query.error(),
                                    std::string(QueryMember(arguments)),
                                    ErrorCode::kBadValue});
  }
  const auto result = commands::SolveMatch(*query);
  if (!result) {
    return std::unexpected(
        ApiError{400, result.error(), {}, ErrorCode::kBadRequest});
  }
  const UnitSystem units = arguments.units;
  std::string out = "{\"solved\":[";
  std::vector<commands::SolvedValue> solved;
  std::vector<TargetFigure> figures;
  // answers[i] is read for each goal i, so the result must hold an answer at least for every goal.
  for (std::size_t i = 0; i < query->goals.size(); ++i) {
    if (i > 0) out.push_back(',');
    formats::JsonObject object(out);
    AppendSolved(object, query->goals[i], result->answers[i], units);
    object.Close();
    // The solved values and their figures are gathered for the summary line written after the
    // array.
    solved.push_back({query->goals[i].solve, result->answers[i].value});
    figures.push_back(query->goals[i].figure);
  }
  out += "],";
  {
    // kWithout writes the "summary" member into the enclosing body without braces of its own; the
    // scope closes it before the next comma.
    formats::JsonObject summary(out, formats::JsonObject::Braces::kWithout);
    summary.String("summary", commands::MatchSummary(solved, figures,
                                                     result->estimate, units));
    summary.Close();
  }
  out.push_back(',');
  std::vector<ParameterId> given;
  // The options set on the command line are passed on with the goals' marks to
  // AppendEstimateParts.
  for (const auto& option : arguments.vehicleOptions) {
    given.push_back(option.first);
  }
  const std::vector<Mark> marks = commands::GoalMarks(*query);
  AppendEstimateParts(out, result->vehicle, result->estimate, given, marks,
                      units, arguments.numbers);
  std::vector<std::string> notes;
  // The spec sheet note comes first, then the match's ending message, both in the notes array.
  if (std::string note = commands::SpecSheetNote(arguments, query->vehicle);
      !note.empty()) {
    notes.push_back(std::move(note));
  }
  const commands::Outcome end = commands::MatchEnd(*query, *result, units);
  if (!end.message.empty()) notes.push_back(end.message);
  out += ",\"notes\":[";
  for (std::size_t i = 0; i < notes.size(); ++i) {
    if (i > 0) out.push_back(',');
    formats::AppendJsonString(out, notes[i]);
  }
  // The exit status appears both in the body and in answer.exitStatus.
  out += "],\"exitStatus\":" + std::to_string(end.status) + "}\n";
  ApiAnswer answer;
  answer.contentType = "application/json";
  answer.body = std::move(out);
  answer.exitStatus = end.status;
  answer.notes = std::move(notes);
  return answer;
}

}  // namespace quorvel::server
