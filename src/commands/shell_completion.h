// The shells' completions of quorvel's command line, written from the same
// tables as its help: the subcommands and topics, each subcommand's options
// (its own and, where it reads a vehicle, the vehicle options) and the
// values an option's argument takes.

#ifndef QUORVEL_COMMANDS_SHELL_COMPLETION_H_
#define QUORVEL_COMMANDS_SHELL_COMPLETION_H_

#include <string>

namespace quorvel::commands {

// A bash script for bash-completion's completions folder: it defines
// _quorvel and binds it to quorvel. It needs bash-completion's
// _init_completion and _filedir.
std::string BashCompletion();

// A zsh completion function file (_quorvel, for a folder of $fpath), on
// _arguments.
std::string ZshCompletion();

}  // namespace quorvel::commands

#endif  // QUORVEL_COMMANDS_SHELL_COMPLETION_H_
