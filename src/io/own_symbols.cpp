/*
 * Maps the running executable's file read-only on the first lookup, finds its static symbol table
 * and that table's string table, and answers each later lookup by scanning the symbols for a
 * function whose address range covers the given address. All state lives in one file-level struct
 * that MapExecutable fills at most once, because `tried` is set before any step that can fail, so
 * a failed mapping is not retried. Lookups subtract the load bias to turn a run-time address into
 * the address the symbol table records. Returned names point into the mapping, which this file
 * never unmaps.
 */
#include "io/own_symbols.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

// The ELF header of the executable, as loaded: defined by the linker. The
// program runs on 64-bit processors only (x86-64, AArch64).
extern "C" const Elf64_Ehdr __ehdr_start;

namespace quorvel {
namespace {

// The Linux link to the running executable: read as a link for the file name and opened for the
// file's contents.
constexpr const char* kExecutable = "/proc/self/exe";

// The executable's file, mapped once on first use and kept.
struct MappedExecutable {
  const unsigned char* bytes = nullptr;
  std::size_t size = 0;
  const Elf64_Sym* symbols = nullptr;
  std::size_t symbolCount = 0;
  const char* names = nullptr;
  std::size_t namesSize = 0;
  std::uintptr_t loadBias = 0;  // run-time address minus linked address
  // Holds the base name, NUL-terminated because the array starts zeroed and at most 255 bytes are
  // copied in; stays empty when readlink fails.
  char image[256] = {};
  bool tried = false;
};

MappedExecutable executable;

// Checks that offset + length fits in size without forming the sum, which could overflow; e.g.
// offset 10, length 5, size 12 gives 5 <= 2, false.
bool Within(std::size_t offset, std::size_t length, std::size_t size) {
  return offset <= size && length <= size - offset;
}

void MapExecutable() {
  executable.tried = true;
  char path[4096];
  // readlink writes no terminator, so one byte is left free for the '\0' placed below.
  const ssize_t pathLength = readlink(kExecutable, path, sizeof path - 1);
  if (pathLength > 0) {
    path[pathLength] = '\0';
    const char* slash = std::strrchr(path, '/');
    const char* base = slash != nullptr ? slash + 1 : path;
    const std::size_t length =
        std::min(std::strlen(base), sizeof executable.image - 1);
    std::memcpy(executable.image, base, length);
  }
  const int fd = open(kExecutable, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat status {};
  void* mapped = MAP_FAILED;
  // An empty or unstattable file is not mapped, since mmap refuses a length of 0.
  if (fstat(fd, &status) == 0 && status.st_size > 0) {
    mapped = mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ,
                  MAP_PRIVATE, fd, 0);
  }
  // The mapping stays valid after its descriptor is closed.
  close(fd);
  if (mapped == MAP_FAILED) return;
  const auto* bytes = static_cast<const unsigned char*>(mapped);
  const auto size = static_cast<std::size_t>(status.st_size);

  Elf64_Ehdr header;
  if (size < sizeof header) return;
  std::memcpy(&header, bytes, sizeof header);
  // The entry-size check makes indexing `sections` as an Elf64_Shdr array match the file's own
  // stride; the table size is computed in size_t so the 16-bit count cannot overflow.
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
      header.e_shentsize != sizeof(Elf64_Shdr) ||
      !Within(header.e_shoff, std::size_t{header.e_shnum} * sizeof(Elf64_Shdr),
              size)) {
    return;
  }
  const auto* sections =
      reinterpret_cast<const Elf64_Shdr*>(bytes + header.e_shoff);
  for (std::size_t i = 0; i < header.e_shnum; ++i) {
    const Elf64_Shdr& table = sections[i];
    // sh_link of a symbol table names its string table; it is checked against the section count
    // before it is used as an index.
    if (table.sh_type != SHT_SYMTAB || table.sh_link >= header.e_shnum) {
      continue;
    }
    const Elf64_Shdr& strings = sections[table.sh_link];
    if (!Within(table.sh_offset, table.sh_size, size) ||
        !Within(strings.sh_offset, strings.sh_size, size)) {
      // A table that runs past the file ends the search with `symbols` still null, so every lookup
      // then returns false.
      return;
    }
    executable.symbols =
        reinterpret_cast<const Elf64_Sym*>(bytes + table.sh_offset);
    executable.symbolCount = table.sh_size / sizeof(Elf64_Sym);
    executable.names = reinterpret_cast<const char*>(bytes + strings.sh_offset);
    executable.namesSize = strings.sh_size;
    // Only the first SHT_SYMTAB is used; a stripped file has none and lookups return false.
    break;
  }
  // A position-independent executable is linked at 0 and loaded anywhere;
  // a fixed one is loaded where it was linked.
  if (header.e_type == ET_DYN) {
    executable.loadBias = reinterpret_cast<std::uintptr_t>(&__ehdr_start);
  }
  executable.bytes = bytes;
  executable.size = size;
}

}  // namespace

// Example: bias 0x555555554000 and address 0x555555555130 give linked 0x1130; a function at 0x1100
// of size 0x40 covers it, as 0x30 < 0x40.
bool FindOwnRoutine(const void* address, OwnRoutine& found) {
  if (!executable.tried) MapExecutable();
  if (executable.symbols == nullptr) return false;
  const std::uintptr_t linked =
      reinterpret_cast<std::uintptr_t>(address) - executable.loadBias;
  for (std::size_t i = 0; i < executable.symbolCount; ++i) {
    const Elf64_Sym& symbol = executable.symbols[i];
    // Comparing the offset from st_value with st_size avoids forming st_value + st_size.
    if (ELF64_ST_TYPE(symbol.st_info) != STT_FUNC || symbol.st_size == 0 ||
        linked < symbol.st_value ||
        linked - symbol.st_value >= symbol.st_size ||
        symbol.st_name >= executable.namesSize) {
      continue;
    }
    const char* name = executable.names + symbol.st_name;
    const void* end =
        std::memchr(name, '\0', executable.namesSize - symbol.st_name);
    // A name without a terminator inside the string table ends the whole search with false instead
    // of trying further symbols.
    if (end == nullptr) return false;
    found.image = executable.image;
    found.routine = {
        name, static_cast<std::size_t>(static_cast<const char*>(end) - name)};
    return true;
  }
  return false;
}

}  // namespace quorvel
