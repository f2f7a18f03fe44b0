/*
 * Runs the trace subcommand: the vehicle comes from the options and the step interval from
 * --every, then the run is traced and its formatted trace written to standard output. A bad option
 * gives the usage status, a run with no trace gives the rejected status, and a failed write gives
 * the write-failed status.
 */
#include "cli/trace_command.h"

#include "cli/estimate_command.h"
#include "cli/output_file.h"
#include "cli/parameter_text.h"
#include "cli/trace_interval.h"
#include "model/run_trace.h"

namespace quorvel::cli {
namespace {

// Used when --every is absent; it is parsed as if typed, so it takes the same path as a given
// value.
constexpr std::string_view kDefaultEvery = "0.1";

}  // namespace

std::expected<std::int32_t, std::string> TraceEverySteps(
    const Arguments& arguments) {
  const std::string_view text =
      arguments.every ? std::string_view(*arguments.every) : kDefaultEvery;
  const auto steps = ParseTraceInterval(text);
  if (!steps) {
    return std::unexpected(
        "--every " + Quoted(text) + " " +
        std::string(DescribeTraceIntervalError(steps.error())));
  }
  return *steps;
}

Outcome RunTraceCommand(const Arguments& arguments) {
  const auto vehicle = VehicleFromOptions(arguments);
  if (!vehicle) return {kExitUsage, vehicle.error()};
  const auto every = TraceEverySteps(arguments);
  if (!every) return {kExitUsage, every.error()};
  const std::optional<RunTrace> trace = TraceRun(*vehicle, *every);
  // TraceRun gives no trace when the run does not pass the quarter mile, which is the input's
  // result and not a usage error.
  if (!trace) {
    return {kExitRejected,
            "no solution: the run does not pass the quarter mile"};
  }
  if (auto written = Output::StandardOutput().Write(
          FormatTrace(*trace, arguments.traceFormat));
      !written) {
    return {kExitWriteFailed, written.error()};
  }
  return {};
}

}  // namespace quorvel::cli
