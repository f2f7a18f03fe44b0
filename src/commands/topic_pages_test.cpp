/*
 * Checks that each topic is found by its name and opens with its title. It also checks that the
 * gearbox, units and exit-status pages contain what their tables hold, and that every page line
 * ends with LF and fits 80 bytes.
 */
#include "commands/topic_pages.h"

#include <gtest/gtest.h>

#include "model/gearbox.h"
#include "model/units.h"
#include "values/parameter_text.h"
#include "values/unit_text.h"

namespace quorvel::commands {
namespace {

TEST(TopicPagesTest, EachPageIsFoundByItsNameAndOpensWithIt) {
  for (const TopicPage& page : kTopics) {
    const TopicPage* found = FindTopic(page.name);
    ASSERT_NE(found, nullptr) << page.name;
    EXPECT_EQ(found->topic, page.topic);
    EXPECT_TRUE(TopicText(page.topic)
                    .starts_with("quorvel " + std::string(page.name) + ": "));
  }
  // Near names and subcommand names are not topics, because the lookup is exact.
  EXPECT_EQ(FindTopic("unit"), nullptr);
  EXPECT_EQ(FindTopic("estimate"), nullptr);
}

// The pages are written from the tables: a kind, a spelling or a status
// the program knows is on its page.
TEST(TopicPagesTest, PagesListWhatTheTablesHold) {
  const std::string gearboxes = TopicText(Topic::kGearboxes);
  for (const GearboxKind& kind : kGearboxes) {
    // The two leading blanks match the indent GearboxesPage gives each kind.
    EXPECT_NE(gearboxes.find("  " + std::string(kind.name)), std::string::npos)
        << kind.name;
    if (kind.id != Gearbox::kSingleSpeed) {
      EXPECT_NE(gearboxes.find(values::ValueText(kind.shiftTime) + " s"),
                std::string::npos)
          << kind.name;
    }
  }
  const std::string units = TopicText(Topic::kUnits);
  // The metric power, metric horsepower, metric mass and density units must show every spelling
  // and their numerator on the page.
  for (const Unit* unit :
       {&UnitOf(Quantity::kPower, UnitSystem::kMetric), &kMetricHorsepower,
        &UnitOf(Quantity::kMass, UnitSystem::kMetric),
        &UnitOf(Quantity::kDensity)}) {
    for (std::string_view spelling : values::SpellingsOf(*unit)) {
      EXPECT_NE(units.find(spelling), std::string::npos) << spelling;
    }
    EXPECT_NE(units.find(unit->perProgramNumerator), std::string::npos);
  }
  const std::string statuses = TopicText(Topic::kExitStatuses);
  // Each name carries the colon that ExitStatusesPage writes after it.
  for (std::string_view command : {"estimate:", "batch:", "sweep:", "match:",
                                   "trace:", "plot:", "serve:"}) {
    EXPECT_NE(statuses.find(command), std::string::npos) << command;
  }
}

TEST(TopicPagesTest, LinesFitTheTerminal) {
  for (const TopicPage& page : kTopics) {
    const std::string text = TopicText(page.topic);
    std::size_t start = 0;
    // The page is walked line by line. A page whose text does not end in LF fails at the missing
    // LF.
    while (start < text.size()) {
      const std::size_t end = text.find('\n', start);
      ASSERT_NE(end, std::string::npos) << page.name << ": no final LF";
      // The units' symbols are UTF-8 of two bytes a character at most.
      EXPECT_LE(end - start, 80u)
          << page.name << ": " << text.substr(start, end - start);
      start = end + 1;
    }
  }
}

}  // namespace
}  // namespace quorvel::commands
