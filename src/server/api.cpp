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
#include "formats/batch_rows.h"
#include "formats/csv_reader.h"
#include "formats/figure_words.h"
#include "formats/json_writer.h"
#include "formats/unit_columns.h"
#include "model/command_line_parameters.h"
#include "model/estimate.h"
#include "model/figures.h"
#include "model/gearbox.h"
#include "model/match_figure.h"
#include "server/answer_cells.h"
#include "server/api_error.h"
#include "server/estimate_answer.h"
#include "server/match_answer.h"
#include "server/number_units.h"
#include "server/openapi_document.h"
#include "server/request_members.h"
#include "server/rows_answer.h"
#include "server/trace_answer.h"
#include "values/parameter_text.h"
#include "values/sweep_axis.h"
#include "values/unit_value.h"
#include "values/vehicle_options.h"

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

ApiError MembersRefusal(const MembersError& error) {
  if (error.tooLarge) {
    return {413, error.message, error.member, ErrorCode::kTooLarge};
  }
  return {
      400, error.message, error.member,
      error.givenTwice ? ErrorCode::kDuplicateMember : ErrorCode::kBadRequest};
}

// The arguments the command line would have for `members`, each found by
// its exact name: a text is the option's value, true sets a flag, false
// and null leave the option out.
[[nodiscard]] std::expected<Arguments, ApiError> ArgumentsOf(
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
  if (!arguments) return std::unexpected(RefusalOf(arguments.error()));
  return std::move(*arguments);
}

// An error for what a request may not ask of the server: files, threads,
// help.
[[nodiscard]] std::expected<void, ApiError> CheckAllowed(
    const Arguments& arguments) {
  const auto refuse = [](std::string_view member, std::string message) {
    return std::unexpected(ApiError{
        400, std::move(message), std::string(member), ErrorCode::kNotAllowed});
  };
  if (arguments.help) {
    return refuse("help",
                  "--help is the command line's; the API is described "
                  "in the README");
  }
  if (arguments.outputPath) {
    return refuse("output",
                  "--output writes a file, and the server touches none: the "
                  "answer is the response");
  }
  if (arguments.plot.batchPath) {
    return refuse("batch",
                  "--batch reads a file, and the server touches none: send "
                  "the CSV as the request body (Content-Type: text/csv)");
  }
  if (arguments.run.jobs) {
    return refuse("jobs",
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

// A CSV body's records after its header, counted up to one past a limit,
// and the columns of the rows a batch writes for it (none when the header
// does not read: the subcommand describes a malformed body).
struct CsvShape {
  std::int64_t records = 0;
  std::int64_t columns = 0;
};

CsvShape ShapeOf(std::string_view body, std::int64_t limit,
                 const Arguments& arguments) {
  MemorySource source(body);
  formats::CsvReader reader(source);
  CsvShape shape;
  if (auto header = reader.Next(); header && *header && !reader.passedLimit()) {
    const auto mapped =
        formats::MapColumns(reader.fields(), reader.separator() == ';');
    if (mapped) {
      shape.columns = RowColumnCount(arguments, mapped->name.has_value(),
                                     mapped->passedNames);
    }
  } else {
    return shape;
  }
  while (shape.records <= limit) {
    auto next = reader.Next();
    if (!next || !*next) break;
    ++shape.records;
  }
  return shape;
}

ApiError TooLarge(std::string message, std::string_view member = {}) {
  return {413, std::move(message), std::string(member), ErrorCode::kTooLarge};
}

std::string Plural(std::int64_t count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) +
         (count == 1 ? "" : "s");
}

// An error when a request passes a cap: the 413 answer's message, and
// for a trace the member that would bring it within.
[[nodiscard]] std::expected<void, ApiError> CheckWithinCaps(
    const Arguments& arguments, std::string_view body) {
  switch (arguments.command) {
    case Command::kSweep: {
      // --count computes no row.
      const auto grid = commands::SweepGrid::Make(arguments);
      if (!grid || arguments.sweep.count) return {};
      if (grid->rows() > kMaxSweepRows) {
        return std::unexpected(
            TooLarge("the sweep has " + Plural(grid->rows(), "combination") +
                     ", more than the server computes for one request (" +
                     std::to_string(kMaxSweepRows) +
                     "); the command line has no such limit"));
      }
      return CheckAnswerCells(arguments, grid->rows(),
                              RowColumnCount(arguments, false));
    }
    case Command::kBatch: {
      const CsvShape shape = ShapeOf(body, kMaxBatchRows, arguments);
      if (shape.records > kMaxBatchRows) {
        return std::unexpected(TooLarge(
            "the batch has more than " + std::to_string(kMaxBatchRows) +
            " rows, more than the server computes for one request; the "
            "command line has no such limit"));
      }
      return CheckAnswerCells(arguments, shape.records, shape.columns);
    }
    case Command::kTrace: {
      const auto vehicle = commands::VehicleFromOptions(arguments);
      const auto every = commands::TraceEverySteps(arguments);
      if (!vehicle || !every) return {};
      const Estimate estimate = EstimateVehicle(vehicle->spec, vehicle->fixed);
      if (!estimate.figures) return {};
      // Every multiple of the interval, at most four marked steps and one
      // for each mark.
      const std::int64_t rows =
          estimate.figures->run.steps.lastStep / *every + 1 + 4 +
          static_cast<std::int64_t>(arguments.marks.size());
      if (rows > kMaxTraceRows) {
        return std::unexpected(TooLarge(
            "the trace has about " + Plural(rows, "row") +
                ", more than the server writes for one request (" +
                std::to_string(kMaxTraceRows) + "); take a longer --every",
            "every"));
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
[[nodiscard]] std::expected<bool, ApiError> TakeChartMember(
    std::vector<Member>& members) {
  const auto plot =
      std::ranges::find(members, std::string("plot"), &Member::key);
  if (plot == members.end()) return false;
  const Member::Kind kind = plot->kind;
  members.erase(plot);
  if (kind == Member::Kind::kText) {
    return std::unexpected(ApiError{
        400, "plot is true or false: the chart is the answer, not a file",
        "plot", ErrorCode::kBadValue});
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
[[nodiscard]] std::expected<UnitSystem, ApiError> CatalogSystem(
    std::string_view query) {
  auto members = ReadQueryMembers(query);
  if (!members) return std::unexpected(MembersRefusal(members.error()));
  UnitSystem system = UnitSystem::kImperial;
  for (const Member& member : *members) {
    if (member.key != "units") {
      return std::unexpected(ApiError{400,
                                      "/api/parameters takes units=imperial "
                                      "or units=metric, not " +
                                          values::Quoted(member.key),
                                      member.key, ErrorCode::kUnknownMember});
    }
    if (member.kind == Member::Kind::kText && member.text == "metric") {
      system = UnitSystem::kMetric;
    } else if (member.kind != Member::Kind::kText ||
               member.text != "imperial") {
      return std::unexpected(ApiError{
          400,
          "units " + values::Quoted(member.text) + " is imperial or metric",
          member.key, ErrorCode::kBadValue});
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

// The unversioned paths' error for `error`: its status and message.
ApiAnswer ErrorAnswer(const ApiError& error) {
  ApiAnswer answer = server::ErrorAnswer(error.httpStatus, error.message);
  answer.exitStatus = error.exitStatus;
  return answer;
}

// The subcommands that read one vehicle from the options.
bool ReadsOneVehicle(Command command) {
  return command == Command::kEstimate || command == Command::kTrace ||
         command == Command::kMatch || command == Command::kPlot;
}

// A request read and checked, ready to run.
struct Prepared {
  Command command = Command::kEstimate;
  Arguments arguments;
  bool chart = false;  // sweep's {"plot": true}
  bool csvBody = false;
  // Under /api/v1/: whether the request asked for the command line's
  // bytes ("format"), and how many of the run's points estimate adds.
  bool formatGiven = false;
  int points = 0;
};

// Where a versioned estimate asks for the run's points: {"points": true}
// for kMostPoints, a whole number from 2 to kMostPoints for that many,
// false or null for none. Removed from `members`: no option of that name.
[[nodiscard]] std::expected<int, ApiError> TakePointsMember(
    std::vector<Member>& members) {
  const auto found =
      std::ranges::find(members, std::string("points"), &Member::key);
  if (found == members.end()) return 0;
  const Member member = *found;
  members.erase(found);
  if (member.kind == Member::Kind::kTrue) return kMostPoints;
  if (member.kind != Member::Kind::kText) return 0;
  int count = 0;
  const char* end = member.text.data() + member.text.size();
  const auto read = std::from_chars(member.text.data(), end, count);
  if (read.ec != std::errc() || read.ptr != end || count < 2 ||
      count > kMostPoints) {
    return std::unexpected(ApiError{
        400,
        "points " + values::Quoted(member.text) +
            " is true or a whole number from 2 to " +
            std::to_string(kMostPoints),
        "points",
        read.ec == std::errc() && read.ptr == end ? ErrorCode::kOutOfRange
                                                  : ErrorCode::kBadValue});
  }
  return count;
}

// Reads `request` into the subcommand's arguments and checks what every
// path checks: the endpoint, the body's kind, the members, what the server
// refuses and its caps. `versioned` for /api/v1/, where estimate also
// takes "points".
[[nodiscard]] std::expected<Prepared, ApiError> Prepare(
    const ApiRequest& request, bool versioned) {
  const auto endpoint =
      std::ranges::find(kEndpoints, request.endpoint, &Endpoint::name);
  if (endpoint == std::end(kEndpoints)) {
    return std::unexpected(
        ApiError{404,
                 "no endpoint " + values::Quoted(request.endpoint) + " under " +
                     (versioned ? "/api/v1/" : "/api/") +
                     " (accepted: " + EndpointList() +
                     (versioned ? ", and GET parameters and openapi.json)"
                                : ", and GET parameters)"),
                 {},
                 ErrorCode::kNotFound});
  }
  Prepared prepared;
  prepared.command = endpoint->command;
  prepared.csvBody = request.bodyKind == ApiRequest::Body::kCsv;
  if (endpoint->command == Command::kBatch && !prepared.csvBody) {
    return std::unexpected(
        ApiError{415,
                 "batch reads a CSV file: send it as the request body "
                 "with Content-Type text/csv, the options in the query "
                 "string",
                 {},
                 ErrorCode::kUnsupportedMediaType});
  }
  if (prepared.csvBody && endpoint->command != Command::kBatch &&
      endpoint->command != Command::kPlot) {
    return std::unexpected(
        ApiError{415,
                 std::string(endpoint->name) +
                     " reads no file: send its options as a JSON object with "
                     "Content-Type application/json",
                 {},
                 ErrorCode::kUnsupportedMediaType});
  }
  auto members = prepared.csvBody ? ReadQueryMembers(request.query)
                                  : ReadJsonMembers(request.body);
  if (!members) return std::unexpected(MembersRefusal(members.error()));
  if (endpoint->command == Command::kSweep) {
    auto taken = TakeChartMember(*members);
    if (!taken) return std::unexpected(taken.error());
    prepared.chart = *taken;
  }
  if (versioned && endpoint->command == Command::kEstimate) {
    auto points = TakePointsMember(*members);
    if (!points) return std::unexpected(points.error());
    prepared.points = *points;
  }
  if (versioned) WriteNumbersUnits(*members);
  prepared.formatGiven =
      std::ranges::any_of(members.value(), [](const Member& m) {
        return m.key == "format" && m.kind == Member::Kind::kText;
      });
  auto arguments = ArgumentsOf(endpoint->command, *members);
  if (!arguments) return std::unexpected(arguments.error());
  if (auto allowed = CheckAllowed(*arguments); !allowed) {
    return std::unexpected(allowed.error());
  }
  if (auto within = CheckWithinCaps(*arguments, request.body); !within) {
    return std::unexpected(within.error());
  }
  prepared.arguments = std::move(*arguments);
  return prepared;
}

// What a subcommand wrote and said: its outcome, its rows (or report) and
// chart, and its notes on standard error.
struct Captured {
  commands::Outcome outcome;
  std::string rows;
  std::string svg;
  std::vector<std::string> notes;
  std::size_t streamed = 0;  // bytes of rows handed on as they were written
};

// Whether the rows of a run are handed to the request's `rows` as they are
// written (the command line's bytes are the answer) or kept in `rows` (an
// answer made from them afterwards).
enum class Rows { kStreamed, kKept };

// Runs the subcommand of `prepared` as the command line would, with memory
// in place of its files and the request's body as its input.
[[nodiscard]] Captured RunCaptured(Prepared& prepared,
                                   const ApiRequest& request, Rows rowsGo) {
  Arguments& arguments = prepared.arguments;
  Captured captured;
  commands::CommandIo io;
  const bool drawn = prepared.chart || prepared.command == Command::kPlot;
  io.open = [&](const std::optional<std::string>& path)
      -> std::expected<running::Output, running::WriteError> {
    if (path) return running::Output::Memory(captured.svg);
    if (rowsGo == Rows::kStreamed && request.rows && !drawn) {
      return running::Output::Stream([&](std::string_view bytes) {
        captured.streamed += bytes.size();
        return request.rows(ContentType(arguments, false), bytes);
      });
    }
    if (!request.stopped) return running::Output::Memory(captured.rows);
    // A chart's rows are no part of its answer: dropped as they come,
    // where the stop is asked.
    return running::Output::Stream(
        [&](std::string_view bytes) -> std::expected<void, std::string> {
          if (request.stopped()) return std::unexpected(std::string("stopped"));
          if (!drawn) captured.rows.append(bytes);
          return {};
        });
  };
  io.note = [&captured](std::string_view note) {
    captured.notes.emplace_back(note);
  };
  io.stopped = request.stopped;
  MemorySource source(request.body);
  if (prepared.command == Command::kPlot) {
    arguments.outputPath = std::string(kChartName);
  }
  if (prepared.chart) arguments.sweep.plotPath = std::string(kChartName);
  if (prepared.csvBody) {
    io.input = &source;
    io.inputName = kBodyName;
    if (prepared.command == Command::kPlot) {
      arguments.plot.batchPath = std::string(kBodyName);
    }
  }
  captured.outcome = Run(arguments, io);
  return captured;
}

// The error of a subcommand that ended with a usage error or a failed
// write.
ApiError FailureOf(const commands::Outcome& outcome) {
  const bool failed = outcome.status == commands::kExitWriteFailed;
  return ApiError{failed ? 500 : 400,
                  outcome.message,
                  {},
                  failed ? ErrorCode::kWriteFailed : ErrorCode::kBadRequest,
                  outcome.status};
}

// Runs the subcommand of `prepared` as the command line would: its
// output as the answer, its notes and exit status beside it.
[[nodiscard]] std::expected<ApiAnswer, ApiError> Execute(
    Prepared& prepared, const ApiRequest& request) {
  Captured captured = RunCaptured(prepared, request, Rows::kStreamed);
  const commands::Outcome& outcome = captured.outcome;
  const bool drawn = prepared.chart || prepared.command == Command::kPlot;
  std::string& body = drawn ? captured.svg : captured.rows;
  if (outcome.status == commands::kExitUsage ||
      outcome.status == commands::kExitWriteFailed ||
      (body.empty() && captured.streamed == 0)) {
    return std::unexpected(FailureOf(outcome));
  }
  ApiAnswer answer;
  answer.contentType = ContentType(prepared.arguments, prepared.chart);
  answer.body = std::move(body);
  answer.exitStatus = outcome.status;
  answer.notes = std::move(captured.notes);
  if (!outcome.message.empty()) answer.notes.push_back(outcome.message);
  return answer;
}

// The columns of a sweep's or batch's rows when none was written: the
// header the subcommand writes in CSV for the same request.
[[nodiscard]] std::vector<std::string> HeaderColumns(
    const Prepared& prepared, const ApiRequest& request) {
  Prepared again = prepared;
  again.arguments.format = formats::OutputFormat::kCsv;
  const Captured captured = RunCaptured(again, request, Rows::kKept);
  MemorySource source(captured.rows);
  formats::CsvReader reader(source);
  auto header = reader.Next();
  if (!header || !*header) return {};
  return std::vector<std::string>(reader.fields().begin(),
                                  reader.fields().end());
}

// sweep's and batch's answer as data: the subcommand's rows in JSON Lines
// gathered by RowsBody.
[[nodiscard]] std::expected<ApiAnswer, ApiError> RowsData(
    Prepared& prepared, const ApiRequest& request) {
  prepared.arguments.format = formats::OutputFormat::kJson;
  Captured captured = RunCaptured(prepared, request, Rows::kKept);
  const commands::Outcome& outcome = captured.outcome;
  if (outcome.status == commands::kExitUsage ||
      outcome.status == commands::kExitWriteFailed) {
    return std::unexpected(FailureOf(outcome));
  }
  ApiAnswer answer;
  answer.notes = std::move(captured.notes);
  if (!outcome.message.empty()) answer.notes.push_back(outcome.message);
  answer.exitStatus = outcome.status;
  const std::string_view rows = captured.rows;
  const std::vector<std::string> columns =
      prepared.arguments.sweep.count ? std::vector<std::string>()
      : rows.empty()                 ? HeaderColumns(prepared, request)
                                     : RowKeys(rows.substr(0, rows.find('\n')));
  answer.contentType = kJsonType;
  answer.body = RowsBody(prepared.arguments, columns, rows, answer.notes,
                         answer.exitStatus);
  return answer;
}

}  // namespace

ApiAnswer DataErrorAnswer(const ApiError& error) {
  ApiAnswer answer;
  answer.httpStatus = error.httpStatus;
  answer.contentType = kJsonType;
  answer.body = ErrorBody(error);
  answer.exitStatus = error.exitStatus;
  return answer;
}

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
  auto prepared = Prepare(request, false);
  if (!prepared) return ErrorAnswer(prepared.error());
  auto answer = Execute(*prepared, request);
  if (!answer) return ErrorAnswer(answer.error());
  return std::move(*answer);
}

ApiAnswer AnswerPostV1(const ApiRequest& request) {
  auto prepared = Prepare(request, true);
  if (!prepared) return DataErrorAnswer(prepared.error());
  const Arguments& arguments = prepared->arguments;
  // A vehicle's values refused with the member each is about; the
  // subcommand would refuse the same with the message alone.
  if (ReadsOneVehicle(arguments.command) && !arguments.plot.batchPath) {
    if (auto vehicle = commands::ReadVehicleOptions(arguments); !vehicle) {
      return DataErrorAnswer(RefusalOf(vehicle.error()));
    }
  }
  // A sweep's lists and ranges refused with the member each is about.
  if (arguments.command == Command::kSweep) {
    for (const auto& [id, text] : arguments.vehicleOptions) {
      if (auto axis = values::ReadSweepAxis(ParameterOf(id), text); !axis) {
        return DataErrorAnswer(ApiError{400, axis.error(),
                                        std::string(values::OptionName(id)),
                                        ErrorCode::kBadValue});
      }
    }
  }
  std::optional<std::expected<ApiAnswer, ApiError>> data;
  if (!prepared->formatGiven && !prepared->chart) {
    switch (arguments.command) {
      case Command::kEstimate:
        data = EstimateData(arguments, prepared->points);
        break;
      case Command::kMatch:
        data = MatchData(arguments);
        break;
      case Command::kTrace:
        data = TraceData(arguments);
        break;
      case Command::kSweep:
      case Command::kBatch:
        data = RowsData(*prepared, request);
        break;
      default:
        break;
    }
  }
  if (data) {
    if (!*data) return DataErrorAnswer(data->error());
    return std::move(**data);
  }
  auto answer = Execute(*prepared, request);
  if (!answer) return DataErrorAnswer(answer.error());
  return std::move(*answer);
}

bool IsGetEndpoint(std::string_view endpoint, bool versioned) {
  return endpoint == "parameters" || (versioned && endpoint == "openapi.json");
}

ApiAnswer AnswerGet(std::string_view endpoint, std::string_view query,
                    bool versioned) {
  if (versioned && endpoint == "openapi.json") {
    ApiAnswer answer;
    answer.contentType = kJsonType;
    answer.body = OpenApiDocument();
    return answer;
  }
  return Catalog(query, versioned);
}

ApiAnswer Catalog(std::string_view query, bool versioned) {
  const auto system = CatalogSystem(query);
  if (!system) {
    return versioned ? DataErrorAnswer(system.error())
                     : ErrorAnswer(system.error());
  }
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
    object.String("help", values::OptionHelp(parameter.id));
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
    object.Boolean("byRoadLaw", figure.byRoadLaw);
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
  // The laws of motion, the default first, as the member law takes them.
  out += "],\"laws\":[\"";
  out += values::kClassicLawName;
  out += "\",\"";
  out += values::kRoadLawName;
  out += "\"]}\n";
  return answer;
}

}  // namespace quorvel::server
