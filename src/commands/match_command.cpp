/*
 * Turns one or two --target FIGURE=VALUE options and an optional --solve list into goals, solves
 * each goal's parameter in turn on the vehicle, and writes the calibrated vehicle as a report, CSV
 * or JSON. MatchQueryFromArguments reads and checks the targets, picks the solved parameters,
 * orders two goals so the first settles a parameter the second's parameter does not move, and
 * checks that independence. SolveMatch carries the vehicle each answer leaves into the next goal,
 * then estimates the final vehicle with the goals' marks. MatchText formats that result, and
 * ChosenAnswer cuts a column choice out of the full CSV or JSON. RunMatch calls these in order,
 * and MatchEnd turns an out-of-reach answer into the exit status and its message.
 */
#include "commands/match_command.h"

#include <algorithm>
#include <span>
#include <vector>

#include "commands/column_option.h"
#include "commands/estimate_command.h"
#include "commands/figure_names.h"
#include "commands/match_figure_text.h"
#include "commands/match_summary.h"
#include "commands/spec_sheet_options.h"
#include "formats/json_writer.h"
#include "formats/mark_report.h"
#include "formats/number_style.h"
#include "formats/row_format.h"
#include "formats/unit_columns.h"
#include "io/decimal_text.h"
#include "model/figures.h"
#include "model/gearbox.h"
#include "running/output_file.h"
#include "values/gearbox_text.h"
#include "values/law_text.h"
#include "values/nearest_name.h"
#include "values/number_text.h"
#include "values/parameter_text.h"
#include "values/unit_value.h"
#include "values/vehicle_options.h"

namespace quorvel::commands {
namespace {

// Thousandths as the report prints the figure: "13.210", "-0.005".
std::string ThousandthsText(std::int64_t thousandths) {
  return ScaledText(thousandths, 3);
}

// The solved parameter as the answer's fields name it in `units`: its
// column, which the values are written in.
std::string_view SolvedName(const MatchGoal& goal,
                            UnitSystem units = UnitSystem::kImperial) {
  return formats::ParameterColumn(ParameterOf(goal.solve), units);
}

const Unit& SolvedUnit(const MatchGoal& goal, UnitSystem units) {
  // The unit of the parameter's quantity in the chosen system; SolvedText and the CSV and JSON
  // inputs all write in it, so the numbers agree with the column SolvedName gives.
  return UnitOf(ParameterOf(goal.solve).quantity, units);
}

// A value of the solved parameter in the unit `units` names it in.
std::string SolvedText(const MatchGoal& goal, float value, UnitSystem units) {
  return values::ShortestTextIn(value, SolvedUnit(goal, units));
}

// The range the solved parameter is sought in, as the command line
// accepts it: in the program's units as RangeText writes it, in metric as
// the shortest texts of the metric unit its name (power_kw) says.
std::string SolvedRange(const MatchGoal& goal, UnitSystem units) {
  const Parameter& parameter = ParameterOf(goal.solve);
  // When the unit in `units` has the program's size, RangeText's text of the parameter's own range
  // is used as it is; otherwise each physical bound is written through SolvedText in that unit.
  if (HasProgramSize(SolvedUnit(goal, units))) {
    return values::RangeText(parameter);
  }
  // Every solvable parameter whose unit differs between the systems is a
  // float.
  return SolvedText(goal, std::get<float>(parameter.physicalLowest), units) +
         " to " +
         SolvedText(goal, std::get<float>(parameter.physicalHighest), units);
}

// "quarter_mile_time_s 13.210", the target as given.
std::string TargetText(const MatchGoal& goal) {
  // An empty goal.column means the target was given by its figure's own column, which TargetColumn
  // supplies; a metric name is repeated as the user gave it.
  const std::string_view column =
      goal.column.empty() ? TargetColumn(goal.figure) : goal.column;
  return std::string(column) + " " + goal.shown;
}

// The two lines on one answer: what was solved, and what the range is.
std::string AnswerLines(const MatchGoal& goal, const MatchAnswer& answer,
                        UnitSystem units) {
  const std::string solved(SolvedName(goal, units));
  const std::string low = SolvedText(goal, answer.low, units);
  const std::string high = SolvedText(goal, answer.high, units);
  std::string text = "  Solved " + solved + " for " + TargetText(goal) + ": " +
                     std::string(MatchStatusName(answer.status)) + "\n  ";
  // Exact gives the closed range of values that print the target, between gives the two values on
  // either side of it, and out of reach quotes the whole range that was searched.
  switch (answer.status) {
    case MatchStatus::kExact:
      text += solved + " " + low + " to " + high + " (both included) print it;";
      break;
    case MatchStatus::kBetween:
      text += "no " + solved + " prints it: " + low + " and " + high +
              " lie on either side;";
      break;
    case MatchStatus::kOutOfReach:
      text += "no " + solved + " from " + SolvedRange(goal, units) +
              " comes that far;";
      break;
  }
  return text + "\n";
}

// The plain line, the lines on each answer and where the report stands.
std::string ReportHead(const MatchQuery& query, const MatchResult& result,
                       UnitSystem units) {
  // `solved` and `figures` are built in step for MatchSummary; `at` joins every chosen value with
  // " and ", so two goals read "NAME1 V1 and NAME2 V2". result.answers is indexed by goal, and
  // SolveMatch pushes one answer per goal.
  std::vector<SolvedValue> solved;
  std::vector<TargetFigure> figures;
  std::string lines;
  std::string at;
  for (std::size_t i = 0; i < query.goals.size(); ++i) {
    const MatchGoal& goal = query.goals[i];
    const MatchAnswer& answer = result.answers[i];
    solved.push_back({goal.solve, answer.value});
    figures.push_back(goal.figure);
    lines += AnswerLines(goal, answer, units);
    at += (i > 0 ? " and " : "") + std::string(SolvedName(goal, units)) + " " +
          SolvedText(goal, answer.value, units);
  }
  return "  " + MatchSummary(solved, figures, result.estimate, units) + "\n\n" +
         lines + "  the report below is at " + at + "\n";
}

}  // namespace

// The nearest figure is the target figure estimated at the answer's value. When there is none, or
// it has no printed thousandths, the message says that no value gives the figure. Otherwise a
// target given by its own column is written in thousandths as the report prints it, and one given
// by a metric name is written through AppendFigure in that column's unit.
std::string OutOfReachMessage(const MatchGoal& goal, const MatchAnswer& answer,
                              UnitSystem units) {
  std::string message = TargetText(goal) + " is out of reach by " +
                        std::string(SolvedName(goal, units)) + " within " +
                        SolvedRange(goal, units) + ": ";
  const std::string value = SolvedText(goal, answer.value, units);
  const std::optional<float> nearest =
      TargetValue(answer.estimate, goal.figure);
  const std::optional<std::int64_t> printed =
      nearest ? PrintedThousandths(*nearest) : std::nullopt;
  if (!printed) {
    return message + "no value gives the figure; the answer is " + value;
  }
  message += "the nearest is ";
  if (goal.column.empty()) {
    message += ThousandthsText(*printed);
  } else {
    formats::AppendFigure(message, *nearest, formats::NumberStyle::kReport,
                          TargetUnit(goal.column, goal.figure));
  }
  return message + " at " + value;
}

namespace {

// "" for the first goal, "_2" for the second.
std::string GoalSuffix(std::size_t index) {
  // The index counts from zero and the suffix counts from one, so index 1 gives "_2". The first
  // goal's columns keep their bare names.
  if (index == 0) return {};
  // Appended rather than "_" + ..., which g++ 12 warns of wrongly
  // (-Wrestrict).
  std::string suffix = "_";
  suffix += std::to_string(index + 1);
  return suffix;
}

// A mark's figure in its column: empty where the run does not reach the
// mark or has no solution.
struct MarkCell {
  std::string column;
  std::optional<float> figure;
  // This chooses the unit the figure is written in, time or speed, in the units of the output.
  Quantity quantity;
};

// The cells of `marks` (with which `estimate` was made), each mark's time
// and at a distance its speed, as estimate --marks writes them in `units`.
std::vector<MarkCell> MarkCells(std::span<const Mark> marks,
                                const Estimate& estimate, UnitSystem units) {
  std::vector<MarkCell> cells;
  for (std::size_t i = 0; i < marks.size(); ++i) {
    // When the estimate has no figures, each mark gets default MarkFigures, and its cells stay
    // empty. Indexing by i requires `marks` to be the very list the estimate was made with.
    const MarkFigures figures =
        estimate.figures ? estimate.figures->marks[i] : MarkFigures{};
    cells.push_back({marks[i].timeColumn, figures.time, Quantity::kTime});
    // Only a mark that has a speed column gets a second cell, and the column is renamed into the
    // speed unit of `units`.
    if (!marks[i].speedColumn.empty()) {
      cells.push_back(
          {ColumnInUnit(marks[i].speedColumn, UnitOf(Quantity::kSpeed, units)),
           figures.speed, Quantity::kSpeed});
    }
  }
  return cells;
}

// The law a row names in its column law, after the goals' columns, as
// estimate names it: none under the classic law, whose rows are as they
// always were.
std::string_view NamedLaw(const VehicleInput& vehicle) {
  if (vehicle.fixed.law == Law::kClassic) return {};
  return values::LawName(vehicle.fixed.law);
}

// Writes a header line and one row, cell for cell in the same order. Each goal gives the five
// cells name, low, high and value in the solved unit, then status. An optional law follows, then
// the vehicle cells, then the marks' cells. MatchColumns lists the same columns in the same order,
// and ChosenAnswer finds cells by position, so the three must change together.
void AppendAnswerCsv(std::string& out, const MatchQuery& query,
                     const MatchResult& result, formats::NumberStyle numbers,
                     UnitSystem units) {
  for (std::size_t i = 0; i < query.goals.size(); ++i) {
    for (const std::string_view name : kAnswerColumns) {
      // Each goal's names end with a comma, as do the law's, so the vehicle column names follow
      // without a separator check. The marks' names add their own leading comma.
      out.append(name).append(GoalSuffix(i)).push_back(',');
    }
  }
  if (const std::string_view law = NamedLaw(result.vehicle); !law.empty()) {
    out.append(kLawColumn).push_back(',');
  }
  formats::AppendVehicleColumnNames(out, units);
  const std::vector<Mark> marks = GoalMarks(query);
  const std::vector<MarkCell> cells = MarkCells(marks, result.estimate, units);
  for (const MarkCell& cell : cells) {
    out.push_back(',');
    out.append(cell.column);
  }
  out.push_back('\n');
  for (std::size_t i = 0; i < query.goals.size(); ++i) {
    const MatchAnswer& answer = result.answers[i];
    out.append(SolvedName(query.goals[i], units));
    // Low, high and value are written in this order, matching the order of kAnswerColumns in the
    // header.
    for (const float number : {answer.low, answer.high, answer.value}) {
      out.push_back(',');
      formats::AppendInput(out, number, SolvedUnit(query.goals[i], units));
    }
    // No status needs quotes: "exact", "between", "out of reach".
    out.push_back(',');
    out.append(MatchStatusName(answer.status));
    out.push_back(',');
  }
  if (const std::string_view law = NamedLaw(result.vehicle); !law.empty()) {
    out.append(law).push_back(',');
  }
  // The vehicle cells end without a comma; each mark cell below opens with one.
  formats::AppendVehicleCells(out, formats::OutputFormat::kCsv, result.vehicle,
                              result.estimate, numbers, units);
  for (const MarkCell& cell : cells) {
    out.push_back(',');
    // A mark the run does not reach leaves an empty cell between its commas.
    if (cell.figure) {
      formats::AppendFigure(out, *cell.figure, numbers,
                            UnitOf(cell.quantity, units));
    }
  }
  out.push_back('\n');
}

void AppendAnswerJson(std::string& out, const MatchQuery& query,
                      const MatchResult& result, formats::NumberStyle numbers,
                      UnitSystem units) {
  // JsonObject places the separators between its own members. The mark members are written
  // straight into `out` inside "figures", so each one opens with a comma after the vehicle cells,
  // and a missing figure is written as null.
  formats::JsonObject object(out);
  for (std::size_t i = 0; i < query.goals.size(); ++i) {
    const MatchAnswer& answer = result.answers[i];
    const std::string suffix = GoalSuffix(i);
    const Unit& unit = SolvedUnit(query.goals[i], units);
    object.String("solve" + suffix, SolvedName(query.goals[i], units));
    object.Input("low" + suffix, answer.low, unit);
    object.Input("high" + suffix, answer.high, unit);
    object.Input("value" + suffix, answer.value, unit);
    object.String("status" + suffix, MatchStatusName(answer.status));
  }
  if (const std::string_view law = NamedLaw(result.vehicle); !law.empty()) {
    object.String(kLawColumn, law);
  }
  // ChosenAnswer finds this "figures":{ key to flatten the object, so the nested object must come
  // after all of the answer's members.
  object.OpenNested("figures");
  formats::AppendVehicleCells(out, formats::OutputFormat::kJson, result.vehicle,
                              result.estimate, numbers, units);
  const std::vector<Mark> marks = GoalMarks(query);
  for (const MarkCell& cell : MarkCells(marks, result.estimate, units)) {
    out.push_back(',');
    formats::AppendJsonString(out, cell.column);
    out.push_back(':');
    if (cell.figure) {
      formats::AppendFigure(out, *cell.figure, numbers,
                            UnitOf(cell.quantity, units));
    } else {
      out.append("null");
    }
  }
  object.CloseNested();
  object.Close();
  out.push_back('\n');
}

// The pieces of `text` between its commas.
std::vector<std::string_view> Pieces(std::string_view text) {
  // "a,,b" gives "a", "" and "b"; a text with no comma gives one piece, and an empty text gives
  // one empty piece. A trailing comma gives a trailing empty piece.
  std::vector<std::string_view> pieces;
  while (true) {
    const std::size_t comma = text.find(',');
    pieces.push_back(text.substr(0, comma));
    if (comma == std::string_view::npos) return pieces;
    text.remove_prefix(comma + 1);
  }
}

// The columns match writes, in order, by their names in `units` and in the
// other system: each goal's five, the calibrated car's, the marks'.
std::vector<formats::RowColumn> MatchColumns(const MatchQuery& query,
                                             UnitSystem units) {
  // Each column carries its name in both systems, so a choice can name it either way.
  const UnitSystem other = units == UnitSystem::kMetric ? UnitSystem::kImperial
                                                        : UnitSystem::kMetric;
  std::vector<formats::RowColumn> columns;
  for (std::size_t i = 0; i < query.goals.size(); ++i) {
    for (const std::string_view name : kAnswerColumns) {
      std::string column(name);
      column += GoalSuffix(i);  // not name + ...: g++ 12's -Wrestrict
      columns.push_back({column, column});
    }
  }
  // The law column is listed on the same condition the written answer uses, so the list lines up
  // cell for cell with the answer.
  if (!NamedLaw(query.vehicle).empty()) {
    columns.push_back({std::string(kLawColumn), std::string(kLawColumn)});
  }
  std::string names;
  std::string otherNames;
  formats::AppendVehicleColumnNames(names, units);
  formats::AppendVehicleColumnNames(otherNames, other);
  const std::vector<std::string_view> otherPieces = Pieces(otherNames);
  // The counter in the init-statement walks otherPieces in step, pairing each vehicle column with
  // its name in the other system. Both systems must list the same number of vehicle columns.
  for (std::size_t i = 0; const std::string_view name : Pieces(names)) {
    columns.push_back({std::string(name), std::string(otherPieces[i++])});
  }
  for (const Mark& mark : GoalMarks(query)) {
    columns.push_back({mark.timeColumn, mark.timeColumn});
    if (mark.speedColumn.empty()) continue;
    columns.push_back(
        {ColumnInUnit(mark.speedColumn, UnitOf(Quantity::kSpeed, units)),
         ColumnInUnit(mark.speedColumn, UnitOf(Quantity::kSpeed, other))});
  }
  return columns;
}

// The chosen cells of `full`, the whole answer as AppendAnswerCsv or
// AppendAnswerJson writes it, in the choice's order. JSON's chosen members
// are one flat object: the order given is kept across the answer's members
// and the figures' (no name is both). No cell holds a comma: the names and
// statuses are words, the rest numbers, booleans, empty or null.
std::string ChosenAnswer(std::string_view full, formats::OutputFormat format,
                         const formats::ColumnChoice& choice) {
  // Both formats end in one LF, which is dropped here. For CSV, everything up to and including the
  // first LF is the header and is skipped.
  std::string_view row = full.substr(0, full.size() - 1);  // the LF
  std::string flat;
  if (format == formats::OutputFormat::kCsv) {
    row.remove_prefix(row.find('\n') + 1);  // the header
  } else {
    // {answer's members,"figures":{figures' members}}
    constexpr std::string_view kNested = "\"figures\":{";
    const std::size_t nested = row.find(kNested);
    const std::size_t figures = nested + kNested.size();
    // Flattening {"a":1,"figures":{"b":2}} keeps "a":1, with the comma before the key, then adds
    // "b":2 without the closing "}}". The result, "a":1,"b":2, splits like a CSV row. The comma is
    // always there because every goal writes members before "figures".
    flat.append(row.substr(1, nested - 1));
    flat.append(row.substr(figures, row.size() - figures - 2));
    row = flat;
  }
  std::vector<std::string_view> chosen(choice.names.size());
  // places maps each cell's position in the full answer to its place in the choice, or to
  // kLeftOut. There must be exactly one piece per column MatchColumns listed. In JSON each piece
  // is a whole "name":value member.
  for (std::size_t column = 0; const std::string_view cell : Pieces(row)) {
    const std::int32_t place = choice.places[column++];
    if (place != formats::ColumnChoice::kLeftOut) {
      chosen[static_cast<std::size_t>(place)] = cell;
    }
  }
  std::string text;
  // The CSV header is rebuilt from the chosen names in their order. JSON members already carry
  // their names.
  if (format == formats::OutputFormat::kCsv) {
    for (std::size_t i = 0; i < choice.names.size(); ++i) {
      text.append(i > 0 ? "," : "").append(choice.names[i]);
    }
    text.push_back('\n');
  } else {
    text.push_back('{');
  }
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    text.append(i > 0 ? "," : "").append(chosen[i]);
  }
  if (format == formats::OutputFormat::kJson) text.push_back('}');
  text.push_back('\n');
  return text;
}

}  // namespace

// These are the parameters that can come first in a pair of goals. GoalsInTurn needs exactly one
// of these and one that is not.
bool SolvedFirst(ParameterId parameter) {
  return parameter == ParameterId::kHorsepower ||
         parameter == ParameterId::kWeight ||
         parameter == ParameterId::kDragCoefficient ||
         parameter == ParameterId::kDrivetrainEfficiency;
}

// The text is split at its first '='. The left side names the figure, and the right side is read
// twice: as a plain number for the text shown, and in the column's unit for the thousandths that
// are matched. For example, 13.21 is shown as "13.210". The raw text is kept when it has no
// printed thousandths.
std::expected<MatchTarget, std::string> ReadMatchTarget(std::string_view text) {
  // Every error is prefixed with the quoted --target text.
  const auto fail = [&](const std::string& problem) {
    return std::unexpected("--target " + values::Quoted(text) + problem);
  };
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return fail(" is not FIGURE=VALUE");
  const std::string_view column = text.substr(0, equals);
  auto figure = ReadTargetFigure(column);
  if (!figure) return fail(": " + figure.error());
  const std::string_view valueText = text.substr(equals + 1);
  // The plain read comes first, so a malformed number is reported before any unit conversion is
  // attempted.
  const auto value = values::ReadFloat(valueText);
  if (!value)
    return fail(": " + values::Quoted(valueText) + " " + value.error());
  // A value given in km/h is matched as the program's mph it converts to.
  const auto programValue =
      values::ReadFloatIn(valueText, TargetUnit(column, *figure));
  if (!programValue) {
    return fail(": " + values::Quoted(valueText) + " " + programValue.error());
  }
  const std::optional<std::int64_t> printed = PrintedThousandths(*value);
  // ReadFloat and ReadFloatIn give finite values only.
  return MatchTarget{
      std::move(*figure), column, *ExactThousandths(*programValue),
      printed ? ThousandthsText(*printed) : std::string(valueText)};
}

std::expected<ParameterId, std::string> ReadSolvedParameter(
    std::string_view text) {
  // The program's column names are tried first. Only when none matches are the metric names of the
  // command-line parameters compared, and the first metric match is kept, since `parameter` is
  // then no longer null.
  const Parameter* parameter = FindParameterByColumn(text);
  for (const Parameter& candidate : kCommandLineParameters) {
    if (parameter == nullptr &&
        formats::ParameterColumn(candidate, UnitSystem::kMetric) == text) {
      parameter = &candidate;
    }
  }
  // An unknown name and a known one that cannot be solved get the same error. Suggestions are
  // drawn from the solvable program columns plus the metric names.
  if (parameter == nullptr || !IsSolvable(parameter->id)) {
    std::vector<std::string_view> solvable;
    std::string metricNames;
    for (const Parameter& candidate : kCommandLineParameters) {
      if (IsSolvable(candidate.id)) solvable.push_back(candidate.column);
    }
    for (const Parameter& candidate : kCommandLineParameters) {
      const std::string_view metric =
          formats::ParameterColumn(candidate, UnitSystem::kMetric);
      // A metric name equal to the program column is skipped, so no name is listed twice.
      if (!IsSolvable(candidate.id) || metric == candidate.column) continue;
      solvable.push_back(metric);
      if (!metricNames.empty()) metricNames += ", ";
      metricNames += metric;
    }
    const std::string question =
        values::DidYouMean(values::SuggestedNames(text, solvable));
    return std::unexpected("--solve " + values::Quoted(text) +
                           " is not a parameter that can be solved for" +
                           (question.empty() ? "" : "; " + question) +
                           " (accepted: " + SolvableColumns() +
                           ", or by their metric names " + metricNames + ")");
  }
  return parameter->id;
}

namespace {

// The target's column when it was given by its metric name
// (quarter_mile_speed_kmh), which the report's head repeats with the km/h
// it was given in; empty otherwise, for the figure's own column.
std::string MetricColumn(const MatchTarget& target) {
  const Unit& unit = TargetUnit(target.column, target.figure);
  // Units are compared by address. A column whose unit is the imperial unit object of its quantity
  // is the figure's own column, and an empty string is returned. This relies on UnitOf returning
  // one object per quantity and system.
  if (&unit == &UnitOf(unit.quantity, UnitSystem::kImperial)) return {};
  return std::string(target.column);
}

std::string Joined(std::span<const std::string_view> names,
                   std::string_view separator) {
  std::string joined;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) joined.append(separator);
    joined.append(names[i]);
  }
  return joined;
}

std::string ParameterNames(bool first) {
  std::vector<std::string_view> names;
  for (const Parameter& parameter : kCommandLineParameters) {
    if (IsSolvable(parameter.id) && SolvedFirst(parameter.id) == first) {
      names.push_back(parameter.column);
    }
  }
  return Joined(names, ", ");
}

// An error when a solved parameter is given as an option too, whose value
// would be ignored.
[[nodiscard]] std::expected<void, std::string> CheckSolvedNotGiven(
    const Arguments& arguments, std::span<const ParameterId> solved) {
  // This names where the solved parameter came from, for use in both errors below.
  const std::string solvedBy = arguments.match.solve
                                   ? "--solve " + *arguments.match.solve
                                   : "the default";
  for (const ParameterId id : solved) {
    // Any vehicle option that sets a solved parameter is rejected, because the solve would
    // overwrite its value.
    for (const auto& [given, text] : arguments.vehicleOptions) {
      if (given == id) {
        return std::unexpected("--" + std::string(values::OptionName(id)) +
                               " is the parameter solved for (" + solvedBy +
                               "); leave the option out or solve for another");
      }
    }
    // A gearbox's preset is only where the shift time starts: the solved
    // value replaces it. A single-speed gearbox has no shift to time.
    const auto reading =
        arguments.gearbox
            ? values::ReadGearbox(*arguments.gearbox, values::Naming::kOption)
            : std::unexpected(std::string());
    if (id == ParameterId::kShiftTime && reading &&
        reading->kind->id == Gearbox::kSingleSpeed) {
      return std::unexpected(
          "--gearbox " + *arguments.gearbox +
          " makes no shift, so shift_time_s, the parameter solved for (" +
          solvedBy +
          "), cannot be solved; leave --gearbox out or solve for "
          "another");
    }
  }
  return {};
}

// The matchable figures that depend on `first` and not on `second`.
std::string FiguresSettling(ParameterId first, ParameterId second) {
  std::vector<std::string_view> names;
  for (const Figure& figure : kFigures) {
    if (figure.matchable && DependsOn(figure.id, first) &&
        !DependsOn(figure.id, second)) {
      names.push_back(figure.column);
    }
  }
  return Joined(names, " or ");
}

// The two goals in the order they are solved: the first parameter from a
// target that does not depend on the second, then the second from the
// other target.
[[nodiscard]] std::expected<std::vector<MatchGoal>, std::string> GoalsInTurn(
    std::span<const ParameterId> solved, std::span<const MatchTarget> targets) {
  // `first` is the first solved parameter that SolvedFirst accepts, and `second` the first it
  // rejects. If both or neither are accepted, one of them is end() and the pair is refused. By
  // default, horsepower comes first and shift time second.
  const auto first = std::ranges::find_if(solved, SolvedFirst);
  const auto second = std::ranges::find_if_not(solved, SolvedFirst);
  if (first == solved.end() || second == solved.end()) {
    return std::unexpected(
        "--solve " + std::string(ParameterOf(solved[0]).column) + "," +
        std::string(ParameterOf(solved[1]).column) +
        ": two targets solve one of " + ParameterNames(true) + " with one of " +
        ParameterNames(false));
  }
  const std::string firstName(ParameterOf(*first).column);
  const std::string secondName(ParameterOf(*second).column);
  const auto goal = [](ParameterId solve, const MatchTarget& target) {
    return MatchGoal{solve, target.figure, target.thousandths, target.shown,
                     MetricColumn(target)};
  };
  bool anyFree = false;
  // Each target is tried as the settling one: it must be free of the second parameter and depend
  // on the first. anyFree records that some target is free of the second, which decides which of
  // the two final errors applies.
  for (const std::size_t a : {0u, 1u}) {
    const MatchTarget& settling = targets[a];
    const MatchTarget& other = targets[1 - a];
    if (TargetDependsOn(settling.figure, *second)) continue;
    anyFree = true;
    if (!TargetDependsOn(settling.figure, *first)) continue;
    // Returning here loses no case. The swapped order would need this other target to be free of
    // the second parameter, and this settling target to depend on it.
    if (!TargetDependsOn(other.figure, *second)) {
      return std::unexpected(
          "neither target depends on " + secondName +
          ", so it cannot be solved from them: give one that does (as " +
          std::string(FigureOf(FigureId::kQuarterMileTime).column) + " does)");
    }
    // The first parameter is solved from the settling target, and the second from the other
    // target.
    return std::vector{goal(*first, settling), goal(*second, other)};
  }
  if (!anyFree) {
    return std::unexpected("both targets depend on " + firstName + " and " +
                           secondName + ", so neither settles " + firstName +
                           " alone: give one that does "
                           "not depend on " +
                           secondName + " (" +
                           FiguresSettling(*first, *second) + ")");
  }
  return std::unexpected("no target depends on " + firstName +
                         " without depending on " + secondName +
                         ": give one that does (" +
                         FiguresSettling(*first, *second) + ")");
}

}  // namespace

std::expected<std::vector<ParameterId>, std::string> SolvedParameters(
    const Arguments& arguments, std::size_t targets) {
  // With no --solve, one target solves horsepower and two targets solve horsepower and shift time.
  if (!arguments.match.solve) {
    if (targets == 1) return std::vector{ParameterId::kHorsepower};
    return std::vector{ParameterId::kHorsepower, ParameterId::kShiftTime};
  }
  std::vector<ParameterId> solved;
  std::string_view rest = *arguments.match.solve;
  // The --solve text is split at commas, and each piece is read as a solvable parameter; a name
  // given twice is refused.
  while (true) {
    const std::size_t comma = rest.find(',');
    const auto parameter = ReadSolvedParameter(rest.substr(0, comma));
    if (!parameter) return std::unexpected(parameter.error());
    if (std::ranges::find(solved, *parameter) != solved.end()) {
      return std::unexpected(
          "--solve " + values::Quoted(*arguments.match.solve) + " names " +
          std::string(ParameterOf(*parameter).column) + " twice");
    }
    solved.push_back(*parameter);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  // Each target solves exactly one parameter, so the counts must be equal.
  if (solved.size() != targets) {
    return std::unexpected("--solve " + values::Quoted(*arguments.match.solve) +
                           " names " + std::to_string(solved.size()) +
                           (solved.size() == 1 ? " parameter" : " parameters") +
                           " for " + std::to_string(targets) +
                           " --target: each figure solves one");
  }
  return solved;
}

std::expected<MatchQuery, std::string> MatchQueryFromArguments(
    const Arguments& arguments) {
  if (arguments.match.targets.empty()) {
    return std::unexpected(std::string("match needs --target FIGURE=VALUE"));
  }
  std::vector<MatchTarget> targets;
  for (const std::string& text : arguments.match.targets) {
    auto target = ReadMatchTarget(text);
    if (!target) return std::unexpected(target.error());
    for (const MatchTarget& earlier : targets) {
      // Targets are compared by TargetColumn of their figures, not by the column text as given.
      if (TargetColumn(earlier.figure) == TargetColumn(target->figure)) {
        return std::unexpected("--target " + std::string(target->column) +
                               " is given twice; a second --target must "
                               "name another figure");
      }
    }
    targets.push_back(std::move(*target));
  }
  auto solved = SolvedParameters(arguments, targets.size());
  if (!solved) return std::unexpected(solved.error());
  // This check runs before the vehicle is built from the options.
  if (auto checked = CheckSolvedNotGiven(arguments, *solved); !checked) {
    return std::unexpected(checked.error());
  }
  std::vector<MatchGoal> goals;
  // A single target needs no ordering, and there is no independence between goals to check.
  if (targets.size() == 1) {
    goals.push_back({solved->front(), targets[0].figure, targets[0].thousandths,
                     targets[0].shown, MetricColumn(targets[0])});
  } else {
    auto ordered = GoalsInTurn(*solved, targets);
    if (!ordered) return std::unexpected(ordered.error());
    goals = std::move(*ordered);
  }
  auto vehicle = VehicleFromOptions(arguments);
  if (!vehicle) return std::unexpected(vehicle.error());
  MatchQuery query{*vehicle, CountsShifts(arguments), std::move(goals)};
  // The first goal's figure does not depend on the second's parameter: its
  // independence is known at the vehicle as given.
  const MatchGoal& first = query.goals.front();
  // Only the first goal is checked here, on the vehicle as given. A non-empty text is the error.
  if (std::string independence =
          IndependenceOf({query.vehicle, first.solve, first.figure,
                          first.thousandths, query.countShifts});
      !independence.empty()) {
    return std::unexpected(independence);
  }
  return query;
}

std::vector<Mark> GoalMarks(const MatchQuery& query) {
  std::vector<Mark> marks;
  for (const MatchGoal& goal : query.goals) {
    // Only goals whose figure is a mark reading give marks. A mark is kept once by its time
    // column, and the first in goal order wins.
    const MarkReading* reading = std::get_if<MarkReading>(&goal.figure);
    if (reading == nullptr) continue;
    const bool seen = std::ranges::any_of(marks, [&](const Mark& mark) {
      return mark.timeColumn == reading->mark.timeColumn;
    });
    if (!seen) marks.push_back(reading->mark);
  }
  return marks;
}

std::expected<MatchResult, std::string> SolveMatch(const MatchQuery& query) {
  // The result starts from the query's vehicle; each goal is solved on the vehicle that the
  // previous answer left.
  MatchResult result{{}, query.vehicle, {}};
  bool countShifts = query.countShifts;
  for (const MatchGoal& goal : query.goals) {
    const MatchRequest request{result.vehicle, goal.solve, goal.figure,
                               goal.thousandths, countShifts};
    auto answer = MatchFigure(request);
    // A failing goal stops the solve before any later goal is tried.
    if (!answer) return std::unexpected(answer.error());
    // The shifts are counted from the trap and top speeds, which the first
    // goal settles and the second's parameter does not move.
    result.vehicle = VehicleAt(request, answer->value);
    // Shifts are counted for the first goal only, as the comment above gives the reason.
    countShifts = false;
    result.answers.push_back(std::move(*answer));
  }
  // The final estimate, made with the goals' marks, is the one the report, MarkCells and
  // OutOfReachMessage read.
  result.estimate = EstimateVehicle(result.vehicle.spec, result.vehicle.fixed,
                                    GoalMarks(query));
  return result;
}

std::string MatchText(const MatchQuery& query, const MatchResult& result,
                      formats::OutputFormat format,
                      formats::NumberStyle numbers, UnitSystem units,
                      const formats::ColumnChoice* choice) {
  std::string text;
  switch (format) {
    case formats::OutputFormat::kReport:
      // The head answers the question as it was asked: in the target's and
      // --solve's own names, which are the program's units.
      text = ReportHead(query, result, units) + "\n" +
             ReportText(result.vehicle, result.estimate, units);
      if (const std::vector<Mark> marks = GoalMarks(query); !marks.empty()) {
        text += formats::MarksBlock(marks, result.estimate, units);
      }
      break;
    case formats::OutputFormat::kCsv:
      AppendAnswerCsv(text, query, result, numbers, units);
      break;
    case formats::OutputFormat::kJson:
      AppendAnswerJson(text, query, result, numbers, units);
      break;
  }
  // The choice is applied to the fully written text, so the column layout is defined only once, by
  // the writers.
  if (choice != nullptr) return ChosenAnswer(text, format, *choice);
  return text;
}

Outcome RunMatch(const Arguments& arguments, const CommandIo& io) {
  // Every command-line error is found before the output is opened. Only the solve itself and the
  // write can fail after it.
  const auto query = MatchQueryFromArguments(arguments);
  if (!query) return {kExitUsage, query.error()};
  const auto choice =
      ChosenColumns(arguments, MatchColumns(*query, arguments.units));
  if (!choice) return {kExitUsage, choice.error()};
  auto output = io.open(arguments.outputPath);
  if (!output) return {kExitWriteFailed, output.error()};
  if (std::string note = SpecSheetNote(arguments, query->vehicle);
      !note.empty()) {
    Note(io, note);
  }
  const auto result = SolveMatch(*query);
  if (!result) return {kExitUsage, result.error()};
  if (Outcome written =
          WriteWhole(*output, MatchText(*query, *result, arguments.format,
                                        arguments.numbers, arguments.units,
                                        *choice ? &**choice : nullptr));
      written.status != kExitOk) {
    return written;
  }
  // An out-of-reach answer is still written in full before its exit status and message are
  // returned.
  return MatchEnd(*query, *result, arguments.units);
}

Outcome MatchEnd(const MatchQuery& query, const MatchResult& result,
                 UnitSystem units) {
  // Goals are checked in order, so the first out-of-reach goal gives the message. When no goal is
  // out of reach, the default Outcome is returned.
  for (std::size_t i = 0; i < query.goals.size(); ++i) {
    if (result.answers[i].status == MatchStatus::kOutOfReach) {
      return {kExitOutOfReach,
              OutOfReachMessage(query.goals[i], result.answers[i], units)};
    }
  }
  return {};
}

}  // namespace quorvel::commands
