// trace's answer under /api/v1/ as data: the vehicle, figures and marks as
// estimate's answer gives them, then the run's rows at every interval and
// marked step as arrays a client draws from, the notes the command line
// would write on standard error and its exit status.

#ifndef QUORVEL_SERVER_TRACE_ANSWER_H_
#define QUORVEL_SERVER_TRACE_ANSWER_H_

#include <expected>

#include "commands/command_line.h"
#include "server/api.h"
#include "server/api_error.h"

namespace quorvel::server {

// trace's answer for `arguments`, its notes and exit status also beside
// the body as AnswerPost gives them. The body: "units", "vehicle",
// "hasSolution", "figures", "marks" (AppendEstimateParts), then "points":
// {"columns": [{"name": "time_s", "unit": "s"}, ..., {"name": "event",
// "unit": null}], "rows": [[t, v, d, f, event or null], ...]} as the
// command line's trace writes its rows (null without a solution), "notes"
// and "exitStatus" (1 without a solution, with its note, as the command
// line ends). Errors: the vehicle's and --every's, with the member each is
// about.
[[nodiscard]] std::expected<ApiAnswer, ApiError> TraceData(
    const commands::Arguments& arguments);

}  // namespace quorvel::server

#endif  // QUORVEL_SERVER_TRACE_ANSWER_H_
