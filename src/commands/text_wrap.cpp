/*
 * Packs blank-separated words greedily into indented lines of at most 76 columns.
 */
#include "commands/text_wrap.h"

namespace quorvel::commands {

std::string Wrapped(std::string_view text, std::size_t indent) {
  std::string wrapped;
  std::string line(indent, ' ');
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    // A break happens only when the line already holds a word, so a word wider than 76 columns
    // sits alone on a line.
    if (line.size() > indent && line.size() + 1 + word.size() > 76) {
      wrapped += line + "\n";
      line.assign(indent, ' ');
    }
    if (line.size() > indent) line.push_back(' ');
    line.append(word);
    start = end + 1;
  }
  return wrapped + line + "\n";
}

}  // namespace quorvel::commands
