#include "running/progress.h"

#include <unistd.h>

#include <string>

#include "io/fd_write.h"

namespace quorvel::running {
namespace {

constexpr auto kRedrawTime = std::chrono::milliseconds(250);
// Carriage return, then erase to the end of the line.
constexpr std::string_view kEraseLine = "\r\x1b[K";

}  // namespace

Progress::Progress(int fd, std::optional<std::int64_t> total,
                   std::chrono::milliseconds quietTime)
    : fd_(fd),
      terminal_(isatty(fd) == 1),
      total_(total),
      quietTime_(quietTime) {}

Progress::~Progress() {
  // Progress is a courtesy: a failed write of it changes nothing.
  if (shown_) WriteFully(fd_, kEraseLine);
}

void Progress::Update(std::int64_t rows) {
  if (!terminal_) return;
  const Clock::time_point now = Clock::now();
  if (now - start_ < quietTime_ || (shown_ && now - lastShown_ < kRedrawTime)) {
    return;
  }
  std::string line(kEraseLine);
  line += "quorvel: " + std::to_string(rows) + " rows";
  if (total_ && *total_ > 0) {
    line += " of " + std::to_string(*total_) + " (" +
            std::to_string(rows * 100 / *total_) + "%)";
  }
  WriteFully(fd_, line);
  shown_ = true;
  lastShown_ = now;
}

}  // namespace quorvel::running
