/*
 * Builds failures. noinline keeps the captured return address the caller's, and an origin already
 * set is kept.
 */
#include "io/io_error.h"

namespace quorvel {

[[gnu::noinline]] std::unexpected<IoError> Failure(IoError error) {
  if (error.origin.frames().empty()) {
    error.origin = CallStack::Capture(__builtin_return_address(0));
  }
  return std::unexpected<IoError>(std::move(error));
}

}  // namespace quorvel
