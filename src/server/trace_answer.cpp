/*
 * Builds trace's answer under /api/v1/ as one JSON string written by hand. The vehicle is read and
 * --every is checked first, and each refusal becomes an ApiError naming its member. Then both the
 * estimate and the run trace are computed, and the estimate's parts, the points, the notes and the
 * exit status are appended in that order. The notes and exit status kept in ApiAnswer are the same
 * ones written into the body, so the body and the answer's fields agree.
 */
#include "server/trace_answer.h"

#include <optional>
#include <string>
#include <vector>

#include "commands/estimate_command.h"
#include "commands/outcome.h"
#include "commands/spec_sheet_options.h"
#include "commands/trace_command.h"
#include "formats/json_writer.h"
#include "formats/trace_table.h"
#include "model/run_trace.h"
#include "server/estimate_answer.h"

namespace quorvel::server {
namespace {

// Writes its own leading comma, so a member must already be in `out`; the columns come from the
// chosen units, and the rows are written in the same column order.
void AppendPoints(std::string& out, const std::optional<RunTrace>& trace,
                  const commands::Arguments& arguments) {
  out += ",\"points\":";
  if (!trace) {
    out += "null";
    return;
  }
  out += "{\"columns\":[";
  bool first = true;
  for (const formats::TraceColumn& column :
       formats::TraceColumns(arguments.units)) {
    if (!first) out.push_back(',');
    first = false;
    formats::JsonObject object(out);
    object.String("name", column.name);
    // A column with no unit is written as JSON null, never as "".
    if (column.unit.empty()) {
      object.Null("unit");
    } else {
      object.String("unit", column.unit);
    }
    object.Close();
  }
  out += "],\"rows\":[";
  formats::AppendTraceRowArrays(out, *trace, arguments.numbers,
                                arguments.units);
  out += "]}";
}

}  // namespace

std::expected<ApiAnswer, ApiError> TraceData(
    const commands::Arguments& arguments) {
  const auto vehicle = commands::ReadVehicleOptions(arguments);
  if (!vehicle) return std::unexpected(RefusalOf(vehicle.error()));
  const auto every = commands::TraceEverySteps(arguments);
  if (!every) {
    return std::unexpected(
        ApiError{400, every.error(), "every", ErrorCode::kBadValue});
  }
  std::vector<ParameterId> given;
  for (const auto& option : arguments.vehicleOptions) {
    given.push_back(option.first);
  }
  // The estimate is computed even when the trace finds no solution, so the vehicle, figures and
  // marks are answered either way.
  const Estimate estimate =
      EstimateVehicle(vehicle->spec, vehicle->fixed, arguments.marks);
  const std::optional<RunTrace> trace =
      TraceRun(vehicle->spec, *every, vehicle->fixed, arguments.marks);
  std::string out = "{";
  AppendEstimateParts(out, *vehicle, estimate, given, arguments.marks,
                      arguments.units, arguments.numbers);
  AppendPoints(out, trace, arguments);
  ApiAnswer answer;
  if (std::string note = commands::SpecSheetNote(arguments, *vehicle);
      !note.empty()) {
    answer.notes.push_back(std::move(note));
  }
  answer.exitStatus = commands::kExitOk;
  // No solution is still a 200 answer; the extra note and kExitRejected match how the command line
  // ends.
  if (!trace) {
    answer.notes.emplace_back(commands::kTraceNoSolution);
    answer.exitStatus = commands::kExitRejected;
  }
  // Notes in order: the spec sheet's note if any, then the no-solution note.
  out += ",\"notes\":[";
  for (std::size_t i = 0; i < answer.notes.size(); ++i) {
    if (i > 0) out.push_back(',');
    formats::AppendJsonString(out, answer.notes[i]);
  }
  // Ends the body with a newline, after the closing brace.
  out += "],\"exitStatus\":" + std::to_string(answer.exitStatus) + "}\n";
  answer.contentType = "application/json";
  answer.body = std::move(out);
  return answer;
}

}  // namespace quorvel::server
