// Progress of a long batch or sweep on standard error: shown only when
// standard error is a terminal and the work has lasted over a second, and
// erased at the end, so scripts and pipes never see it.

#ifndef QUORVEL_RUNNING_PROGRESS_H_
#define QUORVEL_RUNNING_PROGRESS_H_

#include <chrono>
#include <cstdint>
#include <optional>

namespace quorvel::running {

class Progress {
 public:
  // `total`: the rows expected, when known (a sweep); shown as a percentage.
  // Nothing is shown before `quietTime` has passed.
  Progress(int fd, std::optional<std::int64_t> total,
           std::chrono::milliseconds quietTime = std::chrono::seconds(1));
  // Erases the line if one was shown.
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // `rows` done so far; redraws at most a few times a second.
  void Update(std::int64_t rows);

 private:
  using Clock = std::chrono::steady_clock;
  int fd_;
  bool terminal_;
  std::optional<std::int64_t> total_;
  std::chrono::milliseconds quietTime_;
  Clock::time_point start_ = Clock::now();
  Clock::time_point lastShown_;
  bool shown_ = false;
};

}  // namespace quorvel::running

#endif  // QUORVEL_RUNNING_PROGRESS_H_
