// FIGURE of match's --target FIGURE=VALUE: one of the figures match can aim
// at by its output column, or a mark's figure, and what is said of a text
// that is neither.

#ifndef QUORVEL_COMMANDS_MATCH_FIGURE_TEXT_H_
#define QUORVEL_COMMANDS_MATCH_FIGURE_TEXT_H_

#include <expected>
#include <string>
#include <string_view>

#include "model/match_target.h"

namespace quorvel::commands {

// A matchable figure's column in either system (quarter_mile_speed_mph or
// quarter_mile_speed_kmh), or a mark's time or distance speed as
// ReadMarkReading reads it. Errors, without the option's name: a mark
// between two speeds (not matched, as sixty_to_eighty_s is not); a text
// that starts with a digit and is no mark (ReadMark's reason and the
// forms); any other text, with a suggestion for a slip, the accepted
// columns and the marks' forms.
[[nodiscard]] std::expected<TargetFigure, std::string> ReadTargetFigure(
    std::string_view column);

// The unit a target's VALUE is written in: the metric unit of its quantity
// when `column` is the metric name of `figure`'s column
// (quarter_mile_speed_kmh, speed_at_660_ft_kmh), else the program's.
const Unit& TargetUnit(std::string_view column, const TargetFigure& figure);

}  // namespace quorvel::commands

#endif  // QUORVEL_COMMANDS_MATCH_FIGURE_TEXT_H_
