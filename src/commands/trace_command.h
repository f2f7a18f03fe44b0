// quorvel trace: one vehicle's run step by step up to the quarter mile, as
// an aligned table, CSV or JSON Lines on standard output.

#ifndef QUORVEL_COMMANDS_TRACE_COMMAND_H_
#define QUORVEL_COMMANDS_TRACE_COMMAND_H_

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "commands/command_io.h"
#include "commands/command_line.h"
#include "commands/outcome.h"

namespace quorvel::commands {

// The message of a run that never passes the quarter mile.
inline constexpr std::string_view kTraceNoSolution =
    "no solution: the run does not pass the quarter mile";

// The steps of 1 ms between the trace's rows: --every, 0.1 s when absent.
// Errors (usage errors) name the option and the value: not a number, zero
// or negative, not a whole number of milliseconds, too long.
[[nodiscard]] std::expected<std::int32_t, std::string> TraceEverySteps(
    const Arguments& arguments);

// Runs the subcommand. Status 2 for a bad vehicle option or --every, 1
// (nothing written) for a run that never passes the quarter mile, 3 for a
// failed write.
[[nodiscard]] Outcome RunTraceCommand(const Arguments& arguments,
                                      const CommandIo& io = {});

}  // namespace quorvel::commands

#endif  // QUORVEL_COMMANDS_TRACE_COMMAND_H_
