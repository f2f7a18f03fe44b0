/*
 * Writes bash and zsh completion scripts for quorvel from the program's own option table. Each
 * subcommand's options first become CompletedOption records, which hold the names, the argument
 * label and what to offer for the argument: fixed words, a comma list, prefixes the user completes
 * by typing, or files. BashArgument and ZshSpec then render one record for each shell.
 * BashCompletion and ZshCompletion share the first-word list and HelpWords, and they splice the
 * per-subcommand text into fixed script templates. Every word list enters the scripts through
 * Quoted as one single-quoted shell word.
 */
#include "commands/shell_completion.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commands/command_line.h"
#include "commands/help_text.h"
#include "commands/match_command.h"
#include "commands/topic_pages.h"
#include "formats/row_format.h"
#include "model/command_line_parameters.h"
#include "model/gearbox.h"
#include "model/match_figure.h"
#include "model/units.h"
#include "values/option_table.h"
#include "values/vehicle_options.h"

namespace quorvel::commands {
namespace {

using values::kSubcommands;

// How a shell offers an option's argument.
enum class Offer {
  kNothing,   // a flag, or free text: nothing to offer
  kWords,     // one of `words`
  kList,      // `words`, comma-separated
  kPrefixes,  // `words` followed by what the user types (FIGURE=)
  kFiles,
};

// An option as a shell completes it on one subcommand.
struct CompletedOption {
  // The short name comes first when there is one, then the long name; each gets its own case
  // pattern in bash and its own spec in zsh.
  std::vector<std::string> names;  // "-f", "--format"
  std::string argument;            // empty for a flag
  Offer offer = Offer::kNothing;
  std::vector<std::string> words;
};

// Splits on a comma followed by a blank, so "a, b" gives "a" and "b". A comma with no blank after
// it does not split.
std::vector<std::string> Split(const std::string& list) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(", ", start);
    if (end == std::string::npos) end = list.size();
    items.push_back(list.substr(start, end - start));
    start = end + 2;
  }
  return items;
}

// The calibrated car's columns match writes, in both systems: each
// imperial name followed by its metric one where they differ.
std::vector<std::string> VehicleColumns() {
  // Both lists are comma-separated names in the same order, and they are walked in step so each
  // imperial name is paired with the metric name at the same place. With "x_lb,y" and "x_kg,y" the
  // result is x_lb, x_kg, y.
  std::string imperial;
  std::string metric;
  formats::AppendVehicleColumnNames(imperial, UnitSystem::kImperial);
  formats::AppendVehicleColumnNames(metric, UnitSystem::kMetric);
  std::vector<std::string> columns;
  std::string_view rest = imperial;
  std::string_view otherRest = metric;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::size_t otherComma = otherRest.find(',');
    columns.emplace_back(rest.substr(0, comma));
    // A name the two systems share appears once.
    if (otherRest.substr(0, otherComma) != columns.back()) {
      columns.emplace_back(otherRest.substr(0, otherComma));
    }
    rest = comma == std::string_view::npos ? "" : rest.substr(comma + 1);
    otherRest = otherComma == std::string_view::npos
                    ? ""
                    : otherRest.substr(otherComma + 1);
  }
  return columns;
}

// The output columns of the figures in both systems, for `choice`.
std::vector<std::string> FigureColumns(formats::FigureChoice choice) {
  std::vector<std::string> columns =
      Split(formats::FigureColumnList(choice, UnitSystem::kImperial));
  for (std::string& column :
       Split(formats::FigureColumnList(choice, UnitSystem::kMetric))) {
    // Shared names are not added again, so the imperial names come first and only the metric-only
    // names follow.
    if (std::ranges::find(columns, column) == columns.end()) {
      columns.push_back(std::move(column));
    }
  }
  return columns;
}

std::vector<std::string> Words(std::span<const std::string_view> words) {
  return {words.begin(), words.end()};
}

// The examples of marks that --marks offers.
std::vector<std::string> MarkExamples() {
  // Taken from estimate's --marks entry in the option table.
  return Words(
      values::FindOption(values::OptionId::kMarks, Command::kEstimate)->words);
}

// What a shell offers for the argument of `option`.
CompletedOption Completed(const values::Option& option) {
  CompletedOption completed;
  // A shortName of 0 means the option has no short form.
  if (option.shortName != 0) {
    completed.names.push_back(std::string("-") + option.shortName);
  }
  completed.names.push_back("--" + std::string(option.name));
  completed.argument = option.argument;
  switch (option.completion) {
    case values::Completion::kNone:
      break;
    case values::Completion::kWords:
      // --marks takes a list of them.
      completed.offer =
          option.id == values::OptionId::kMarks ? Offer::kList : Offer::kWords;
      completed.words = Words(option.words);
      break;
    case values::Completion::kFile:
      completed.offer = Offer::kFiles;
      break;
    case values::Completion::kFigures:
      completed.offer = Offer::kList;
      // Figures accept every output column in both systems plus the mark examples, as a comma
      // list.
      completed.words = FigureColumns(formats::FigureChoice::kAll);
      for (std::string& mark : MarkExamples()) {
        completed.words.push_back(std::move(mark));
      }
      break;
    case values::Completion::kParameters:
      completed.offer = Offer::kList;
      for (const Parameter& parameter : kCommandLineParameters) {
        if (IsSolvable(parameter.id)) {
          completed.words.emplace_back(parameter.column);
        }
      }
      break;
    case values::Completion::kTargets:
      // Only matchable figures are offered. Each ends in "=" because a target is written
      // FIGURE=VALUE.
      completed.offer = Offer::kPrefixes;
      for (const std::string& column :
           FigureColumns(formats::FigureChoice::kMatchable)) {
        completed.words.push_back(column + "=");
      }
      break;
    case values::Completion::kGearboxes:
      completed.offer = Offer::kWords;
      for (const GearboxKind& kind : kGearboxes) {
        completed.words.emplace_back(kind.name);
      }
      break;
    case values::Completion::kColumns:
      completed.offer = Offer::kList;
      // Every row's columns but a file's own and the marks', which depend
      // on what is given.
      for (const formats::RowColumn& column : formats::RowColumns(true, true)) {
        completed.words.push_back(column.name);
        // A column with the same name in both systems is offered once.
        if (column.otherName != column.name) {
          completed.words.push_back(column.otherName);
        }
      }
      break;
    case values::Completion::kAnswerColumns:
      completed.offer = Offer::kList;
      // One goal's, the calibrated car's in both systems, but the marks'.
      for (const std::string_view column : kAnswerColumns) {
        completed.words.emplace_back(column);
      }
      for (std::string& column : VehicleColumns()) {
        completed.words.push_back(std::move(column));
      }
      break;
  }
  return completed;
}

// The options `command` takes, as its help lists them: its own (not those
// it takes only to refuse) and, where it reads a vehicle, the vehicle
// options.
std::vector<CompletedOption> CompletedOptions(Command command) {
  std::vector<CompletedOption> options;
  for (const values::Option* option : values::OptionsOf(command)) {
    // An option with empty help is one the subcommand takes only to refuse, so it is not offered.
    if (!option->help.empty()) options.push_back(Completed(*option));
  }
  if (values::kVehicleCommands.Has(command)) {
    for (const Parameter& parameter : kCommandLineParameters) {
      // Vehicle options offer nothing for their argument. They carry only their label, which gives
      // them zsh's message and a bash branch that simply returns.
      CompletedOption option;
      option.names.push_back("--" +
                             std::string(values::OptionName(parameter.id)));
      option.argument = VehicleOptionOf(parameter, command).argument;
      options.push_back(std::move(option));
    }
  }
  return options;
}

// What `quorvel help` takes: the subcommands and the topics.
std::vector<std::string> HelpWords() {
  std::vector<std::string> words;
  for (Command command : kSubcommands) words.emplace_back(CommandName(command));
  for (const TopicPage& page : kTopics) words.emplace_back(page.name);
  return words;
}

// `words` as one single-quoted shell word, separated by blanks.
std::string Quoted(const std::vector<std::string>& words) {
  std::string quoted = "'";
  for (const std::string& word : words) {
    // A blank goes before every word except the first, because the opening quote alone has a size
    // of 1.
    if (quoted.size() > 1) quoted += ' ';
    for (char c : word)
      quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

// The bash case branch that completes the argument of `option` on
// `command`.
std::string BashArgument(std::string_view command,
                         const CompletedOption& option) {
  std::string patterns;
  for (const std::string& name : option.names) {
    if (!patterns.empty()) patterns += " | ";
    // Patterns like estimate:--format are matched against "$command:$prev" in the script, so an
    // option's branch fires only on its own subcommand.
    patterns += std::string(command) + ":" + name;
  }
  std::string action;
  switch (option.offer) {
    // Free text gets a branch that only returns, so the option list is not offered where the user
    // must type a value.
    case Offer::kNothing:
      break;
    case Offer::kWords:
      action =
          "COMPREPLY=($(compgen -W " + Quoted(option.words) + " -- \"$cur\"))";
      break;
    case Offer::kList:
      // _quorvel_list, defined in the script, completes the item after the last comma and keeps
      // the items before it.
      action = "_quorvel_list " + Quoted(option.words);
      break;
    case Offer::kPrefixes:
      // nospace leaves the cursor right after "=", where the VALUE is typed.
      action = "COMPREPLY=($(compgen -W " + Quoted(option.words) +
               " -- \"$cur\")) && compopt -o nospace";
      break;
    case Offer::kFiles:
      action = "_filedir";
      break;
  }
  return "        " + patterns + ")\n" +
         (action.empty() ? "" : "            " + action + "\n") +
         "            return\n            ;;\n";
}

// The zsh _arguments spec of one name of `option`.
std::string ZshSpec(const std::string& name, const CompletedOption& option) {
  // A flag's spec is its name alone, with no argument part.
  if (option.argument.empty()) return "'" + name + "'";
  std::string message;
  for (char c : option.argument) {
    // Colons separate the parts of a zsh spec, so a colon inside the label is escaped.
    if (c == ':') message += '\\';
    message += c;
  }
  std::string action;
  switch (option.offer) {
    case Offer::kNothing:
      // In zsh an action of a single blank shows the message but offers nothing.
      action = " ";
      break;
    case Offer::kWords:
      // Reuses Quoted's escaping: dropping the opening quote and turning the closing one into ")"
      // gives zsh's list form "(a b c)".
      action = "(" + Quoted(option.words).substr(1);
      action.back() = ')';
      break;
    case Offer::kList:
      // _sequence lets compadd complete each item of a comma list. Dropping both outer quotes
      // passes the words as separate arguments.
      action = "_sequence compadd - " + Quoted(option.words).substr(1);
      action.pop_back();
      break;
    case Offer::kPrefixes:
      // -S "" adds no suffix after a completed word, so the VALUE follows the "=" directly.
      action = "compadd -S \"\" - " + Quoted(option.words).substr(1);
      action.pop_back();
      break;
    case Offer::kFiles:
      action = "_files";
      break;
  }
  // A long option's argument follows it after = or as the next word, a
  // short option's right after it or as the next word.
  const std::string_view joins = name.starts_with("--") ? "=" : "+";
  return "'" + name + std::string(joins) + ":" + message + ":" + action + "'";
}

}  // namespace

std::string BashCompletion() {
  // Words for the first position: each subcommand plus help and the top-level help and version
  // flags.
  std::vector<std::string> first;
  for (Command command : kSubcommands) first.emplace_back(CommandName(command));
  first.insert(first.end(), {"help", "--help", "-h", "--version", "-V"});

  std::string arguments;
  std::string options;
  for (Command command : kSubcommands) {
    const std::string_view name = CommandName(command);
    std::vector<std::string> names;
    for (const CompletedOption& option : CompletedOptions(command)) {
      names.insert(names.end(), option.names.begin(), option.names.end());
      // Only options that take an argument need a branch for the word after them; flags appear
      // only in the option list.
      if (!option.argument.empty()) arguments += BashArgument(name, option);
    }
    // One case branch per subcommand, setting the words offered when the current word starts with
    // "-".
    options +=
        "        " + std::string(name) + ") options=" + Quoted(names) + " ;;\n";
  }

  // _init_completion -s splits "--opt=value", so prev is the option and cur is the value. When no
  // argument branch returns and the word was split, the function stops there. Files are offered
  // only for batch's operand.
  return "# bash completion for quorvel, written from its option table when "
         "it is built.\n"
         "\n"
         "# The last item of a comma-separated list, from `1`.\n"
         "_quorvel_list()\n"
         "{\n"
         "    local prefix=\n"
         "    [[ $cur == *,* ]] && prefix=${cur%,*},\n"
         "    COMPREPLY=($(compgen -P \"$prefix\" -W \"$1\" -- "
         "\"${cur##*,}\"))\n"
         "    compopt -o nospace\n"
         "}\n"
         "\n"
         "_quorvel()\n"
         "{\n"
         "    local cur prev words cword split\n"
         "    _init_completion -s || return\n"
         "\n"
         "    if ((cword == 1)); then\n"
         "        COMPREPLY=($(compgen -W " +
         Quoted(first) +
         " -- \"$cur\"))\n"
         "        return\n"
         "    fi\n"
         "    local command=${words[1]}\n"
         "    if [[ $command == help ]]; then\n"
         "        ((cword == 2)) && COMPREPLY=($(compgen -W " +
         Quoted(HelpWords()) +
         " -- \"$cur\"))\n"
         "        return\n"
         "    fi\n"
         "\n"
         "    # The argument of the option before.\n"
         "    case $command:$prev in\n" +
         arguments +
         "    esac\n"
         "    $split && return\n"
         "\n"
         "    if [[ $cur == -* ]]; then\n"
         "        local options=\n"
         "        case $command in\n" +
         options +
         "        esac\n"
         "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
         "        return\n"
         "    fi\n"
         "    # batch's operand: the vehicle file.\n"
         "    [[ $command == batch ]] && _filedir\n"
         "} &&\n"
         "    complete -F _quorvel quorvel\n";
}

std::string ZshCompletion() {
  std::vector<std::string> first;
  for (Command command : kSubcommands) first.emplace_back(CommandName(command));
  first.insert(first.end(), {"help", "--help", "-h", "--version", "-V"});

  std::string branches;
  for (Command command : kSubcommands) {
    branches += "    " + std::string(CommandName(command)) + ")\n";
    // -s lets single-letter options be stacked in one word.
    branches += "      _arguments -s";
    for (const CompletedOption& option : CompletedOptions(command)) {
      for (const std::string& name : option.names) {
        branches += " \\\n        " + ZshSpec(name, option);
      }
    }
    // batch is given one extra spec for its operand, the vehicle file.
    if (command == Command::kBatch) branches += " \\\n        ':FILE:_files'";
    branches += "\n      ;;\n";
  }

  // The subcommand's word is shifted away and CURRENT is lowered, so each branch's _arguments
  // reads its options from the second word on, and help's topic is again at position 2. The word
  // lists lose Quoted's outer quotes so that compadd receives them as separate arguments.
  return "#compdef quorvel\n"
         "# zsh completion for quorvel, written from its option table when "
         "it is built.\n"
         "\n"
         "_quorvel() {\n"
         "  if (( CURRENT == 2 )); then\n"
         "    compadd - " +
         Quoted(first).substr(1, Quoted(first).size() - 2) +
         "\n"
         "    return\n"
         "  fi\n"
         "  local command=$words[2]\n"
         "  shift words\n"
         "  (( CURRENT-- ))\n"
         "  case $command in\n"
         "    help)\n"
         "      (( CURRENT == 2 )) && compadd - " +
         Quoted(HelpWords()).substr(1, Quoted(HelpWords()).size() - 2) +
         "\n"
         "      ;;\n" +
         branches +
         "  esac\n"
         "}\n"
         "\n"
         "_quorvel \"$@\"\n";
}

}  // namespace quorvel::commands
