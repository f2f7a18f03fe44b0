// The usage texts that --help prints: the program's and each subcommand's,
// with the vehicle options, their units, defaults and ranges taken from the
// parameter table, and the exit statuses.

#ifndef QUORVEL_COMMANDS_HELP_TEXT_H_
#define QUORVEL_COMMANDS_HELP_TEXT_H_

#include <string>
#include <string_view>
#include <vector>

#include "commands/command_line.h"
#include "model/parameters.h"
#include "values/option_table.h"

namespace quorvel::commands {

// kHelp gives the program's usage; a subcommand its own.
std::string HelpText(Command command);

// The lines of `command`'s exit statuses, each "  N  meaning" and its
// continuation lines: a subcommand's own and the write failure that all
// share; for kHelp, those of the program as a whole.
std::string ExitStatusLines(Command command);

// An option's text as --help gives it, in paragraphs: the table's help and
// the list it names (values::HelpList), written from that list's own table,
// in the same paragraph or, for the gearbox kinds, the next.
std::vector<std::string> OptionParagraphs(const values::Option& option);

// The usage lines of a subcommand's help: "Usage: quorvel estimate ..." and
// the lines that continue it, each ended by LF. Precondition: `command` is
// a subcommand (neither kHelp nor kVersion).
std::string_view UsageText(Command command);

// A vehicle option as a subcommand's help lists it.
struct VehicleOptionText {
  std::string_view argument;  // "X", or "N" for a whole number
  std::string_view unit;      // "hp"; empty for a number without unit
  std::string byDefault;      // "default 345", or "default computed"
  std::string range;          // the accepted range: "1 to 5000"
  std::string_view note;      // a further line, or empty
};

// The vehicle option of `parameter` as `command`'s help lists it: the
// quarter-mile shifts take auto where `command` takes --gearbox.
VehicleOptionText VehicleOptionOf(const Parameter& parameter, Command command);

// "quorvel 3.0" and a line end.
std::string VersionText();

}  // namespace quorvel::commands

#endif  // QUORVEL_COMMANDS_HELP_TEXT_H_
