/*
 * Runs the trace subcommand: it builds the vehicle from the options, turns --every into a step
 * count, opens the output, traces the run and writes the formatted trace in one write. The checks
 * return in order with distinct statuses: a usage status for the vehicle or --every, a
 * write-failure status for the output, and a rejected status for a run without a trace.
 */
#include "commands/trace_command.h"

#include "commands/estimate_command.h"
#include "commands/spec_sheet_options.h"
#include "model/run_trace.h"
#include "values/law_text.h"
#include "values/parameter_text.h"
#include "values/trace_interval.h"

namespace quorvel::commands {
namespace {

// The default goes through the same parser as a given value.
constexpr std::string_view kDefaultEvery = "0.1";

}  // namespace

std::expected<std::int32_t, std::string> TraceEverySteps(
    const Arguments& arguments) {
  const std::string_view text = arguments.trace.every
                                    ? std::string_view(*arguments.trace.every)
                                    : kDefaultEvery;
  const auto steps = values::ParseTraceInterval(text);
  if (!steps) {
    // The message is "--every", the quoted text, then the parser's reason.
    return std::unexpected("--every " + values::Quoted(text) + " " +
                           steps.error());
  }
  return *steps;
}

Outcome RunTraceCommand(const Arguments& arguments, const CommandIo& io) {
  const auto vehicle = VehicleFromOptions(arguments);
  if (!vehicle) return {kExitUsage, vehicle.error()};
  const auto every = TraceEverySteps(arguments);
  if (!every) return {kExitUsage, every.error()};
  // The output is opened only after both usage checks have passed.
  auto output = io.open(arguments.outputPath);
  if (!output) return {kExitWriteFailed, output.error()};
  // A non-empty spec-sheet note is given before the run is traced.
  if (std::string note = SpecSheetNote(arguments, *vehicle); !note.empty()) {
    Note(io, note);
  }
  const std::optional<RunTrace> trace =
      TraceRun(vehicle->spec, *every, vehicle->fixed, arguments.marks);
  // Nothing is written to the output in this case.
  if (!trace) {
    return {kExitRejected, std::string(kTraceNoSolution)};
  }
  std::string text;
  // The table is read by people, who are told the law as the report tells
  // them; CSV's and JSON's rows stay the shape a reader of them expects.
  if (arguments.trace.format == formats::TraceFormat::kTable &&
      vehicle->fixed.law != Law::kClassic) {
    text = "# law of motion: ";
    text += values::LawName(vehicle->fixed.law);
    text += '\n';
  }
  text += formats::FormatTrace(*trace, arguments.trace.format,
                               arguments.numbers, arguments.units);
  // The outcome of the single write is the command's outcome.
  return WriteWhole(*output, text);
}

}  // namespace quorvel::commands
