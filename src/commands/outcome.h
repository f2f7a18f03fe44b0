// How a subcommand ends: its exit status and the one line, if any, that
// the command line's entry point writes on standard error.

#ifndef QUORVEL_COMMANDS_OUTCOME_H_
#define QUORVEL_COMMANDS_OUTCOME_H_

#include <string>
#include <utility>

namespace quorvel::commands {

inline constexpr int kExitOk = 0;           // every row computed
inline constexpr int kExitRejected = 1;     // some rows rejected
inline constexpr int kExitUsage = 2;        // usage or input error
inline constexpr int kExitWriteFailed = 3;  // a write failed

struct Outcome {
  int status = kExitOk;
  // Without the program's name or a line end; empty for none.
  std::string message;
  // A usage error's line ends with where the subcommand's help is; a file
  // that cannot be read is no mistake that the help explains.
  bool pointsToHelp = true;
};

// A usage error that no help would mend: an input file that is missing or
// cannot be read.
inline Outcome ReadFailure(std::string message) {
  return {kExitUsage, std::move(message), false};
}

}  // namespace quorvel::commands

#endif  // QUORVEL_COMMANDS_OUTCOME_H_
