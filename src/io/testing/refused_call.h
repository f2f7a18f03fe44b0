// Makes a system call fail, for the calling thread and the programs it then
// runs, as a file system or a disk would make it fail: an open(2) with
// O_TMPFILE refused as by a file system without it, an fsync(2) failing as
// on a failing disk. A seccomp filter does it, so it holds for a statically
// linked program too; meant for a child process made for the test.

#ifndef QUORVEL_IO_TESTING_REFUSED_CALL_H_
#define QUORVEL_IO_TESTING_REFUSED_CALL_H_

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <stddef.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <cstdint>
#include <vector>

namespace quorvel::testing {

enum class RefusedCall {
  kTmpfileOpen,  // openat(2) with O_TMPFILE in its flags
  kFsync,        // fsync(2)
};

// Installs the filter: `call` then fails with errno `error`. False when the
// kernel refuses the filter.
inline bool RefuseCall(RefusedCall call, int error) {
#if defined(__x86_64__)
  constexpr std::uint32_t kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
  constexpr std::uint32_t kArch = AUDIT_ARCH_AARCH64;
#else
#error "no seccomp architecture for this machine"
#endif
  static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
                "an argument's low word is read first");
  const bool tmpfile = call == RefusedCall::kTmpfileOpen;
  const std::uint32_t number = tmpfile ? __NR_openat : __NR_fsync;
  std::vector<sock_filter> filter = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, number, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  if (tmpfile) {
    // openat(dirfd, path, flags, mode): O_TMPFILE's own bit, without the
    // O_DIRECTORY it carries.
    filter.insert(
        filter.end(),
        {BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
         BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, O_TMPFILE & ~O_DIRECTORY, 1, 0),
         BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW)});
  }
  filter.push_back(BPF_STMT(
      BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(error) &
                                            SECCOMP_RET_DATA)));
  const sock_fprog program{static_cast<unsigned short>(filter.size()),
                           filter.data()};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

}  // namespace quorvel::testing

#endif  // QUORVEL_IO_TESTING_REFUSED_CALL_H_
