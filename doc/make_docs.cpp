// Writes, when the program is built, the documents made from its tables:
//   make_docs manual TEMPLATE OUTPUT   the manual, its generated sections
//                                      put in at the template's markers
//   make_docs bash OUTPUT              the bash completion
//   make_docs zsh OUTPUT               the zsh completion
// A build tool, not part of the program: it reads and writes with the
// standard streams and fails the build with a line on standard error.

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "commands/manual_page.h"
#include "commands/shell_completion.h"

namespace {

bool Written(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (!file) std::cerr << "make_docs: cannot write " << path << "\n";
  return static_cast<bool>(file);
}

int Manual(const std::string& templatePath, const std::string& outputPath) {
  std::ifstream file(templatePath, std::ios::binary);
  std::stringstream page;
  page << file.rdbuf();
  if (!file) {
    std::cerr << "make_docs: cannot read " << templatePath << "\n";
    return 1;
  }
  const auto filled = quorvel::commands::FilledManual(page.str());
  if (!filled) {
    std::cerr << "make_docs: " << templatePath << ": " << filled.error()
              << "\n";
    return 1;
  }
  return Written(outputPath, *filled) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view what = argc > 1 ? argv[1] : "";
  if (what == "manual" && argc == 4) return Manual(argv[2], argv[3]);
  if (what == "bash" && argc == 3) {
    return Written(argv[2], quorvel::commands::BashCompletion()) ? 0 : 1;
  }
  if (what == "zsh" && argc == 3) {
    return Written(argv[2], quorvel::commands::ZshCompletion()) ? 0 : 1;
  }
  std::cerr << "usage: make_docs manual TEMPLATE OUTPUT | bash OUTPUT | zsh "
               "OUTPUT\n";
  return 2;
}
