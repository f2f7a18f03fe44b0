#include "commands/shell_completion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "commands/command_line.h"
#include "commands/help_text.h"
#include "model/command_line_parameters.h"
#include "model/gearbox.h"
#include "values/option_table.h"
#include "values/vehicle_options.h"

namespace quorvel::commands {
namespace {

using values::kSubcommands;

using ::testing::HasSubstr;
using ::testing::Not;

// The names of the options `command` takes by the tables: the rows its help
// lists, short and long, and the vehicle options where it reads a vehicle.
std::set<std::string> TakenOptions(Command command) {
  std::set<std::string> names;
  for (const values::Option& option : values::kOptions) {
    if (values::FindOption(option.id, command) != &option ||
        option.help.empty()) {
      continue;
    }
    names.insert("--" + std::string(option.name));
    if (option.shortName != 0) {
      names.insert(std::string("-") + option.shortName);
    }
  }
  if (values::kVehicleCommands.Has(command)) {
    for (const Parameter& parameter : kCommandLineParameters) {
      names.insert("--" + std::string(values::OptionName(parameter.id)));
    }
  }
  return names;
}

std::set<std::string> Matches(const std::string& text, const std::regex& re) {
  std::set<std::string> found;
  for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end;
       ++it) {
    found.insert((*it)[1]);
  }
  return found;
}

// The options bash offers after "quorvel COMMAND -".
std::set<std::string> BashOptions(const std::string& script,
                                  std::string_view command) {
  const std::regex line("\\n +" + std::string(command) +
                        "\\) options='([^']*)' ;;\\n");
  std::smatch match;
  if (!std::regex_search(script, match, line)) return {};
  return Matches(match[1].str(), std::regex("(\\S+)"));
}

// The options zsh's _arguments is given for COMMAND.
std::set<std::string> ZshOptions(const std::string& script,
                                 std::string_view command) {
  const std::size_t start =
      script.find("\n    " + std::string(command) + ")\n");
  if (start == std::string::npos) return {};
  const std::size_t end = script.find("\n      ;;\n", start);
  return Matches(script.substr(start, end - start),
                 std::regex("'(-[-a-zA-Z]+)[=+:']"));
}

// Each subcommand is offered exactly the options it takes: the refused
// --gearbox of sweep and the vehicle options of serve and batch are not.
TEST(ShellCompletionTest, EachSubcommandOffersTheOptionsItTakes) {
  const std::string bash = BashCompletion();
  const std::string zsh = ZshCompletion();
  for (Command command : kSubcommands) {
    const std::string_view name = CommandName(command);
    EXPECT_EQ(BashOptions(bash, name), TakenOptions(command)) << name;
    EXPECT_EQ(ZshOptions(zsh, name), TakenOptions(command)) << name;
  }
  EXPECT_FALSE(BashOptions(bash, "sweep").contains("--gearbox"));
  EXPECT_TRUE(BashOptions(bash, "estimate").contains("--gearbox"));
  EXPECT_FALSE(ZshOptions(zsh, "serve").contains("--horsepower"));
}

// The case branch of the bash script for `pattern`, up to its return.
std::string BashBranch(const std::string& script, const std::string& pattern) {
  const std::size_t start = script.find("\n        " + pattern + ")\n");
  if (start == std::string::npos) return "";
  return script.substr(start + 1, script.find("return", start) - start - 1);
}

// The words offered for an option's argument come from the tables.
TEST(ShellCompletionTest, ArgumentsAreOfferedFromTheTables) {
  const std::string bash = BashCompletion();
  std::string gearboxes;
  for (const GearboxKind& kind : kGearboxes) {
    if (!gearboxes.empty()) gearboxes += ' ';
    gearboxes += kind.name;
  }
  EXPECT_THAT(BashBranch(bash, "estimate:--gearbox"),
              HasSubstr("compgen -W '" + gearboxes + "' -- \"$cur\""));
  EXPECT_EQ(BashBranch(bash, "sweep:--gearbox"), "");
  EXPECT_THAT(BashBranch(bash, "batch:-f | batch:--format"),
              HasSubstr("compgen -W 'csv json' "));
  const std::string target = BashBranch(bash, "match:--target");
  EXPECT_THAT(target, HasSubstr(" quarter_mile_time_s= "));
  EXPECT_THAT(target, HasSubstr(" top_speed_kmh="));
  EXPECT_THAT(target, Not(HasSubstr("sixty_to_eighty_s")));
  EXPECT_THAT(target, HasSubstr("compopt -o nospace"));
  EXPECT_THAT(BashBranch(bash, "sweep:--y"),
              HasSubstr("_quorvel_list 'frontal_area_sqft "));
  EXPECT_THAT(BashBranch(bash, "sweep:--y"), HasSubstr(" 0-100kmh "));
  EXPECT_THAT(BashBranch(bash, "match:--solve"),
              HasSubstr("_quorvel_list 'horsepower drag_coefficient weight_lb "
                        "wheelspin_time_s shift_time_s "
                        "drivetrain_efficiency_pct'\n"));
  EXPECT_THAT(BashBranch(bash, "plot:-o | plot:--output"),
              HasSubstr("_filedir\n"));
  // match's --columns offers the answer's columns, not batch's rows'.
  const std::string answer = BashBranch(bash, "match:--columns");
  EXPECT_THAT(answer, HasSubstr("_quorvel_list 'solve low high value status "
                                "horsepower "));
  EXPECT_THAT(answer, HasSubstr(" weight_kg "));
  EXPECT_THAT(answer, HasSubstr(" within_model_ranges"));
  EXPECT_THAT(answer, Not(HasSubstr("huntington")));
  EXPECT_THAT(answer, Not(HasSubstr("'name ")));
  EXPECT_THAT(BashBranch(bash, "batch:--columns"),
              HasSubstr("_quorvel_list 'name horsepower "));
  // An option whose argument is free text offers nothing, not the options.
  EXPECT_EQ(BashBranch(bash, "serve:--listen"),
            "        serve:--listen)\n            ");

  const std::string zsh = ZshCompletion();
  EXPECT_THAT(zsh, HasSubstr("'--gearbox=:KIND:(" + gearboxes + ")'"));
  EXPECT_THAT(zsh, HasSubstr("'--listen=:HOST\\:PORT: '"));
  EXPECT_THAT(zsh, HasSubstr("'-f+:FORMAT:(csv json)'"));
}

// After "quorvel help", the subcommands and the topic pages.
TEST(ShellCompletionTest, HelpOffersSubcommandsAndTopics) {
  const std::string words =
      "estimate batch sweep match trace plot serve units marks gearboxes "
      "formats exit-statuses";
  EXPECT_THAT(BashCompletion(), HasSubstr("compgen -W '" + words + "'"));
  EXPECT_THAT(ZshCompletion(), HasSubstr("compadd - " + words + "\n"));
}

}  // namespace
}  // namespace quorvel::commands
