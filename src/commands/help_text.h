// The usage texts that --help prints: the program's and each subcommand's,
// with the vehicle options, their units, defaults and ranges taken from the
// parameter table, and the exit statuses.

#ifndef QUORVEL_COMMANDS_HELP_TEXT_H_
#define QUORVEL_COMMANDS_HELP_TEXT_H_

#include <string>

#include "commands/command_line.h"

namespace quorvel::commands {

// kHelp gives the program's usage; a subcommand its own.
std::string HelpText(Command command);

// The lines of `command`'s exit statuses, each "  N  meaning" and its
// continuation lines: a subcommand's own and the write failure that all
// share; for kHelp, those of the program as a whole.
std::string ExitStatusLines(Command command);

// "quorvel 3.0" and a line end.
std::string VersionText();

}  // namespace quorvel::commands

#endif  // QUORVEL_COMMANDS_HELP_TEXT_H_
