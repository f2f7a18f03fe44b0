// Where a subcommand reads its input file and writes its results and notes:
// the process's files and standard streams for the command line, memory
// for the server, which runs the same subcommands for its API and must
// touch no file.

#ifndef QUORVEL_COMMANDS_COMMAND_IO_H_
#define QUORVEL_COMMANDS_COMMAND_IO_H_

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "io/line_input.h"
#include "running/output_file.h"

namespace quorvel::commands {

struct CommandIo {
  // Opens what a result is written to: standard output for no path, else
  // the file --output (or a chart's option) names.
  std::function<std::expected<running::Output, running::WriteError>(
      const std::optional<std::string>& path)>
      open = &running::Output::Open;
  // The input of batch and plot --batch in place of the file (or standard
  // input) the arguments name, and how messages name it; null: as named.
  ByteSource* input = nullptr;
  std::string inputName;
  // A note beside the result (batch's copied columns), without the
  // program's name or a line end; standard error when empty.
  std::function<void(std::string_view)> note;
  // Whether the work is to stop (the server's request out of time, or its
  // client gone), asked between a sweep's rows on any thread: the rows
  // then end early, and the output's next write is expected to fail.
  // Empty: never.
  std::function<bool()> stopped;
};

// Writes `note` where `io` sends notes.
void Note(const CommandIo& io, std::string_view note);

}  // namespace quorvel::commands

#endif  // QUORVEL_COMMANDS_COMMAND_IO_H_
