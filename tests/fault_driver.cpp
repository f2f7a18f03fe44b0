// Causes the hardware fault that its argument names, after the process
// start-up: "access" (a write through a null pointer), "stack" (unbounded
// recursion) or "divide" (an integer division by zero). The routines are
// exported, so the traceback names them; volatile values keep the compiler
// from seeing, and removing, the fault.

#include <sys/resource.h>

#include <string_view>

#include "io/console_services.h"

namespace fault_driver {

int* volatile badPointer = nullptr;
volatile int zero = 0;
volatile int recursionEnd = -1;  // never reached

// The sanitizers would catch these faults before the processor does.
[[gnu::noinline, gnu::no_sanitize_undefined]] void WriteThroughBadPointer() {
  *badPointer = 1;
}

[[gnu::noinline]] int Recurse(int depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  if (depth == recursionEnd) return 0;
  return Recurse(depth + 1) + frame[0];
}

[[gnu::noinline, gnu::no_sanitize_undefined]] int Divide(int numerator) {
  return numerator / zero;
}

}  // namespace fault_driver

int main(int argc, char** argv) {
  const std::string_view fault = argc > 1 ? argv[1] : "";
  // Under an unlimited stack the recursion would exhaust memory instead.
  rlimit stack{};
  if (fault == "stack" && getrlimit(RLIMIT_STACK, &stack) == 0 &&
      stack.rlim_cur > (rlim_t{8} << 20)) {
    stack.rlim_cur = rlim_t{8} << 20;
    setrlimit(RLIMIT_STACK, &stack);
  }
  quorvel::InitializeProcess();
  if (fault == "access") fault_driver::WriteThroughBadPointer();
  if (fault == "stack") return fault_driver::Recurse(0);
  if (fault == "divide") return fault_driver::Divide(argc);
  return 3;
}
