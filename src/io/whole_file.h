// Writing a whole file so that it is never seen half written: the bytes go
// to a temporary file beside the target, which is renamed over it once
// complete. A failure leaves the target as it was and no temporary behind.

#ifndef QUORVEL_IO_WHOLE_FILE_H_
#define QUORVEL_IO_WHOLE_FILE_H_

#include <expected>
#include <string>
#include <string_view>

namespace quorvel {

struct FileWriteError {
  std::string path;    // the target, as given
  std::string reason;  // what failed and the system's words for it
};

// Replaces (or creates) the file at `path` with `bytes`. A new file gets
// mode 0666 less the umask. Errors: the folder cannot take a new file
// (missing, not writable), the write or close fails (a full disk), or the
// rename fails (the target is a folder).
std::expected<void, FileWriteError> WriteWholeFile(const std::string& path,
                                                   std::string_view bytes);

}  // namespace quorvel

#endif  // QUORVEL_IO_WHOLE_FILE_H_
