#include "server/api.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>

#include "commands/batch_command.h"
#include "commands/command_io.h"
#include "commands/command_line.h"
#include "commands/estimate_command.h"
#include "commands/match_command.h"
#include "commands/plot_command.h"
#include "commands/sweep_command.h"
#include "commands/trace_command.h"
#include "formats/csv_reader.h"
#include "formats/figure_words.h"
#include "formats/json_writer.h"
#include "formats/unit_columns.h"
#include "model/command_line_parameters.h"
#include "model/estimate.h"
#include "model/figures.h"
#include "model/gearbox.h"
#include "model/match_figure.h"
#include "server/request_members.h"
#include "values/parameter_text.h"
#include "values/unit_value.h"

namespace quorvel::server {
namespace {

using commands::Arguments;
using commands::Command;

// The subcommands the API answers, by the path after "/api/".
struct Endpoint {
  std::string_view name;
  Command command;
};
constexpr Endpoint kEndpoints[] = {
    {"estimate", Command::kEstimate}, {"trace", Command::kTrace},
    {"match", Command::kMatch},       {"sweep", Command::kSweep},
    {"batch", Command::kBatch},       {"plot", Command::kPlot},
};

// A chart's file as the subcommands are told to write it: the answer holds
// the chart, so the name is never opened.
constexpr std::string_view kChartName = "chart.svg";
// How messages name a batch's file when it is the request's body.
constexpr std::string_view kBodyName = "the request body";

constexpr std::string_view kTextType = "text/plain; charset=utf-8";
constexpr std::string_view kCsvType = "text/csv; charset=utf-8";
constexpr std::string_view kJsonType = "application/json";
constexpr std::string_view kJsonLinesType = "application/x-ndjson";
constexpr std::string_view kSvgType = "image/svg+xml";

// The arguments the command line would have for `members`, each found by
// its exact name: a text is the option's value, true sets a flag, false
// and null leave the option out.
[[nodiscard]] std::expected<Arguments, std::string> ArgumentsOf(
    Command command, const std::vector<Member>& members) {
  std::vector<commands::NamedOption> options;
  options.reserve(members.size());
  for (const Member& member : members) {
    using Kind = commands::NamedOption::Kind;
    const Kind kind = member.kind == Member::Kind::kText   ? Kind::kText
                      : member.kind == Member::Kind::kTrue ? Kind::kTrue
                                                           : Kind::kLeftOut;
    options.push_back({member.key, kind, member.text});
  }
  auto arguments = commands::ArgumentsOfOptions(command, options);
  if (!arguments) return std::unexpected(std::move(arguments.error().message));
  return std::move(*arguments);
}

// An error for what a request may not ask of the server: files, threads,
// help.
[[nodiscard]] std::expected<void, std::string> CheckAllowed(
    const Arguments& arguments) {
  if (arguments.help) {
    return std::unexpected(
        "--help is the command line's; the API is described "
        "in the README");
  }
  if (arguments.outputPath) {
    return std::unexpected(
        "--output writes a file, and the server touches none: the answer is "
        "the response");
  }
  if (arguments.plot.batchPath) {
    return std::unexpected(
        "--batch reads a file, and the server touches none: send the CSV as "
        "the request body (Content-Type: text/csv)");
  }
  if (arguments.run.jobs) {
    return std::unexpected(
        "--jobs is the server's: each request is computed on "
        "one thread");
  }
  return {};
}

class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  ssize_t Read(char* buffer, std::size_t size) override {
    const std::size_t count = std::min(size, bytes_.size());
    std::memcpy(buffer, bytes_.data(), count);
    bytes_.remove_prefix(count);
    return static_cast<ssize_t>(count);
  }

 private:
  std::string_view bytes_;
};

// The records of a CSV body after its header, counted up to one past
// `limit`; a malformed body is left for the subcommand to describe.
std::int64_t CountRecords(std::string_view body, std::int64_t limit) {
  MemorySource source(body);
  formats::CsvReader reader(source);
  std::int64_t records = -1;  // the header is no row
  while (records <= limit) {
    auto next = reader.Next();
    if (!next || !*next) break;
    ++records;
  }
  return std::max<std::int64_t>(records, 0);
}

std::string Plural(std::int64_t count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) +
         (count == 1 ? "" : "s");
}

// An error when a request passes a cap: the 413 answer's message.
[[nodiscard]] std::expected<void, std::string> CheckWithinCaps(
    const Arguments& arguments, std::string_view body) {
  switch (arguments.command) {
    case Command::kSweep: {
      // --count computes no row.
      const auto grid = commands::SweepGrid::Make(arguments);
      if (grid && !arguments.sweep.count && grid->rows() > kMaxSweepRows) {
        return std::unexpected(
            "the sweep has " + Plural(grid->rows(), "combination") +
            ", more than the server computes for one request (" +
            std::to_string(kMaxSweepRows) +
            "); the command line has no such limit");
      }
      return {};
    }
    case Command::kBatch: {
      const std::int64_t rows = CountRecords(body, kMaxBatchRows);
      if (rows > kMaxBatchRows) {
        return std::unexpected(
            "the batch has more than " + std::to_string(kMaxBatchRows) +
            " rows, more than the server computes for one request; the "
            "command line has no such limit");
      }
      return {};
    }
    case Command::kTrace: {
      const auto vehicle = commands::VehicleFromOptions(arguments);
      const auto every = commands::TraceEverySteps(arguments);
      if (!vehicle || !every) return {};
      const Estimate estimate = EstimateVehicle(vehicle->spec, vehicle->fixed);
      if (!estimate.figures) return {};
      // Every multiple of the interval, and at most four marked steps.
      const std::int64_t rows =
          estimate.figures->run.steps.lastStep / *every + 1 + 4;
      if (rows > kMaxTraceRows) {
        return std::unexpected(
            "the trace has about " + Plural(rows, "row") +
            ", more than the server writes for one request (" +
            std::to_string(kMaxTraceRows) + "); take a longer --every");
      }
      return {};
    }
    default:
      return {};
  }
}

std::string_view ContentType(const Arguments& arguments, bool chart) {
  if (chart || arguments.command == Command::kPlot) return kSvgType;
  const bool rows = arguments.command == Command::kBatch ||
                    arguments.command == Command::kSweep;
  if (arguments.command == Command::kTrace) {
    switch (arguments.trace.format) {
      case formats::TraceFormat::kTable:
        return kTextType;
      case formats::TraceFormat::kCsv:
        return kCsvType;
      case formats::TraceFormat::kJson:
        return kJsonLinesType;
    }
  }
  switch (arguments.format) {
    case formats::OutputFormat::kReport:
      return kTextType;
    case formats::OutputFormat::kCsv:
      return kCsvType;
    case formats::OutputFormat::kJson:
      return rows && !arguments.sweep.count ? kJsonLinesType : kJsonType;
  }
  return kTextType;
}

commands::Outcome Run(const Arguments& arguments,
                      const commands::CommandIo& io) {
  switch (arguments.command) {
    case Command::kEstimate:
      return commands::RunEstimate(arguments, io);
    case Command::kTrace:
      return commands::RunTraceCommand(arguments, io);
    case Command::kMatch:
      return commands::RunMatch(arguments, io);
    case Command::kSweep:
      return commands::RunSweep(arguments, 1, io);
    case Command::kBatch:
      return commands::RunBatch(arguments, 1, io);
    case Command::kPlot:
      return commands::RunPlot(arguments, io);
    default:
      return {commands::kExitUsage, "not an API endpoint"};
  }
}

// Where a request asks for a chart: sweep's {"plot": true}; false and
// null ask for none. Removed from `members`, since the command line's
// --plot names a file.
[[nodiscard]] std::expected<bool, std::string> TakeChartMember(
    std::vector<Member>& members) {
  const auto plot =
      std::ranges::find(members, std::string("plot"), &Member::key);
  if (plot == members.end()) return false;
  const Member::Kind kind = plot->kind;
  members.erase(plot);
  if (kind == Member::Kind::kText) {
    return std::unexpected(std::string(
        "plot is true or false: the chart is the answer, not a file"));
  }
  return kind == Member::Kind::kTrue;
}

std::string EndpointList() {
  std::string list;
  for (const Endpoint& endpoint : kEndpoints) {
    if (!list.empty()) list += ", ";
    list += endpoint.name;
  }
  return list;
}

// The system GET /api/parameters is asked for: "units=imperial" or
// "units=metric", imperial when not given.
[[nodiscard]] std::expected<UnitSystem, std::string> CatalogSystem(
    std::string_view query) {
  auto members = ParseQueryMembers(query);
  if (!members) return std::unexpected(members.error());
  UnitSystem system = UnitSystem::kImperial;
  for (const Member& member : *members) {
    if (member.key != "units") {
      return std::unexpected(
          "/api/parameters takes units=imperial or "
          "units=metric, not " +
          values::Quoted(member.key));
    }
    if (member.kind == Member::Kind::kText && member.text == "metric") {
      system = UnitSystem::kMetric;
    } else if (member.kind != Member::Kind::kText ||
               member.text != "imperial") {
      return std::unexpected("units " + values::Quoted(member.text) +
                             " is imperial or metric");
    }
  }
  return system;
}

// A value of `parameter` as the catalog writes it in `unit`: a count as
// it is, a float as the shortest text of the unit that reads back as it.
std::string ValueIn(const ParameterValue& value, const Unit& unit) {
  if (const float* number = std::get_if<float>(&value)) {
    return values::ShortestTextIn(*number, unit);
  }
  return values::ValueText(value);
}

// The shortest text that reads back as `value`.
std::string DoubleText(double value) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

// The unit a value of `unit` is written with after its number, where the
// program's unit is not also the unit: "kg", "m2" (not "m²"), "kg/m3".
std::string_view InputUnit(const Unit& unit) {
  if (unit.perProgramUnit == 1.0) return {};
  switch (unit.quantity) {
    case Quantity::kArea:
      return "m2";
    case Quantity::kDensity:
      return "kg/m3";
    default:
      return unit.symbol;
  }
}

}  // namespace

ApiAnswer ErrorAnswer(int httpStatus, std::string_view message) {
  ApiAnswer answer;
  answer.httpStatus = httpStatus;
  answer.contentType = kJsonType;
  formats::JsonObject object(answer.body);
  object.String("error", message);
  object.Close();
  answer.body.push_back('\n');
  answer.exitStatus = commands::kExitUsage;
  return answer;
}

ApiAnswer AnswerPost(const ApiRequest& request) {
  const auto endpoint =
      std::ranges::find(kEndpoints, request.endpoint, &Endpoint::name);
  if (endpoint == std::end(kEndpoints)) {
    return ErrorAnswer(404, "no endpoint " + values::Quoted(request.endpoint) +
                                " under /api/ (accepted: " + EndpointList() +
                                ", and GET parameters)");
  }
  const bool csvBody = request.bodyKind == ApiRequest::Body::kCsv;
  if (endpoint->command == Command::kBatch && !csvBody) {
    return ErrorAnswer(415,
                       "batch reads a CSV file: send it as the request body "
                       "with Content-Type text/csv, the options in the query "
                       "string");
  }
  if (csvBody && endpoint->command != Command::kBatch &&
      endpoint->command != Command::kPlot) {
    return ErrorAnswer(415, std::string(endpoint->name) +
                                " reads no file: send its options as a JSON "
                                "object with Content-Type application/json");
  }
  auto members = csvBody ? ParseQueryMembers(request.query)
                         : ParseJsonMembers(request.body);
  if (!members) return ErrorAnswer(400, members.error());
  bool chart = false;
  if (endpoint->command == Command::kSweep) {
    auto taken = TakeChartMember(*members);
    if (!taken) return ErrorAnswer(400, taken.error());
    chart = *taken;
  }
  auto arguments = ArgumentsOf(endpoint->command, *members);
  if (!arguments) return ErrorAnswer(400, arguments.error());
  if (auto allowed = CheckAllowed(*arguments); !allowed) {
    return ErrorAnswer(400, allowed.error());
  }
  if (auto within = CheckWithinCaps(*arguments, request.body); !within) {
    return ErrorAnswer(413, within.error());
  }

  std::string rows;
  std::string svg;
  ApiAnswer answer;
  commands::CommandIo io;
  io.open = [&rows, &svg](const std::optional<std::string>& path)
      -> std::expected<running::Output, running::WriteError> {
    return running::Output::Memory(path ? svg : rows);
  };
  io.note = [&answer](std::string_view note) {
    answer.notes.emplace_back(note);
  };
  MemorySource source(request.body);
  if (endpoint->command == Command::kPlot) {
    arguments->outputPath = std::string(kChartName);
  }
  if (chart) arguments->sweep.plotPath = std::string(kChartName);
  if (csvBody) {
    io.input = &source;
    io.inputName = kBodyName;
    if (endpoint->command == Command::kPlot) {
      arguments->plot.batchPath = std::string(kBodyName);
    }
  }

  const commands::Outcome outcome = Run(*arguments, io);
  const bool drawn = chart || endpoint->command == Command::kPlot;
  std::string& body = drawn ? svg : rows;
  if (outcome.status == commands::kExitUsage ||
      outcome.status == commands::kExitWriteFailed || body.empty()) {
    ApiAnswer error =
        ErrorAnswer(outcome.status == commands::kExitWriteFailed ? 500 : 400,
                    outcome.message);
    error.exitStatus = outcome.status;
    return error;
  }
  answer.contentType = ContentType(*arguments, chart);
  answer.body = std::move(body);
  answer.exitStatus = outcome.status;
  if (!outcome.message.empty()) answer.notes.push_back(outcome.message);
  return answer;
}

ApiAnswer Catalog(std::string_view query) {
  const auto system = CatalogSystem(query);
  if (!system) return ErrorAnswer(400, system.error());
  const bool metric = *system == UnitSystem::kMetric;
  ApiAnswer answer;
  answer.contentType = kJsonType;
  std::string& out = answer.body;
  out = metric ? "{\"units\":\"metric\"," : "{\"units\":\"imperial\",";
  out += "\"parameters\":[";
  bool first = true;
  for (const Parameter& parameter : kCommandLineParameters) {
    if (!first) out.push_back(',');
    first = false;
    const Unit& unit = UnitOf(parameter.quantity, *system);
    formats::JsonObject object(out);
    object.String("option", values::OptionName(parameter.id));
    object.String("column", ColumnInUnit(parameter.column, unit));
    object.String("label", values::FieldLabel(parameter.id));
    object.String("unit", unit.symbol);
    object.String("inputUnit", InputUnit(unit));
    object.String("perProgramUnit", DoubleText(unit.perProgramUnit));
    object.Boolean("integer", parameter.isInteger());
    // The frontal area has no default: without it, it is computed.
    if (parameter.id == ParameterId::kFrontalArea) {
      object.Null("default");
    } else {
      object.String("default", ValueIn(parameter.defaultValue, unit));
    }
    object.String("lowest", ValueIn(parameter.physicalLowest, unit));
    object.String("highest", ValueIn(parameter.physicalHighest, unit));
    object.String("modelLowest", ValueIn(parameter.lowest, unit));
    object.String("modelHighest", ValueIn(parameter.highest, unit));
    object.String("range",
                  parameter.id == ParameterId::kQuarterMileShifts
                      ? "0 to available shifts, or auto"
                  : metric ? ValueIn(parameter.physicalLowest, unit) + " to " +
                                 ValueIn(parameter.physicalHighest, unit)
                           : values::RangeText(parameter));
    object.Boolean("solvable", IsSolvable(parameter.id));
    // Two targets solve a parameter solved first with one that is not.
    object.Boolean("solvedFirst", commands::SolvedFirst(parameter.id));
    object.Close();
  }
  out += "],\"figures\":[";
  first = true;
  for (const Figure& figure : kFigures) {
    if (!first) out.push_back(',');
    first = false;
    const Unit& unit = UnitOf(figure.quantity, *system);
    formats::JsonObject object(out);
    object.String("column", formats::FigureColumn(figure, *system));
    object.String("label", formats::FigureLabel(figure.id));
    object.String("unit", unit.symbol);
    object.Boolean("matchable", figure.matchable);
    object.Close();
  }
  out += "],\"gearboxes\":[";
  first = true;
  for (const GearboxKind& kind : kGearboxes) {
    if (!first) out.push_back(',');
    first = false;
    formats::JsonObject object(out);
    object.String("name", kind.name);
    object.String("shiftTime", values::ValueText(kind.shiftTime));
    object.Close();
  }
  out += "]}\n";
  return answer;
}

}  // namespace quorvel::server
