#include "commands/help_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/command_line.h"
#include "values/option_table.h"

namespace quorvel::commands {
namespace {

using values::kSubcommands;

// The parser and the help both read the option table; a subcommand's help
// lists exactly the options its parser accepts, each once.
TEST(HelpTextTest, ListsEachOptionTheSubcommandAccepts) {
  for (Command command : kSubcommands) {
    const std::string help = HelpText(command);
    for (const values::Option& option : values::kOptions) {
      const std::string name = "--" + std::string(option.name);
      SCOPED_TRACE(std::string(CommandName(command)) + " " + name);
      std::vector<std::string> words = {
          "quorvel", std::string(CommandName(command)),
          name + (option.takesArgument() ? "=x" : "")};
      std::vector<char*> argv;
      for (std::string& word : words) argv.push_back(word.data());
      argv.push_back(nullptr);
      const auto parsed = ParseArguments(3, argv.data());
      const bool unknown =
          !parsed && parsed.error().message.starts_with("unknown option");
      const values::Option* row = values::FindOption(option.id, command);
      EXPECT_EQ(unknown, row == nullptr);
      // An entry starts its line; the name inside another entry's text
      // does not count.
      const std::string entry =
          "\n  " +
          (option.shortName != 0 ? std::string("-") + option.shortName + ", "
                                 : std::string()) +
          name;
      const bool listed = help.find(entry + " ") != std::string::npos ||
                          help.find(entry + "\n") != std::string::npos;
      EXPECT_EQ(listed, row != nullptr && !row->help.empty());
    }
  }
}

TEST(HelpTextTest, OverviewNamesEveryTopic) {
  const std::string overview = HelpText(Command::kHelp);
  for (const TopicPage& topic : kTopics) {
    EXPECT_NE(overview.find("  " + std::string(topic.name) + " "),
              std::string::npos)
        << topic.name;
  }
}

}  // namespace
}  // namespace quorvel::commands
