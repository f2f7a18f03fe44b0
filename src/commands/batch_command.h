// quorvel batch: a CSV file of vehicles in, one output row per input row
// out, in input order, computed in chunks on worker threads.

#ifndef QUORVEL_COMMANDS_BATCH_COMMAND_H_
#define QUORVEL_COMMANDS_BATCH_COMMAND_H_

#include "commands/command_io.h"
#include "commands/command_line.h"
#include "commands/outcome.h"

namespace quorvel::commands {

// Reads the operand (standard input when absent or "-") and writes to
// standard output or --output. Status 1 when a row was rejected, 2 for an
// unreadable or malformed input (the --output file is then not made), 3
// for a failed write.
[[nodiscard]] Outcome RunBatch(const Arguments& arguments, int jobs,
                               const CommandIo& io = {});

}  // namespace quorvel::commands

#endif  // QUORVEL_COMMANDS_BATCH_COMMAND_H_
