// Measures the CPU cost (user + system time) of a dialogue session against
// the floor program, running the two alternately so that the machine's
// noise falls on both alike, and prints the medians and their ratio.
//
//   startup_ratio QUORVEL FLOOR [RUNS]
//
// Each run reads 11 Enters from a file (every default, then no print and no
// re-run) and writes to /dev/null.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The CPU time of one run of `program`, in microseconds; -1 on failure.
long RunOnce(const char* program, const char* inputPath) {
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const int input = open(inputPath, O_RDONLY);
    const int nowhere = open("/dev/null", O_WRONLY);
    if (input < 0 || nowhere < 0) _exit(126);
    dup2(input, 0);
    dup2(nowhere, 1);
    dup2(nowhere, 2);
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    return -1;
  }
  const auto micros = [](const timeval& t) {
    return t.tv_sec * 1000000L + t.tv_usec;
  };
  return micros(usage.ru_utime) + micros(usage.ru_stime);
}

double Median(std::vector<long> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1
             ? static_cast<double>(values[middle])
             : (values[middle - 1] + values[middle]) / 2.0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s QUORVEL FLOOR [RUNS]\n", argv[0]);
    return 2;
  }
  const int runs = argc > 3 ? std::atoi(argv[3]) : 150;
  char inputPath[] = "/tmp/quorvel-startup-XXXXXX";
  const int input = mkstemp(inputPath);
  if (input < 0 || write(input, "\n\n\n\n\n\n\n\n\n\n\n", 11) != 11) return 1;
  close(input);

  std::vector<long> session;
  std::vector<long> floor;
  for (int run = 0; run < runs; ++run) {
    // Alternate which goes first, so neither always follows the other.
    const bool sessionFirst = run % 2 == 0;
    const long first = RunOnce(sessionFirst ? argv[1] : argv[2], inputPath);
    const long second = RunOnce(sessionFirst ? argv[2] : argv[1], inputPath);
    if (first < 0 || second < 0) {
      std::fprintf(stderr, "a run failed\n");
      unlink(inputPath);
      return 1;
    }
    session.push_back(sessionFirst ? first : second);
    floor.push_back(sessionFirst ? second : first);
  }
  unlink(inputPath);
  const double sessionMedian = Median(session);
  const double floorMedian = Median(floor);
  std::printf("runs %d\nsession median %.0f us CPU\nfloor median %.0f us CPU\n"
              "ratio %.2f\n",
              runs, sessionMedian, floorMedian, sessionMedian / floorMedian);
  return 0;
}
