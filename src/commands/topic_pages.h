// The topic pages `quorvel help TOPIC` prints: what the program's tables of
// units, marks, gearboxes, formats and exit statuses hold, written from those
// tables so that a page never disagrees with what the program does.

#ifndef QUORVEL_COMMANDS_TOPIC_PAGES_H_
#define QUORVEL_COMMANDS_TOPIC_PAGES_H_

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

namespace quorvel::commands {

enum class Topic { kUnits, kMarks, kGearboxes, kFormats, kExitStatuses };

struct TopicPage {
  Topic topic;
  std::string_view name;     // as `quorvel help NAME` takes it
  std::string_view summary;  // one line for the program's usage
};

inline constexpr TopicPage kTopics[] = {
    {Topic::kUnits, "units", "the units values are read and written in"},
    {Topic::kMarks, "marks", "times to speeds and at distances (--marks)"},
    {Topic::kGearboxes, "gearboxes", "gearbox kinds and counted shifts"},
    {Topic::kFormats, "formats", "what each subcommand reads and writes"},
    {Topic::kExitStatuses, "exit-statuses", "what each exit status means"},
};

static_assert([] {
  for (std::size_t i = 0; i < std::size(kTopics); ++i) {
    if (static_cast<std::size_t>(kTopics[i].topic) != i) return false;
  }
  return true;
}());

// The topic named `name` exactly; null for none.
const TopicPage* FindTopic(std::string_view name);

// The page of `topic`: a title line, a blank line and plain text wrapped to
// 76 columns, ended by LF.
std::string TopicText(Topic topic);

}  // namespace quorvel::commands

#endif  // QUORVEL_COMMANDS_TOPIC_PAGES_H_
