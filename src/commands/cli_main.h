// The command line's entry point: quorvel with arguments.

#ifndef QUORVEL_COMMANDS_CLI_MAIN_H_
#define QUORVEL_COMMANDS_CLI_MAIN_H_

namespace quorvel::commands {

// Runs the subcommand argv selects and returns the exit status: 0, 1 (rows
// rejected), 2 (usage or input error, a record larger than memory allows
// included), 3 (failed write; memory or worker threads that ran out).
// Writes every byte through WriteFully; a problem is one line on standard
// error. Ignores
// SIGPIPE and SIGXFSZ, so a closed standard output or a file past its size
// limit is a failed write.
// Precondition: argc >= 2.
int Main(int argc, char** argv);

}  // namespace quorvel::commands

#endif  // QUORVEL_COMMANDS_CLI_MAIN_H_
