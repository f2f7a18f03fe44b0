// Plain text laid out for a terminal, as help texts and topic pages print
// it.

#ifndef QUORVEL_COMMANDS_TEXT_WRAP_H_
#define QUORVEL_COMMANDS_TEXT_WRAP_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel::commands {

// The words of `text` (separated by single blanks) in lines of at most 76
// columns, each line indented by `indent` blanks and ended by LF; a word
// longer than a line stands alone on its line.
std::string Wrapped(std::string_view text, std::size_t indent);

}  // namespace quorvel::commands

#endif  // QUORVEL_COMMANDS_TEXT_WRAP_H_
