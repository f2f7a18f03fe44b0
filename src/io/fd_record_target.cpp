/*
 * Sends each record through WriteFully; any failure becomes error 38 on this target's unit.
 */
#include "io/fd_record_target.h"

#include "io/fd_write.h"

namespace quorvel {

IoStatus FdRecordTarget::Write(std::string_view bytes) {
  if (!WriteFully(fd_, bytes)) {
    return Failure({kErrorDuringWrite, unit_, file_});
  }
  return {};
}

}  // namespace quorvel
