// Checks of an SVG document for the tests of what writes one: by real
// tools (xmllint for well-formed XML, rsvg-convert for a renderer that
// draws it; a missing tool fails the check, CI installs both) and against
// a golden file.

#ifndef QUORVEL_IO_TESTING_SVG_TOOLS_H_
#define QUORVEL_IO_TESTING_SVG_TOOLS_H_

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "io/testing/scratch_folder.h"

namespace quorvel::testing {

// What a tool said about a document: its exit status and its stderr.
struct ToolVerdict {
  int status = -1;
  std::string errors;

  bool ok() const { return status == 0 && errors.empty(); }
};

// Writes `svg` to a scratch file and runs `command` (the file's path
// appended) with stdout to the scratch folder and stderr collected.
inline ToolVerdict RunToolOn(const std::string& svg, const std::string& command,
                             const std::string& outputName) {
  ScratchFolder folder;
  const std::string input = folder.File("chart.svg");
  std::ofstream(input, std::ios::binary) << svg;
  const std::string errors = folder.File("errors.txt");
  const std::string line = command + " '" + input + "' >'" +
                           folder.File(outputName) + "' 2>'" + errors + "'";
  ToolVerdict verdict;
  const int raw = std::system(line.c_str());
  verdict.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(errors, std::ios::binary);
  verdict.errors.assign(std::istreambuf_iterator<char>(in), {});
  return verdict;
}

// xmllint --noout: well-formed XML.
inline ToolVerdict CheckWellFormed(const std::string& svg) {
  return RunToolOn(svg, "xmllint --noout", "out.txt");
}

// rsvg-convert to PNG: drawn by a real renderer.
inline ToolVerdict RenderToPng(const std::string& svg) {
  return RunToolOn(svg, "rsvg-convert --format=png", "chart.png");
}

// The text of a golden SVG file; with QUORVEL_UPDATE_GOLDEN set in the
// environment, `svg` is written to it first (for a drawing changed on
// purpose: look at the result before committing it).
inline std::string GoldenSvg(const std::string& path, const std::string& svg) {
  if (std::getenv("QUORVEL_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(path, std::ios::binary) << svg;
  }
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace quorvel::testing

#endif  // QUORVEL_IO_TESTING_SVG_TOOLS_H_
