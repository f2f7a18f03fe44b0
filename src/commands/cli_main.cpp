#include "commands/cli_main.h"

#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <expected>
#include <new>
#include <optional>
#include <string>
#include <system_error>

#include "commands/batch_command.h"
#include "commands/command_line.h"
#include "commands/estimate_command.h"
#include "commands/help_text.h"
#include "commands/match_command.h"
#include "commands/outcome.h"
#include "commands/plot_command.h"
#include "commands/sweep_command.h"
#include "commands/topic_pages.h"
#include "commands/trace_command.h"
#include "io/fd_write.h"
#include "running/output_file.h"

namespace quorvel::commands {
namespace {

// Worker threads past the cores gain nothing for work that only computes,
// and each costs a stack and chunks in flight: --jobs may ask for at most
// this many per core.
constexpr int kJobsPerCore = 4;

// The cores this process may run on.
int AvailableCores() {
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) {
    return std::max(1, CPU_COUNT(&cores));
  }
  return std::max(1L, sysconf(_SC_NPROCESSORS_ONLN));
}

// The worker threads: as --jobs asks, or one a core.
[[nodiscard]] std::expected<int, std::string> WorkerCount(
    const std::optional<int>& asked) {
  const int cores = AvailableCores();
  if (!asked) return cores;
  if (*asked <= kJobsPerCore * cores) return *asked;
  const std::string coreCount =
      std::to_string(cores) + (cores == 1 ? " core" : " cores");
  return std::unexpected("--jobs " + std::to_string(*asked) + " is more than " +
                         std::to_string(kJobsPerCore * cores) + " (" +
                         std::to_string(kJobsPerCore) +
                         " worker threads a core, " + coreCount + ")");
}

std::string HelpPointer(Command command) {
  std::string pointer = "(see 'quorvel ";
  if (command != Command::kHelp && command != Command::kVersion) {
    pointer += std::string(CommandName(command)) + " ";
  }
  return pointer + "--help')";
}

Outcome WriteText(const std::string& text) {
  if (auto written = running::Output::StandardOutput().Write(text); !written) {
    return {kExitWriteFailed, written.error()};
  }
  return {};
}

Outcome Run(const Arguments& arguments, ServeRunner serve) {
  if (arguments.command == Command::kVersion) return WriteText(VersionText());
  if (arguments.topic) return WriteText(TopicText(*arguments.topic));
  if (arguments.command == Command::kHelp || arguments.help) {
    return WriteText(HelpText(arguments.command));
  }
  const auto jobs = WorkerCount(arguments.run.jobs);
  if (!jobs) return {kExitUsage, jobs.error()};
  switch (arguments.command) {
    case Command::kEstimate:
      return RunEstimate(arguments);
    case Command::kBatch:
      return RunBatch(arguments, *jobs);
    case Command::kSweep:
      return RunSweep(arguments, *jobs);
    case Command::kMatch:
      return RunMatch(arguments);
    case Command::kTrace:
      return RunTraceCommand(arguments);
    case Command::kPlot:
      return RunPlot(arguments);
    case Command::kServe:
      return serve(arguments);
    case Command::kHelp:
    case Command::kVersion:
      break;
  }
  return {};
}

// Ends the process as SIGPIPE's default action ends it, as a program that
// writes to a pipe whose reader has gone is expected to end.
[[noreturn]] void EndAsClosedPipeEnds() {
  signal(SIGPIPE, SIG_DFL);
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_UNBLOCK, &pipeSignal, nullptr);
  raise(SIGPIPE);
  _exit(128 + SIGPIPE);  // not reached: the signal's action ends the process
}

// Runs the subcommand and writes its line, if any, on standard error; a
// write that failed because standard output's reader has gone says nothing
// and ends the process as SIGPIPE would.
int RunAndReport(int argc, char** argv, ServeRunner serve) {
  const auto arguments = ParseArguments(argc, argv);
  Outcome outcome;
  Command command = Command::kHelp;
  if (arguments) {
    command = arguments->command;
    outcome = Run(*arguments, serve);
  } else {
    command = arguments.error().command;
    outcome = {kExitUsage, arguments.error().message};
  }
  if (outcome.status == kExitWriteFailed &&
      running::Output::StandardOutputReaderGone()) {
    EndAsClosedPipeEnds();
  }
  if (!outcome.message.empty()) {
    std::string line = "quorvel: " + outcome.message;
    if (outcome.status == kExitUsage && outcome.pointsToHelp) {
      line.push_back(' ');
      line += HelpPointer(command);
    }
    line += "\n";
    // Nothing is left to tell the user if standard error fails too.
    WriteFully(STDERR_FILENO, line);
  }
  return outcome.status;
}

}  // namespace

int Main(int argc, char** argv, ServeRunner serve) {
  // A closed pipe and a file grown past its size limit are failed writes
  // (EPIPE, EFBIG), not signals that end the process at once: a file's
  // failure is reported, and a closed pipe on standard output ends the
  // process as SIGPIPE would only once the run has cleaned up (its
  // temporary files removed, a chart still written).
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  try {
    return RunAndReport(argc, argv, serve);
  } catch (const std::bad_alloc&) {
    // Unwinding has given back what the run held and removed a temporary
    // output file; the line needs no memory of its own.
    WriteFully(STDERR_FILENO, "quorvel: out of memory\n");
  } catch (const std::system_error& error) {
    // A worker thread the system would not start (no memory for its stack,
    // too many threads).
    char line[128];
    const int length = std::snprintf(
        line, sizeof line, "quorvel: cannot start a worker thread: %s\n",
        std::strerror(error.code().value()));
    WriteFully(STDERR_FILENO,
               std::string_view(
                   line, std::min<std::size_t>(static_cast<std::size_t>(length),
                                               sizeof line - 1)));
  }
  return kExitWriteFailed;
}

}  // namespace quorvel::commands
