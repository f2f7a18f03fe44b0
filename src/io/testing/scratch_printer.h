// A printer file in a fresh temporary folder, for tests that print: the
// file does not exist until something prints, and the folder and the file
// are removed again when the ScratchPrinter goes.

#ifndef QUORVEL_IO_TESTING_SCRATCH_PRINTER_H_
#define QUORVEL_IO_TESTING_SCRATCH_PRINTER_H_

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace quorvel::testing {

class ScratchPrinter {
 public:
  ScratchPrinter() {
    char folder[] = "/tmp/quorvel-printer-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
      throw std::runtime_error("cannot make a temporary folder");
    }
    folder_ = folder;
  }
  ~ScratchPrinter() {
    std::remove(path().c_str());
    rmdir(folder_.c_str());
  }
  ScratchPrinter(const ScratchPrinter&) = delete;
  ScratchPrinter& operator=(const ScratchPrinter&) = delete;

  const std::string& folder() const { return folder_; }
  std::string path() const { return folder_ + "/printer"; }

 private:
  std::string folder_;
};

}  // namespace quorvel::testing

#endif  // QUORVEL_IO_TESTING_SCRATCH_PRINTER_H_
