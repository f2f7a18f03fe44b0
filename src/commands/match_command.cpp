#include "commands/match_command.h"

#include "commands/estimate_command.h"
#include "commands/figure_names.h"
#include "formats/json_writer.h"
#include "formats/row_format.h"
#include "io/decimal_text.h"
#include "running/output_file.h"
#include "values/nearest_name.h"
#include "values/number_text.h"
#include "values/parameter_text.h"

namespace quorvel::commands {
namespace {

// An answer out of reach ends like a batch with rejected rows: the output
// is written, and the status tells a script to look at it.
constexpr int kExitOutOfReach = kExitRejected;

// Thousandths as the report prints the figure: "13.210", "-0.005".
std::string ThousandthsText(std::int64_t thousandths) {
  return ScaledText(thousandths, 3);
}

std::string_view SolvedName(const MatchRequest& request) {
  return ParameterOf(request.solve).column;
}

VehicleInput VehicleAtValue(const MatchQuery& query,
                            const MatchAnswer& answer) {
  VehicleInput vehicle{query.request.vehicle, query.fixed};
  SetParameter(vehicle.spec, query.request.solve, answer.value);
  return vehicle;
}

// "quarter_mile_time_s 13.210".
std::string TargetText(const MatchQuery& query) {
  return std::string(FigureOf(query.request.figure).column) + " " +
         query.target;
}

// The two lines above the report: what was solved, and what the range is.
std::string AnswerLines(const MatchQuery& query, const MatchAnswer& answer) {
  const MatchRequest& request = query.request;
  const std::string solved(SolvedName(request));
  std::string text = "  Solved " + solved + " for " + TargetText(query) + ": " +
                     std::string(MatchStatusName(answer.status)) + "\n  ";
  switch (answer.status) {
    case MatchStatus::kExact:
      text += solved + " " + ShortestText(answer.low) + " to " +
              ShortestText(answer.high) + " (both included) print it;";
      break;
    case MatchStatus::kBetween:
      text += "no " + solved + " prints it: " + ShortestText(answer.low) +
              " and " + ShortestText(answer.high) + " lie on either side;";
      break;
    case MatchStatus::kOutOfReach:
      text += "no " + solved + " from " +
              values::RangeText(ParameterOf(request.solve)) +
              " comes that far;";
      break;
  }
  text += "\n  the report below is at " + std::string(solved) + " " +
          ShortestText(answer.value);
  return text + "\n";
}

// The line on standard error for an answer out of reach.
std::string OutOfReachMessage(const MatchQuery& query,
                              const MatchAnswer& answer) {
  const MatchRequest& request = query.request;
  std::string message = TargetText(query) + " is out of reach by " +
                        std::string(SolvedName(request)) + " within " +
                        values::RangeText(ParameterOf(request.solve)) + ": ";
  const std::optional<float> nearest =
      FigureValue(answer.estimate, request.figure);
  const std::optional<std::int64_t> printed =
      nearest ? PrintedThousandths(*nearest) : std::nullopt;
  if (!printed) {
    return message + "no value gives the figure; the answer is " +
           ShortestText(answer.value);
  }
  return message + "the nearest is " + ThousandthsText(*printed) + " at " +
         ShortestText(answer.value);
}

void AppendAnswerCsv(std::string& out, const MatchQuery& query,
                     const MatchAnswer& answer, formats::NumberStyle numbers) {
  out.append("solve,low,high,value,status,");
  formats::AppendVehicleColumnNames(out);
  out.push_back('\n');
  out.append(SolvedName(query.request));
  for (const float number : {answer.low, answer.high, answer.value}) {
    out.push_back(',');
    AppendShortest(out, number);
  }
  // No status needs quotes: "exact", "between", "out of reach".
  out.push_back(',');
  out.append(MatchStatusName(answer.status));
  out.push_back(',');
  formats::AppendVehicleCells(out, formats::OutputFormat::kCsv,
                              VehicleAtValue(query, answer), answer.estimate,
                              numbers);
  out.push_back('\n');
}

void AppendAnswerJson(std::string& out, const MatchQuery& query,
                      const MatchAnswer& answer, formats::NumberStyle numbers) {
  formats::JsonObject object(out);
  object.String("solve", SolvedName(query.request));
  object.Number("low", answer.low);
  object.Number("high", answer.high);
  object.Number("value", answer.value);
  object.String("status", MatchStatusName(answer.status));
  object.OpenNested("figures");
  formats::AppendVehicleCells(out, formats::OutputFormat::kJson,
                              VehicleAtValue(query, answer), answer.estimate,
                              numbers);
  object.CloseNested();
  object.Close();
  out.push_back('\n');
}

}  // namespace

std::expected<MatchTarget, std::string> ReadMatchTarget(std::string_view text) {
  const auto fail = [&](const std::string& problem) {
    return std::unexpected("--target " + values::Quoted(text) + problem);
  };
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return fail(" is not FIGURE=VALUE");
  const std::string_view column = text.substr(0, equals);
  const Figure* figure = FindFigureByColumn(column);
  if (figure == nullptr || !figure->matchable) {
    return fail(": " + values::Quoted(column) + " is not a figure to match" +
                FigureSuggestion(column, formats::FigureChoice::kMatchable) +
                " (accepted: " +
                formats::FigureColumnList(formats::FigureChoice::kMatchable) +
                ")");
  }
  const std::string_view valueText = text.substr(equals + 1);
  const auto value = values::ReadFloat(valueText);
  if (!value)
    return fail(": " + values::Quoted(valueText) + " " + value.error());
  const std::optional<std::int64_t> printed = PrintedThousandths(*value);
  // ReadFloat gives finite values only.
  return MatchTarget{
      figure->id, column, *ExactThousandths(*value),
      printed ? ThousandthsText(*printed) : std::string(valueText)};
}

std::expected<ParameterId, std::string> ReadSolvedParameter(
    std::string_view text) {
  const Parameter* parameter = FindParameterByColumn(text);
  if (parameter == nullptr || !IsSolvable(parameter->id)) {
    std::vector<std::string_view> solvable;
    for (const Parameter& candidate : kParameters) {
      if (IsSolvable(candidate.id)) solvable.push_back(candidate.column);
    }
    const std::string question =
        values::DidYouMean(values::SuggestedNames(text, solvable));
    return std::unexpected("--solve " + values::Quoted(text) +
                           " is not a parameter that can be solved for" +
                           (question.empty() ? "" : "; " + question) +
                           " (accepted: " + SolvableColumns() + ")");
  }
  return parameter->id;
}

std::expected<MatchQuery, std::string> MatchQueryFromArguments(
    const Arguments& arguments) {
  if (!arguments.target) {
    return std::unexpected(std::string("match needs --target FIGURE=VALUE"));
  }
  const auto target = ReadMatchTarget(*arguments.target);
  if (!target) return std::unexpected(target.error());
  MatchRequest request;
  request.figure = target->figure;
  request.targetThousandths = target->thousandths;
  if (arguments.solve) {
    const auto solve = ReadSolvedParameter(*arguments.solve);
    if (!solve) return std::unexpected(solve.error());
    request.solve = *solve;
  }
  const Parameter& solved = ParameterOf(request.solve);
  for (const auto& [id, text] : arguments.vehicleOptions) {
    if (id == request.solve) {
      return std::unexpected(
          "--" + std::string(solved.option) + " is the parameter solved for (" +
          (arguments.solve ? "--solve " + std::string(solved.column)
                           : "the default") +
          "); leave the option out or solve for another");
    }
  }
  if (!DependsOn(request.figure, request.solve)) {
    return std::unexpected(std::string(target->column) +
                           " does not depend on " + std::string(solved.column) +
                           ", so it cannot be solved from it");
  }
  auto vehicle = VehicleFromOptions(arguments);
  if (!vehicle) return std::unexpected(vehicle.error());
  request.vehicle = vehicle->spec;
  return MatchQuery{request, target->shown, vehicle->fixed};
}

std::string MatchText(const MatchQuery& query, const MatchAnswer& answer,
                      formats::OutputFormat format,
                      formats::NumberStyle numbers) {
  std::string text;
  switch (format) {
    case formats::OutputFormat::kReport:
      text = AnswerLines(query, answer) + "\n" +
             ReportText(VehicleAtValue(query, answer), answer.estimate);
      break;
    case formats::OutputFormat::kCsv:
      AppendAnswerCsv(text, query, answer, numbers);
      break;
    case formats::OutputFormat::kJson:
      AppendAnswerJson(text, query, answer, numbers);
      break;
  }
  return text;
}

Outcome RunMatch(const Arguments& arguments, const CommandIo& io) {
  const auto query = MatchQueryFromArguments(arguments);
  if (!query) return {kExitUsage, query.error()};
  auto output = io.open(arguments.outputPath);
  if (!output) return {kExitWriteFailed, output.error()};
  const auto answer = MatchFigure(query->request, query->fixed);
  if (!answer) return {kExitUsage, answer.error()};
  if (Outcome written = WriteWhole(
          *output,
          MatchText(*query, *answer, arguments.format, arguments.numbers));
      written.status != kExitOk) {
    return written;
  }
  if (answer->status == MatchStatus::kOutOfReach) {
    return {kExitOutOfReach, OutOfReachMessage(*query, *answer)};
  }
  return {};
}

}  // namespace quorvel::commands
