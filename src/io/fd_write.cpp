#include "io/fd_write.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace quorvel {

bool WaitUntilReady(int fd, short events) {
  pollfd watched{fd, events, 0};
  for (;;) {
    const int ready = ::poll(&watched, 1, -1);
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
}

bool WriteFully(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    // A non-blocking descriptor that is full is not broken: wait until it
    // takes bytes again.
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!WaitUntilReady(fd, POLLOUT)) return false;
      continue;
    }
    // A write that makes no progress would be retried forever: it fails too.
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace quorvel
