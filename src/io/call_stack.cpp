#include "io/call_stack.h"

#include <unwind.h>

#include <algorithm>
#include <cstdint>

namespace quorvel {
namespace {

// Room for the frames of the capture itself and of a signal trampoline in
// front of the calls that are kept.
constexpr std::size_t kActiveRoom = kMaxCallStackDepth + 44;

struct Walk {
  void* addresses[kActiveRoom];
  std::size_t count = 0;
};

_Unwind_Reason_Code Visit(_Unwind_Context* context, void* argument) {
  auto& walk = *static_cast<Walk*>(argument);
  const _Unwind_Ptr address = _Unwind_GetIP(context);
  // The outermost frame has no caller: its address is 0.
  if (walk.count == kActiveRoom || address == 0) return _URC_END_OF_STACK;
  walk.addresses[walk.count++] = reinterpret_cast<void*>(address);
  return _URC_NO_REASON;
}

}  // namespace

CallStack CallStack::Capture(const void* start) {
  // The unwinder is called directly rather than through backtrace(3), which
  // would load a shared library on its first use.
  Walk walk;
  _Unwind_Backtrace(Visit, &walk);
  const auto* const begin = walk.addresses;
  const auto* const end = walk.addresses + walk.count;
  const auto* first = std::find(begin, end, start);
  if (first == end) first = begin;
  CallStack stack;
  stack.depth_ = std::min<std::size_t>(end - first, kMaxCallStackDepth);
  std::copy_n(first, stack.depth_, stack.frames_.begin());
  return stack;
}

}  // namespace quorvel
