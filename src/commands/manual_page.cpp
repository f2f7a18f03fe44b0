#include "commands/manual_page.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "commands/command_line.h"
#include "commands/help_text.h"
#include "commands/topic_pages.h"
#include "model/command_line_parameters.h"
#include "values/option_table.h"
#include "values/vehicle_options.h"

namespace quorvel::commands {
namespace {

using values::kSubcommands;

// Backslashes and hyphens escaped, and characters beyond ASCII (m², °)
// named by their code points, which roff reads whatever the page's
// encoding; no regard to where lines start. `text` is UTF-8. an underscore (a
// column name) is kept whole, never hyphenated.
std::string Escaped(std::string_view text) {
  std::string escaped;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (i == 0 || text[i - 1] == ' ') {
      const std::string_view word = text.substr(i, text.find(' ', i) - i);
      if (word.find('_') != std::string_view::npos) escaped += "\\%";
    }
    if (byte == '\\') {
      escaped += "\\e";
    } else if (byte == '-') {
      escaped += "\\-";
    } else if (byte < 0x80) {
      escaped.push_back(text[i]);
    } else {
      // A lead byte 110xxxxx, 1110xxxx or 11110xxx and its continuations.
      const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
      char32_t point = byte & (0x3F >> (length - 1));
      for (int k = 1; k < length && i + 1 < text.size(); ++k) {
        point = (point << 6) | (static_cast<unsigned char>(text[++i]) & 0x3F);
      }
      std::string hex;
      for (int digits = 0; digits < 4 || point != 0; ++digits) {
        hex.insert(hex.begin(), "0123456789ABCDEF"[point % 16]);
        point /= 16;
      }
      escaped += "\\[u" + hex + "]";
    }
  }
  return escaped;
}

std::string Bold(std::string_view text) {
  return "\\fB" + Escaped(text) + "\\fR";
}

std::string Italic(std::string_view text) {
  return "\\fI" + Escaped(text) + "\\fR";
}

// A text line that roff cannot read as a request.
std::string Guarded(std::string line) {
  if (!line.empty() && (line.front() == '.' || line.front() == '\'')) {
    line.insert(0, "\\&");
  }
  return line;
}

// A usage's words set as the synopsis sets them: options and literal values
// bold, placeholders (FILE, VEHICLE OPTIONS) italic, brackets and other
// punctuation roman; none hyphenated (\% where a word starts).
std::string SynopsisWords(std::string_view usage) {
  constexpr std::string_view kPunctuation = " []|,/=:";
  std::string line;
  std::size_t i = 0;
  while (i < usage.size()) {
    if (i == 0 || usage[i - 1] == ' ') line += "\\%";
    const std::size_t end = usage.find_first_of(kPunctuation, i);
    if (end == i) {
      line.push_back(usage[i++]);
      continue;
    }
    const std::string_view word = usage.substr(i, end - i);
    const bool placeholder = word.front() != '-' &&
                             word.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") !=
                                 std::string_view::npos;
    line += placeholder ? Italic(word) : Bold(word);
    i = end == std::string_view::npos ? usage.size() : end;
  }
  return Guarded(line);
}

// A subcommand's usage lines as one: without "Usage: ", its blanks
// collapsed.
std::string JoinedUsage(std::string_view usage) {
  constexpr std::string_view kUsage = "Usage: ";
  if (usage.starts_with(kUsage)) usage.remove_prefix(kUsage.size());
  std::string joined;
  for (char c : usage) {
    const bool blank = c == ' ' || c == '\n';
    if (blank && (joined.empty() || joined.back() == ' ')) continue;
    joined.push_back(blank ? ' ' : c);
  }
  if (!joined.empty() && joined.back() == ' ') joined.pop_back();
  return joined;
}

// "estimate, batch, sweep", each name bold.
std::string CommandNames(values::CommandSet commands) {
  std::string names;
  for (Command command : kSubcommands) {
    if (!commands.Has(command)) continue;
    if (!names.empty()) names += ", ";
    names += Bold(CommandName(command));
  }
  return names;
}

// A paragraph of the table's plain text ended as a sentence.
std::string Sentence(std::string text) {
  if (!text.empty() && text.back() != '.' && text.back() != ':') {
    text.push_back('.');
  }
  return text;
}

// The .TP tag of an option: its names and argument.
std::string OptionTag(const values::Option& option) {
  std::string tag;
  if (option.shortName != 0) {
    tag += Bold(std::string("-") + option.shortName) + ", ";
  }
  tag += Bold("--" + std::string(option.name));
  if (option.takesArgument()) tag += " " + SynopsisWords(option.argument);
  return tag + "\n";
}

// The rows of one option with a text, each a paragraph (or two, with a
// list of its own) labelled by the subcommands it describes the option for.
std::string OptionRows(std::span<const values::Option* const> rows) {
  std::string text = ".TP\n" + OptionTag(*rows.front());
  bool first = true;
  for (const values::Option* row : rows) {
    bool labelled = false;
    for (const std::string& paragraph : OptionParagraphs(*row)) {
      if (!first) text += ".IP\n";
      first = false;
      std::string line = labelled ? "" : CommandNames(row->commands) + ": ";
      labelled = true;
      text += Guarded(line + RoffText(Sentence(paragraph))) + "\n";
    }
  }
  return text;
}

// The rows of option `id` that a subcommand's help lists.
std::vector<const values::Option*> ListedRows(values::OptionId id) {
  std::vector<const values::Option*> rows;
  for (const values::Option& option : values::kOptions) {
    if (option.id == id && !option.help.empty()) rows.push_back(&option);
  }
  return rows;
}

// The range of a vehicle option, or where the subcommands read it
// differently, each range with the subcommands it holds for.
std::string VehicleRange(const Parameter& parameter) {
  std::vector<std::pair<std::string, std::string>> ranges;
  for (Command command : kSubcommands) {
    if (!values::kVehicleCommands.Has(command)) continue;
    const std::string range = VehicleOptionOf(parameter, command).range;
    auto found = std::ranges::find(ranges, range,
                                   &std::pair<std::string, std::string>::first);
    if (found == ranges.end()) {
      ranges.emplace_back(range, "");
      found = ranges.end() - 1;
    }
    if (!found->second.empty()) found->second += ", ";
    found->second += Bold(CommandName(command));
  }
  if (ranges.size() == 1) return RoffText(ranges.front().first);
  std::string text;
  for (const auto& [range, commands] : ranges) {
    if (!text.empty()) text += "; ";
    text += RoffText(range) + " (" + commands + ")";
  }
  return text;
}

// One parsed paragraph of a topic page: plain text, or an item of an
// indented list, with the tag its first word gives when two blanks follow
// it.
struct TopicParagraph {
  std::string tag;
  std::string text;
  bool item = false;
};

std::size_t Indent(std::string_view line) {
  const std::size_t indent = line.find_first_not_of(' ');
  return indent == std::string_view::npos ? line.size() : indent;
}

// A topic page's body, after its title line and the blank line under it,
// as paragraphs: lines at column 0 run on until a blank line or an item;
// an item starts at an indented line and runs on over lines indented
// further.
std::vector<TopicParagraph> TopicParagraphs(std::string_view page) {
  std::vector<TopicParagraph> paragraphs;
  bool open = false;
  std::size_t itemIndent = 0;
  std::size_t start = page.find("\n\n");
  start = start == std::string_view::npos ? page.size() : start + 2;
  while (start < page.size()) {
    std::size_t end = page.find('\n', start);
    if (end == std::string_view::npos) end = page.size();
    const std::string_view line = page.substr(start, end - start);
    start = end + 1;
    const std::size_t indent = Indent(line);
    if (indent == line.size()) {
      open = false;
      continue;
    }
    const std::string_view words = line.substr(indent);
    const bool item = indent > 0;
    const bool inItem = open && paragraphs.back().item;
    if (open && (item ? inItem && indent > itemIndent : !inItem)) {
      paragraphs.back().text += " ";
      paragraphs.back().text += words;
      continue;
    }
    TopicParagraph paragraph;
    paragraph.item = item;
    const std::size_t gap = words.find("  ");
    if (item && gap != std::string_view::npos) {
      paragraph.tag = words.substr(0, gap);
      paragraph.text = words.substr(words.find_first_not_of(' ', gap));
    } else {
      paragraph.text = words;
    }
    paragraphs.push_back(std::move(paragraph));
    open = true;
    itemIndent = indent;
  }
  return paragraphs;
}

// A topic page's body in roff: plain paragraphs filled, tagged items as
// .TP, the other items as indented paragraphs.
std::string TopicBody(std::string_view page) {
  const std::vector<TopicParagraph> paragraphs = TopicParagraphs(page);
  // Each list's tags in a column as wide as its widest, as the page has
  // them.
  std::vector<std::size_t> widths(paragraphs.size(), 0);
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    if (paragraphs[i].tag.empty()) continue;
    std::size_t last = i;
    std::size_t widest = 0;
    for (; last < paragraphs.size() && !paragraphs[last].tag.empty(); ++last) {
      widest = std::max(widest, paragraphs[last].tag.size());
    }
    for (; i < last; ++i) widths[i] = widest + 2;
  }
  std::string text;
  bool first = true;
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    const TopicParagraph& paragraph = paragraphs[i];
    if (!paragraph.tag.empty()) {
      text += ".TP " + std::to_string(widths[i]) + "n\n" +
              RoffText(paragraph.tag) + "\n";
    } else if (paragraph.item) {
      text += ".IP\n";
    } else if (!first) {
      text += ".PP\n";
    }
    first = false;
    text += RoffText(paragraph.text) + "\n";
  }
  return text;
}

}  // namespace

std::string RoffText(std::string_view text) {
  std::string roff;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    roff += Guarded(Escaped(text.substr(start, end - start)));
    if (end == text.size()) break;
    roff.push_back('\n');
    start = end + 1;
  }
  return roff;
}

std::string ManualSynopsis() {
  // Ragged right: stretched blanks between a usage's options read as gaps.
  std::string text = ".na\n.B quorvel\n";
  for (Command command : kSubcommands) {
    const std::string usage = JoinedUsage(UsageText(command));
    const std::string name = "quorvel " + std::string(CommandName(command));
    text += ".br\n.B " + Escaped(name) + "\n";
    if (usage.size() > name.size()) {
      text += SynopsisWords(usage.substr(name.size() + 1)) + "\n";
    }
  }
  text += ".br\n.B quorvel help\n" + SynopsisWords("[SUBCOMMAND|TOPIC]") + "\n";
  text += ".br\n.B quorvel\n" + SynopsisWords("--help | --version") + "\n";
  return text + ".ad\n";
}

std::string ManualOptions() {
  std::string text;
  std::vector<values::OptionId> done;
  for (const values::Option& option : values::kOptions) {
    if (option.id == values::OptionId::kGearbox ||
        std::ranges::find(done, option.id) != done.end()) {
      continue;
    }
    done.push_back(option.id);
    const std::vector<const values::Option*> rows = ListedRows(option.id);
    if (!rows.empty()) text += OptionRows(rows);
  }
  return text;
}

std::string ManualVehicleOptions() {
  std::string text = "Taken by " + CommandNames(values::kVehicleCommands) +
                     ", each with its unit, its default and its accepted "
                     "range.\n";
  for (const Parameter& parameter : kCommandLineParameters) {
    const VehicleOptionText option =
        VehicleOptionOf(parameter, Command::kEstimate);
    text += ".TP\n" +
            Bold("--" + std::string(values::OptionName(parameter.id))) + " " +
            SynopsisWords(option.argument) + "\n";
    std::string line;
    if (!option.unit.empty()) line += Escaped(option.unit) + ", ";
    line += RoffText(option.byDefault) + "; " + VehicleRange(parameter);
    if (!option.note.empty()) line += " " + RoffText(option.note);
    text += Guarded(line + ".") + "\n";
  }
  const std::vector<const values::Option*> gearbox =
      ListedRows(values::OptionId::kGearbox);
  if (!gearbox.empty()) text += OptionRows(gearbox);
  return text;
}

std::string ManualTopics() {
  std::string text;
  for (const TopicPage& page : kTopics) {
    std::string heading = std::string(page.name) + ": ";
    heading += page.summary;
    // A quote would end the macro's argument.
    std::string argument;
    for (char c : RoffText(heading)) {
      argument += c == '"' ? std::string("\\(dq") : std::string(1, c);
    }
    text += ".SS \"" + argument + "\"\n";
    text += TopicBody(TopicText(page.topic));
  }
  return text;
}

std::expected<std::string, std::string> FilledManual(std::string_view page) {
  struct Section {
    std::string_view marker;
    std::string (*write)();
    int found = 0;
  };
  std::array<Section, 4> sections = {{
      {kSynopsisMarker, ManualSynopsis},
      {kOptionsMarker, ManualOptions},
      {kVehicleOptionsMarker, ManualVehicleOptions},
      {kTopicsMarker, ManualTopics},
  }};
  std::string filled;
  std::size_t start = 0;
  while (start < page.size()) {
    std::size_t end = page.find('\n', start);
    end = end == std::string_view::npos ? page.size() : end + 1;
    const std::string_view line = page.substr(start, end - start);
    start = end;
    std::string_view bare = line;
    if (bare.ends_with('\n')) bare.remove_suffix(1);
    const auto section = std::ranges::find(sections, bare, &Section::marker);
    if (section == sections.end()) {
      filled += line;
      continue;
    }
    if (++section->found > 1) {
      return std::unexpected("the marker '" + std::string(bare) +
                             "' is given twice");
    }
    filled += section->write();
  }
  for (const Section& section : sections) {
    if (section.found == 0) {
      return std::unexpected("the marker '" + std::string(section.marker) +
                             "' is missing");
    }
  }
  return filled;
}

}  // namespace quorvel::commands
