// The return addresses of a thread's active calls, captured where an error
// arises and shown later by the traceback of its diagnostic. Capturing
// allocates nothing and loads no library, so the fault handlers use it too.

#ifndef QUORVEL_IO_CALL_STACK_H_
#define QUORVEL_IO_CALL_STACK_H_

#include <array>
#include <cstddef>
#include <span>

namespace quorvel {

// A traceback shows at most this many calls.
inline constexpr std::size_t kMaxCallStackDepth = 20;

class CallStack {
 public:
  CallStack() = default;

  // The calling thread's active calls, innermost first, beginning with the
  // one at `start` (a return address, or the address of a faulting
  // instruction), so that the frames of the capturing machinery are left
  // out; when `start` is not among them, from the innermost call on.
  static CallStack Capture(const void* start);

  std::span<void* const> frames() const { return {frames_.data(), depth_}; }

 private:
  std::array<void*, kMaxCallStackDepth> frames_{};
  std::size_t depth_ = 0;
};

}  // namespace quorvel

#endif  // QUORVEL_IO_CALL_STACK_H_
