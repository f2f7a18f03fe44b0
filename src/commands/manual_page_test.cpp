#include "commands/manual_page.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "commands/command_line.h"
#include "commands/help_text.h"
#include "model/command_line_parameters.h"
#include "values/option_table.h"
#include "values/vehicle_options.h"

namespace quorvel::commands {
namespace {

using values::kSubcommands;

using ::testing::HasSubstr;
using ::testing::Not;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

std::string GeneratedSections() {
  return ManualSynopsis() + ManualOptions() + ManualVehicleOptions() +
         ManualTopics();
}

TEST(RoffTextTest, EscapesWhatRoffWouldReadAsItsOwn) {
  const struct {
    std::string_view text;
    std::string_view roff;
  } cases[] = {
      {"plain words", "plain words"},
      {".start of a line", "\\&.start of a line"},
      {"'quoted' at the start", "\\&'quoted' at the start"},
      {"one\n.two\n'three", "one\n\\&.two\n\\&'three"},
      {"a dot. in 'the' middle", "a dot. in 'the' middle"},
      {"a\\b", "a\\eb"},
      {"\\fB not a font", "\\efB not a font"},
      {"--format 0-100kmh", "\\-\\-format 0\\-100kmh"},
      {"m\xC2\xB2, 20\xC2\xB0, \xE2\x80\x93",
       "m\\[u00B2], 20\\[u00B0], \\[u2013]"},
      {"quarter_mile_time_s=13.2 (x_y)",
       "\\%quarter_mile_time_s=13.2 \\%(x_y)"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(RoffText(c.text), c.roff) << c.text;
}

// Every line the generated sections start with a dot or an apostrophe is
// one of the requests they use: a text line that roff would take for a
// request is lost from the page.
TEST(ManualPageTest, NoTextLineReadsAsARequest) {
  const std::regex requests(
      R"(^\.(TP|TP \d+n|IP|PP|br|na|ad|SS "[^"]*")$|^\.B .+$)");
  for (const std::string& line : Lines(GeneratedSections())) {
    if (line.starts_with('.') || line.starts_with('\'')) {
      EXPECT_TRUE(std::regex_match(line, requests)) << line;
    }
  }
}

// The subcommands named bold in a row's label, "\fBbatch\fR, \fBsweep\fR: ".
std::set<std::string> LabelledCommands(std::string_view label) {
  std::set<std::string> names;
  const std::string text(label);
  const std::regex name(R"(\\fB([a-z]+)\\fR)");
  for (std::sregex_iterator it(text.begin(), text.end(), name), end; it != end;
       ++it) {
    names.insert((*it)[1]);
  }
  return names;
}

// Each row of the option table that a help lists is in the manual, labelled
// by exactly the subcommands that read the option by that row; a row taken
// only to be refused (sweep's --gearbox) labels no subcommand.
TEST(ManualPageTest, EveryRowIsLabelledByTheSubcommandsThatTakeIt) {
  const std::vector<std::string> lines =
      Lines(ManualOptions() + ManualVehicleOptions());
  for (const values::Option& option : values::kOptions) {
    if (option.help.empty()) continue;
    std::set<std::string> expected;
    for (Command command : kSubcommands) {
      if (values::FindOption(option.id, command) == &option) {
        expected.insert(std::string(CommandName(command)));
      }
    }
    // The first paragraph, ended as a sentence: one row's text may begin
    // another's.
    const std::string text = RoffText(OptionParagraphs(option).front());
    int found = 0;
    for (const std::string& line : lines) {
      const std::size_t at = line.find(text);
      if (at == std::string::npos ||
          (!line.ends_with(text + ".") && !line.ends_with(text))) {
        continue;
      }
      ++found;
      EXPECT_EQ(LabelledCommands(line.substr(0, at)), expected) << line;
      EXPECT_TRUE(line.substr(0, at).ends_with("\\fR: ")) << line;
    }
    EXPECT_EQ(found, 1) << option.name << ": " << option.help;
  }
}

// The .TP tags the sections give, one per option.
std::vector<std::string> Tags(const std::string& text) {
  std::vector<std::string> tags;
  const std::vector<std::string> lines = Lines(text);
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i].starts_with(".TP")) tags.push_back(lines[i + 1]);
  }
  return tags;
}

TEST(ManualPageTest, EachOptionHasOneEntry) {
  std::vector<std::string> tags = Tags(ManualOptions());
  const std::vector<std::string> vehicle = Tags(ManualVehicleOptions());
  tags.insert(tags.end(), vehicle.begin(), vehicle.end());
  const auto entries = [&](const std::string& name) {
    const std::string bold = "\\fB" + RoffText("--" + name) + "\\fR";
    return std::ranges::count_if(tags, [&](const std::string& tag) {
      return tag.starts_with(bold + " ") || tag == bold ||
             tag.find(", " + bold) != std::string::npos;
    });
  };
  for (const values::Option& option : values::kOptions) {
    EXPECT_EQ(entries(std::string(option.name)), 1) << option.name;
  }
  for (const Parameter& parameter : kCommandLineParameters) {
    const std::string name(values::OptionName(parameter.id));
    EXPECT_EQ(entries(name), 1) << name;
  }
  EXPECT_EQ(tags.size(),
            std::set<std::string>(tags.begin(), tags.end()).size());
}

TEST(ManualPageTest, VehicleOptionsGiveUnitDefaultAndRange) {
  const std::string section = ManualVehicleOptions();
  EXPECT_THAT(section, HasSubstr("\\fB\\-\\-horsepower\\fR \\%\\fIX\\fR\n"
                                 "hp, default 345; 1 to 5000.\n"));
  EXPECT_THAT(section, HasSubstr("default computed; 1 to 200 (replaces grill, "
                                 "windshield and angle).\n"));
  // sweep takes no gearbox, so no auto either: the range says which
  // subcommands read it which way.
  EXPECT_THAT(section,
              HasSubstr("0 to available shifts, or auto (\\fBestimate\\fR, "
                        "\\fBmatch\\fR, \\fBtrace\\fR, \\fBplot\\fR); 0 "
                        "to available shifts (\\fBsweep\\fR)."));
}

TEST(ManualPageTest, SynopsisHasEverySubcommandsUsage) {
  const std::string synopsis = ManualSynopsis();
  for (Command command : kSubcommands) {
    EXPECT_THAT(synopsis, HasSubstr(".B quorvel " +
                                    RoffText(CommandName(command)) + "\n"))
        << CommandName(command);
  }
  // Each word kept from hyphenation where it starts: a break after its
  // bracket would hyphenate there.
  EXPECT_THAT(synopsis, HasSubstr("\\%[\\fB\\-\\-format\\fR \\%\\fBreport\\fR|"
                                  "\\fBcsv\\fR|\\fBjson\\fR]"));
  EXPECT_THAT(synopsis, HasSubstr("\\%[\\fB\\-\\-shard\\fR \\%\\fIK\\fR/"
                                  "\\fIN\\fR \\%[\\fB\\-\\-header\\fR]]"));
}

// The topic pages' lists become tagged paragraphs, their continuation
// lines joined to the line they continue.
TEST(ManualPageTest, TopicPagesKeepTheirListsAndParagraphs) {
  const std::string topics = ManualTopics();
  EXPECT_THAT(topics, HasSubstr(".SS \"exit\\-statuses: what each exit status "
                                "means\"\n"));
  EXPECT_THAT(topics,
              HasSubstr(".TP 3n\n1\nsome rows rejected (batch; every row "
                        "is still written) or left out of a chart "
                        "(plot),"));
  EXPECT_THAT(topics, HasSubstr(".TP 14n\nmanual\n0.53 s a shift\n"));
  EXPECT_THAT(topics, HasSubstr("\n.PP\nA reader of standard output that goes "
                                "away (quorvel ... | head) ends quorvel "
                                "silently, as SIGPIPE ends it.\n"));
  EXPECT_THAT(topics, Not(HasSubstr("  ")));
}

TEST(FilledManualTest, PutsEachSectionAtItsMarker) {
  const std::string page =
      ".TH QUORVEL 1\n.SH SYNOPSIS\n" + std::string(kSynopsisMarker) +
      "\n.SH OPTIONS\nprose \\- kept\n" + std::string(kOptionsMarker) + "\n" +
      std::string(kVehicleOptionsMarker) + "\n" + std::string(kTopicsMarker) +
      "\n.SH END\n";
  const auto filled = FilledManual(page);
  ASSERT_TRUE(filled.has_value()) << filled.error();
  EXPECT_EQ(*filled, ".TH QUORVEL 1\n.SH SYNOPSIS\n" + ManualSynopsis() +
                         ".SH OPTIONS\nprose \\- kept\n" + ManualOptions() +
                         ManualVehicleOptions() + ManualTopics() + ".SH END\n");
}

TEST(FilledManualTest, RefusesAMissingOrRepeatedMarker) {
  const std::string all = std::string(kSynopsisMarker) + "\n" +
                          std::string(kOptionsMarker) + "\n" +
                          std::string(kVehicleOptionsMarker) + "\n" +
                          std::string(kTopicsMarker) + "\n";
  const auto missing = FilledManual(all.substr(all.find('\n') + 1));
  ASSERT_FALSE(missing.has_value());
  EXPECT_THAT(missing.error(), HasSubstr("SYNOPSIS' is missing"));
  const auto twice = FilledManual(all + std::string(kTopicsMarker) + "\n");
  ASSERT_FALSE(twice.has_value());
  EXPECT_THAT(twice.error(), HasSubstr("TOPICS' is given twice"));
  // A marker with more on its line is text, not a marker.
  const auto indented = FilledManual(" " + all);
  ASSERT_FALSE(indented.has_value());
  EXPECT_THAT(indented.error(), HasSubstr("SYNOPSIS' is missing"));
}

}  // namespace
}  // namespace quorvel::commands
