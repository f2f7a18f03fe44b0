// The manual's reference sections, written in roff from the same tables
// that --help and the topic pages are written from: the synopsis, every
// option, the vehicle options and the topic pages. The prose sections are
// written by hand in doc/quorvel.1.in, which holds a marker line where each
// generated section goes; FilledManual puts them there.

#ifndef QUORVEL_COMMANDS_MANUAL_PAGE_H_
#define QUORVEL_COMMANDS_MANUAL_PAGE_H_

#include <expected>
#include <string>
#include <string_view>

namespace quorvel::commands {

// `text` (UTF-8) as roff text lines: each backslash written as \e, each
// hyphen as \- (so that options and marks print as typed), a character
// beyond ASCII as \[uXXXX], a word with an underscore (a column name)
// kept from hyphenation by \%, and each line that starts with a dot or an
// apostrophe, which roff would read as a request, guarded by \&.
std::string RoffText(std::string_view text);

// The usage lines: the dialogue, each subcommand's usage as its --help
// gives it, help and --version; each line opens with .B quorvel.
std::string ManualSynopsis();

// Every option of the option table once, in its order, as a .TP entry: its
// names and argument, then each row's text labelled by the subcommands
// that take it. Rows a subcommand takes only to refuse are left out; the
// vehicle options' --gearbox is in ManualVehicleOptions.
std::string ManualOptions();

// Each vehicle option with its unit, default and accepted range, as the
// subcommands' help gives them, then --gearbox with its list.
std::string ManualVehicleOptions();

// Each topic page of `quorvel help TOPIC` as a .SS section: paragraphs
// filled, the pages' indented lists as tagged or indented paragraphs.
std::string ManualTopics();

// The markers that stand alone on a line of the manual's template where a
// generated section goes (roff comments, so that the template reads as a
// page).
inline constexpr std::string_view kSynopsisMarker = ".\\\" generated: SYNOPSIS";
inline constexpr std::string_view kOptionsMarker = ".\\\" generated: OPTIONS";
inline constexpr std::string_view kVehicleOptionsMarker =
    ".\\\" generated: VEHICLE OPTIONS";
inline constexpr std::string_view kTopicsMarker = ".\\\" generated: TOPICS";

// `page` with each marker line replaced by its section; every other line
// as it is. Errors, as messages: a marker missing or given twice.
[[nodiscard]] std::expected<std::string, std::string> FilledManual(
    std::string_view page);

}  // namespace quorvel::commands

#endif  // QUORVEL_COMMANDS_MANUAL_PAGE_H_
