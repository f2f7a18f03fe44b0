// Descends DEPTH (the argument) nested calls, then reports a syntax error
// from the innermost one, so that the traceback has that many calls to show.

#include <cstdlib>

#include "io/console_services.h"
#include "io/fatal_report.h"

namespace traceback_driver {

volatile int sink = 0;

// Kept opaque, so that the descent visibly returns and stays a real descent.
[[gnu::noipa]] void Fail() {
  quorvel::ReportFatalError(quorvel::InternalReadError(quorvel::kErrorSyntax));
}

[[gnu::noinline]] void Descend(int depth) {
  if (depth == 0) {
    Fail();
  } else {
    Descend(depth - 1);
    sink = depth;  // work after the call keeps it from becoming a jump
  }
}

}  // namespace traceback_driver

int main(int argc, char** argv) {
  quorvel::InitializeProcess();
  traceback_driver::Descend(argc > 1 ? std::atoi(argv[1]) : 0);
}
