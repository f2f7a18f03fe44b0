#include "io/io_error.h"

namespace quorvel {

[[gnu::noinline]] IoError::IoError(int number, int unit, std::string file)
    : number(number),
      unit(unit),
      file(std::move(file)),
      origin(CallStack::Capture(__builtin_return_address(0))) {}

}  // namespace quorvel
