// The command line's entry point: quorvel with arguments.

#ifndef QUORVEL_COMMANDS_CLI_MAIN_H_
#define QUORVEL_COMMANDS_CLI_MAIN_H_

#include "commands/command_line.h"
#include "commands/outcome.h"

namespace quorvel::commands {

// Runs `quorvel serve`: the server stands above the subcommands, so the
// program's entry point hands it in.
using ServeRunner = Outcome (*)(const Arguments& arguments);

// Runs the subcommand argv selects and returns the exit status: 0, 1 (rows
// rejected), 2 (usage or input error, a record larger than memory allows
// included), 3 (failed write; memory or worker threads that ran out).
// Writes every byte through WriteFully; a problem is one line on standard
// error. Ignores
// SIGPIPE and SIGXFSZ, so a closed standard output or a file past its size
// limit is a failed write.
// Precondition: argc >= 2.
int Main(int argc, char** argv, ServeRunner serve);

}  // namespace quorvel::commands

#endif  // QUORVEL_COMMANDS_CLI_MAIN_H_
