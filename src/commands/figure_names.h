// What the command line says of a misspelt figure (match --target, sweep
// --y): the output columns it most likely meant, read from the figure
// table.

#ifndef QUORVEL_COMMANDS_FIGURE_NAMES_H_
#define QUORVEL_COMMANDS_FIGURE_NAMES_H_

#include <string>
#include <string_view>

#include "formats/row_format.h"

namespace quorvel::commands {

// "; did you mean 'top_speed_mph'?" when `given` is a slip of one or more
// figures' output columns among `choice`, named in `units`, or one's name
// in the other system (zero_to_sixty_s for zero_to_sixty_mph_s); empty
// otherwise.
[[nodiscard]] std::string FigureSuggestion(
    std::string_view given, formats::FigureChoice choice,
    UnitSystem units = UnitSystem::kImperial);

}  // namespace quorvel::commands

#endif  // QUORVEL_COMMANDS_FIGURE_NAMES_H_
