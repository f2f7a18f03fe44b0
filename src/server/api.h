// The JSON API: the subcommands estimate, trace, match, sweep, batch and
// plot answering HTTP requests with exactly what they write on the command
// line. A request's members are the subcommand's options by their exact
// long names ({"horsepower": "300", "format": "json"}), no abbreviation: a
// member name is a contract. They fill the command line's arguments
// through its option table (commands::ArgumentsOfOptions), each value read
// by the command line's own reader for that option, without getopt and so
// without a lock; the subcommand runs with memory in place of its files,
// so the figures, column names, number rules and messages are the command
// line's. Nothing
// a request says can touch a file: --output, --plot FILE and --batch FILE
// are refused, a batch's file is the request's body, and a chart is the
// answer itself.

#ifndef QUORVEL_SERVER_API_H_
#define QUORVEL_SERVER_API_H_

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "server/api_error.h"

namespace quorvel::server {

// The largest request body the server reads; the HTTP layer answers a
// larger one with 413.
inline constexpr std::size_t kMaxBodyBytes = 1 << 20;
// The most combinations of a sweep, rows of a batch and rows of a trace one
// request may ask for: each is computed on the request's thread, and its
// answer held in memory until sent. More is answered with 413.
inline constexpr std::int64_t kMaxSweepRows = 10'000;
inline constexpr std::int64_t kMaxBatchRows = 10'000;
inline constexpr std::int64_t kMaxTraceRows = 100'000;

struct ApiRequest {
  std::string_view endpoint;  // "estimate", the path after "/api/"
  enum class Body { kJson, kCsv };
  Body bodyKind = Body::kJson;
  std::string_view body;
  // For a CSV body, the options as query parameters ("format=json").
  std::string_view query;
  // Where the rows of batch, sweep and trace go as they are written, with
  // the answer's content type, in place of the answer's body (which is
  // then left empty); a failed write stops the subcommand. Empty: into the
  // body.
  std::function<std::expected<void, std::string>(std::string_view type,
                                                 std::string_view bytes)>
      rows = {};
  // Asked between the rows of an answer that is not streamed (a chart's,
  // whose rows are then not kept): true stops the subcommand as a failed
  // write does. Empty: never.
  std::function<bool()> stopped = {};
};

struct ApiAnswer {
  int httpStatus = 200;
  std::string contentType;
  std::string body;
  // The exit status the command line would end with, and the lines it
  // would write on standard error beside a result (an answer out of reach,
  // rows rejected, columns copied), without the program's name.
  int exitStatus = 0;
  std::vector<std::string> notes;
};

// The answer to a POST of `request`; safe to call from several threads at
// once. Errors are JSON objects {"error": MESSAGE}: 400 with the command
// line's message (without its pointer to --help) for what it refuses, for
// a member that names no option of the endpoint ("unknown member 'horse';
// did you mean 'horsepower'?") and for a trace without a solution; 404 for an
// unknown endpoint; 413 past a cap; 415 for a batch sent as JSON.
ApiAnswer AnswerPost(const ApiRequest& request);

// The answer to a POST under /api/v1/: the same checks as AnswerPost, every
// error in the data shape of api_error.h (DataErrorAnswer), each with the
// member it is about and its code (a sweep's list or range too).
// estimate, match, trace, sweep and batch answer their parts as data
// (estimate_answer.h, where "points": true or a count adds the run's
// points; match_answer.h; trace_answer.h; rows_answer.h) unless the
// request gives "format", which asks for the command line's bytes as
// AnswerPost answers them; plot and a sweep's {"plot": true} answer the
// chart as AnswerPost does. A member given as a JSON number is in the unit
// of the request's system ("units": "metric": kg, kW, m2, kg/m3, and mm for
// a spec sheet's lengths), where AnswerPost reads it in the program's
// unit. Safe to call from several threads at once.
ApiAnswer AnswerPostV1(const ApiRequest& request);

// The answer to GET /api/parameters: the vehicle options (option and
// column names, unit, default, the accepted and the model's ranges), the
// figures (column, label, unit, whether match can aim at them), the
// parameters match can solve (and which of them a pair solves first) and
// the gearbox kinds with their shift times, as one JSON object: what the
// page builds its fields from. `query` may ask for a system of units,
// "units=imperial" (the default) or "units=metric": then the columns are
// renamed for it as the rows name them (formats::FigureColumn: weight_kg,
// power_kw, top_speed_kmh, zero_to_sixty_mph_s), the
// units are its, the values and ranges are the shortest texts of its unit
// that read back as the program's floats (so a slider between two limits
// stays within them), and each option says the unit a value is written
// with ("inputUnit": "kg"; empty where the program's unit serves both)
// and how many of its unit make one of the program's, the double nearest
// as its shortest text ("perProgramUnit": "0.45359237"), for converting a
// field's text. The object's "units" member names the system. Errors: 400 for
// another parameter or system, in the data shape when `versioned`
// (GET /api/v1/parameters).
ApiAnswer Catalog(std::string_view query = {}, bool versioned = false);

// Whether `endpoint` (the path after "/api/" or "/api/v1/") is read with
// GET: "parameters", and under /api/v1/ "openapi.json".
bool IsGetEndpoint(std::string_view endpoint, bool versioned);

// The answer to a GET of such an endpoint with `query`: Catalog, or the
// API's OpenAPI 3.1 description (openapi_document.h).
ApiAnswer AnswerGet(std::string_view endpoint, std::string_view query,
                    bool versioned);

// An error answer: {"error": message} with `httpStatus`.
ApiAnswer ErrorAnswer(int httpStatus, std::string_view message);

// An error answer under /api/v1/: {"error": {"message", "member", "code"}}
// with the error's status and exit status.
ApiAnswer DataErrorAnswer(const ApiError& error);

}  // namespace quorvel::server

#endif  // QUORVEL_SERVER_API_H_
