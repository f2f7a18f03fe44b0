// Building blocks of the severe diagnostics, shared by the fatal report and
// the hardware-fault handlers. They must work inside a signal handler: text
// is assembled in place, never on the heap, and only the demangling of
// routine names allocates, which a caller can turn off.

#ifndef QUORVEL_IO_DIAGNOSTICS_INTERNAL_H_
#define QUORVEL_IO_DIAGNOSTICS_INTERNAL_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace quorvel::diagnostics {

// Text of bounded size held in place; whatever would pass the capacity is
// cut off.
class FixedText {
 public:
  void Append(std::string_view text);
  // `text`, then blanks up to `width` columns, and at least one blank.
  void AppendPadded(std::string_view text, std::size_t width);
  // Blanks after what was appended since `start`, as AppendPadded pads.
  void PadFrom(std::size_t start, std::size_t width);
  // `value` as 16 upper-case hexadecimal digits.
  void AppendHex(std::uintptr_t value);

  std::string_view view() const { return {data_.data(), size_}; }
  std::size_t size() const { return size_; }

 private:
  std::array<char, 16384> data_;
  std::size_t size_ = 0;
};

// What frames[0] of a traceback is: a return address (the call is the
// byte before it) or the faulting instruction itself.
enum class FirstFrame { kReturnAddress, kFaultingInstruction };
// Whether routine names may be demangled by allocating: not inside a fault
// handler that may have interrupted the allocator. Without allocating they
// are demangled where the program links an allocation-free demangler, and
// shown as linked otherwise.
enum class Demangling { kMayAllocate, kWithoutAllocating };

// Appends the header line (titles "Image", "PC", "Routine", "Line",
// "Source") and one line per frame.
void AppendTraceback(FixedText& text, std::span<void* const> frames,
                     FirstFrame firstFrame, Demangling demangling);

// Writes `text` to standard error in one write (finishing a short write),
// then ends the process with status `number` & 0xFF.
[[noreturn]] void WriteAndExit(std::string_view text, int number);

}  // namespace quorvel::diagnostics

#endif  // QUORVEL_IO_DIAGNOSTICS_INTERNAL_H_
