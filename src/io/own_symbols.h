// Names of the routines of the program's own executable, read from its ELF
// symbol table (.symtab) on the error path only. A statically linked
// program has no dynamic symbols for dladdr(3) to find, and even a dynamic
// one exports only part of its routines; the file's own table has them all.
// Lookups allocate nothing and take only async-signal-safe calls, so the
// fault handlers use them too.

#ifndef QUORVEL_IO_OWN_SYMBOLS_H_
#define QUORVEL_IO_OWN_SYMBOLS_H_

#include <string_view>

namespace quorvel {

struct OwnRoutine {
  std::string_view image;    // the executable's file name, without folders
  std::string_view routine;  // the routine's name as linked (mangled)
};

// The routine of the executable whose code holds `address`. False when the
// address lies outside the executable's routines (in a shared library, say)
// or the executable's file cannot be read.
bool FindOwnRoutine(const void* address, OwnRoutine& found);

}  // namespace quorvel

#endif  // QUORVEL_IO_OWN_SYMBOLS_H_
