// match's answer under /api/v1/ as data: each solved parameter with its
// target, its range, its value and status, the plain line that opens the
// report, then the calibrated car as estimate's answer gives a vehicle
// (its values, figures and marks), the notes the command line would write
// on standard error and its exit status.

#ifndef QUORVEL_SERVER_MATCH_ANSWER_H_
#define QUORVEL_SERVER_MATCH_ANSWER_H_

#include <expected>
#include <string>

#include "commands/command_line.h"
#include "server/api.h"
#include "server/api_error.h"

namespace quorvel::server {

// match's answer for `arguments`, its notes and exit status also beside
// the body as AnswerPost gives them; the body: {"solved": [{
// "member" (the option solved, "horsepower"), "column" (its column in the
// units, "power_kw"), "unit", "target": {"column", "value"} (as given),
// "low", "high", "value" (in the unit), "status" ("exact", "between", "out
// of reach")}, ...], "summary", then "units", "vehicle", "hasSolution",
// "figures", "marks" of the car at the values (AppendEstimateParts),
// "notes", "exitStatus"}. Errors: the query's, with "target"
// or "solve" as their member where one of them does not read or is
// missing, and a vehicle option's name where it is solved for too.
[[nodiscard]] std::expected<ApiAnswer, ApiError> MatchData(
    const commands::Arguments& arguments);

}  // namespace quorvel::server

#endif  // QUORVEL_SERVER_MATCH_ANSWER_H_
