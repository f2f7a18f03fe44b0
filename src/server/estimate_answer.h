// estimate's answer under /api/v1/ as data: the parts a client shows,
// named, instead of the report's lines. The vehicle as it was read (each
// value with its unit, whether it was given and whether it lies outside
// the model's ranges), the figures (each with its number, the text the
// report prints and its unit), the marks, the notes the command line would
// write on standard error and its exit status; on request, the run's
// points as a chart draws them.

#ifndef QUORVEL_SERVER_ESTIMATE_ANSWER_H_
#define QUORVEL_SERVER_ESTIMATE_ANSWER_H_

#include <expected>
#include <span>
#include <string>

#include "commands/command_line.h"
#include "model/command_line_parameters.h"
#include "model/estimate.h"
#include "server/api.h"
#include "server/api_error.h"

namespace quorvel::server {

// The most points an answer carries.
inline constexpr int kMostPoints = 800;

// Appends the members "units", "law" (the law of motion's name, as --law
// takes it), "vehicle", "hasSolution" (false when the run does not pass
// the quarter mile), "figures" and "marks" of the answer for `vehicle` and
// its `estimate` (with `marks`) into the object `out` is writing, without
// braces: the figures keyed by column in `units`' names ({"top_speed_mph":
// {"label", "value", "text", "unit"}}), value and text null for a figure
// the run does not reach; `given` are the parameters the request gave.
// With `intervals`, under the road law, each figure with a band
// (model/figure_bands.h) also has "low" and "high", each {"value", "text"}
// in the figure's unit, or null where the figure is.
void AppendEstimateParts(std::string& out, const VehicleInput& vehicle,
                         const Estimate& estimate,
                         std::span<const ParameterId> given,
                         std::span<const Mark> marks, UnitSystem units,
                         formats::NumberStyle numbers, bool intervals = false);

// estimate's answer for `arguments`, its notes and exit status also beside
// the body as AnswerPost gives them. The body: the parts above, then
// "notes", "exitStatus" and, with `points` > 0, "points": the run traced
// every 20 ms, reduced as a chart reduces a curve to at most `points`
// points, as {"columns": ["time_s", "speed_mph", "distance_ft"], "rows":
// [[t, v, d], ...]} in `arguments`' units (null without a solution).
// Errors: the vehicle's, with the member each is about.
// Precondition: 0 <= points <= kMostPoints.
[[nodiscard]] std::expected<ApiAnswer, ApiError> EstimateData(
    const commands::Arguments& arguments, int points);

}  // namespace quorvel::server

#endif  // QUORVEL_SERVER_ESTIMATE_ANSWER_H_
