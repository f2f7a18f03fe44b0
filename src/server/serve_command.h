// quorvel serve: reads its options, binds the address, prints the page's
// URL and serves until SIGINT or SIGTERM.

#ifndef QUORVEL_SERVER_SERVE_COMMAND_H_
#define QUORVEL_SERVER_SERVE_COMMAND_H_

#include "commands/command_line.h"
#include "commands/outcome.h"

namespace quorvel::server {

// The most worker threads, whatever the cores.
inline constexpr int kMaxWorkerThreads = 8;

// Status 0 after a stop by SIGINT or SIGTERM; 2 for a bad --listen or a
// port in use (one line); 3 when the server cannot start. An address other
// than loopback is warned about on standard error. --open runs xdg-open on
// the URL when it is found on PATH, and says so on standard error when not.
[[nodiscard]] commands::Outcome RunServe(const commands::Arguments& arguments);

}  // namespace quorvel::server

#endif  // QUORVEL_SERVER_SERVE_COMMAND_H_
