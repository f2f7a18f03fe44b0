// The one loop through which every byte this program writes to a file
// descriptor goes: console records, printed reports, the clearing sequence
// and the diagnostics. It is async-signal-safe, so the signal handlers use it
// too.

#ifndef QUORVEL_IO_FD_WRITE_H_
#define QUORVEL_IO_FD_WRITE_H_

#include <string_view>

namespace quorvel {

// Writes every byte of `bytes` to `fd`, finishing short writes, retrying
// after EINTR and, on a non-blocking descriptor, waiting with poll(2) after
// EAGAIN. False when a write fails or makes no progress; some bytes may have
// been written by then.
bool WriteFully(int fd, std::string_view bytes);

// Waits until `fd` is ready for `events` (POLLIN, POLLOUT), or reports an
// error or hang-up (true then too: the next call on it tells what). False
// only when poll(2) itself fails.
bool WaitUntilReady(int fd, short events);

}  // namespace quorvel

#endif  // QUORVEL_IO_FD_WRITE_H_
