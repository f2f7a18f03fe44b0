/*
 * Runs quorvel serve. It reads the listen address and the two numeric options, binds the sockets
 * for a worker count drawn from the CPU affinity, and builds the host policy from the port
 * actually bound. It then blocks SIGINT and SIGTERM, prints the URL, and may start a browser
 * before handing everything to Serve. Any error before serving returns the usage status; a failed
 * Serve returns kExitWriteFailed. The claim descriptor is closed only after Serve returns.
 */
#include "server/serve_command.h"

#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "io/fd_write.h"
#include "server/http_server.h"
#include "server/listen_address.h"

// The process environment, handed to posix_spawnp so that the browser sees the same variables.
extern char** environ;

namespace quorvel::server {
namespace {

// Counts the CPUs this process may run on, or 1 when the affinity cannot be read, clamped to
// 1..kMaxWorkerThreads. For example, 16 allowed cores give 8 threads and 2 give 2.
int WorkerThreads() {
  cpu_set_t cores;
  int count = 1;
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) {
    count = CPU_COUNT(&cores);
  }
  return std::clamp(count, 1, kMaxWorkerThreads);
}

// Starts the desktop's browser on `url`, without waiting for it.
void OpenBrowser(const std::string& url) {
  // The browser is the desktop's child now: nothing to wait for.
  signal(SIGCHLD, SIG_IGN);
  // The copies exist because argv needs non-const char pointers.
  std::string program = "xdg-open";
  std::string page = url;
  char* argv[] = {program.data(), page.data(), nullptr};
  pid_t child = 0;
  // posix_spawnp searches PATH for xdg-open. On failure only a note is written; serving goes on.
  if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    WriteFully(STDERR_FILENO, "quorvel: no xdg-open to start a browser: open " +
                                  url + " yourself\n");
  }
}

// A whole number from `lowest` to `highest` given as --`option`, or
// `fallback` when not given.
std::expected<std::int64_t, std::string> WholeOption(
    const std::optional<std::string>& text, std::string_view option,
    std::int64_t lowest, std::int64_t highest, std::int64_t fallback) {
  // An absent option takes the fallback without a range check.
  if (!text) return fallback;
  std::int64_t value = 0;
  const char* end = text->data() + text->size();
  // The whole text must be read: "12s" or " 5" fails. For example, "0" as --request-timeout gives
  // "--request-timeout '0' is a whole number from 1 to 3600".
  const auto read = std::from_chars(text->data(), end, value);
  if (read.ec != std::errc() || read.ptr != end || value < lowest ||
      value > highest) {
    return std::unexpected("--" + std::string(option) + " '" + *text +
                           "' is a whole number from " +
                           std::to_string(lowest) + " to " +
                           std::to_string(highest));
  }
  return value;
}

}  // namespace

commands::Outcome RunServe(const commands::Arguments& arguments) {
  // kDefaultListen is used when no --listen is given.
  const auto address = ReadListenAddress(
      arguments.serve.listen ? std::string_view(*arguments.serve.listen)
                             : kDefaultListen);
  if (!address) return {commands::kExitUsage, address.error()};
  const auto timeout =
      WholeOption(arguments.serve.requestTimeout, "request-timeout", 1, 3600,
                  kDefaultRequestTimeout.count());
  if (!timeout) return {commands::kExitUsage, timeout.error()};
  // The option is in MiB: the default in bytes is shifted down by 20 here and back up at settings.
  // For example, 512 becomes 536870912 bytes.
  const auto memory =
      WholeOption(arguments.serve.maxAnswerMemory, "max-answer-memory", 1,
                  65536, static_cast<std::int64_t>(kDefaultAnswerMemory >> 20));
  if (!memory) return {commands::kExitUsage, memory.error()};
  const auto bound = BindListening(*address, kListenBacklog, WorkerThreads());
  if (!bound) return {commands::kExitUsage, bound.error(), false};
  auto hosts = MakeHostPolicy(*address, bound->port,
                              arguments.serve.allowHosts.value_or(""));
  // The sockets already bound are closed before returning, so a bad --allow-hosts leaves nothing
  // listening.
  if (!hosts) {
    CloseAll(*bound);
    return {commands::kExitUsage, hosts.error()};
  }

  // Taken by sigwait in Serve: blocked before any worker thread starts,
  // so that every thread inherits the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  // The URL uses bound->port, the port actually bound, rather than the one written in --listen.
  const std::string url = PageUrl(*address, bound->port);
  if (!address->loopback) {
    WriteFully(STDERR_FILENO,
               "quorvel: warning: listening on " + address->host +
                   ", reachable from other machines; the page has no "
                   "authentication\n");
  }
  // The URL goes to standard output on its own line; warnings and notes go to standard error.
  WriteFully(STDOUT_FILENO, url + "\n");
  if (arguments.serve.open) OpenBrowser(url);

  ServerSettings settings;
  settings.listeningFds = bound->fds;
  settings.requestTimeout = std::chrono::seconds(*timeout);
  settings.answerMemory = static_cast<std::size_t>(*memory) << 20;
  settings.hosts = std::move(*hosts);
  const auto served = Serve(settings);
  // The listeners closed the sockets; the claim goes last.
  close(bound->claimFd);
  // A Serve failure after the page is up exits with kExitWriteFailed, not the usage status.
  if (!served) return {commands::kExitWriteFailed, served.error(), false};
  return {};
}

}  // namespace quorvel::server
