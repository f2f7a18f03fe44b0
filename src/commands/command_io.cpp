/*
 * Sends a note to the CommandIo's note function when one is set, else to standard error with the
 * program's name.
 */
#include "commands/command_io.h"

#include <unistd.h>

#include "io/fd_write.h"

namespace quorvel::commands {

void Note(const CommandIo& io, std::string_view note) {
  if (io.note) {
    io.note(note);
    return;
  }
  WriteFully(STDERR_FILENO, "quorvel: " + std::string(note) + "\n");
}

}  // namespace quorvel::commands
