// The members a request to /api/v1/ may give, as JSON Schema (2020-12, as
// OpenAPI 3.1 takes it), made from the option table and the parameter
// table: each member with its type, what it does, its unit in either
// system, its default and the range the server accepts, so that the
// description cannot drift from what the typed reader reads.

#ifndef QUORVEL_SERVER_OPENAPI_MEMBERS_H_
#define QUORVEL_SERVER_OPENAPI_MEMBERS_H_

#include <nlohmann/json.hpp>

#include "commands/command_line.h"

namespace quorvel::server {

// The schema of a JSON request body of `command` (estimate, trace, match,
// sweep or plot): an object of the members the subcommand takes by their
// exact names, no other. A vehicle option is a number (in the unit of the
// request's "units": lb, or kg in metric) or a string that may carry its
// unit; its range is given in the unit of each system (minimum and maximum
// under if "units" is "metric", else the imperial ones) and its unit as
// "x-unit": {"imperial": "lb", "metric": "kg"}. A flag is true, or false or
// null for not given; another option a string (or a number where it takes
// one), or null or false for not given. The options the server refuses
// (help, output, jobs, a chart's or a batch's file) are left out; sweep's
// "plot" is a flag asking for the chart and estimate's "points" asks for
// the run's points.
[[nodiscard]] nlohmann::ordered_json RequestSchema(commands::Command command);

// The query parameters of a request whose body is a CSV file (batch, and
// plot of a file): each option of `command` as a parameter object of
// OpenAPI, its value a string, a flag given bare ("formulas") or
// "formulas=true".
[[nodiscard]] nlohmann::ordered_json QueryParameters(commands::Command command);

}  // namespace quorvel::server

#endif  // QUORVEL_SERVER_OPENAPI_MEMBERS_H_
