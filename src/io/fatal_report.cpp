#include "io/fatal_report.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "io/console_services.h"
#include "io/diagnostics_internal.h"
#include "io/fd_write.h"
#include "io/own_symbols.h"
#include "io/printable_text.h"

// libstdc++'s demangler that writes through a callback instead of
// allocating. Its object comes along with __cxa_demangle into a statically
// linked program; a shared libstdc++ does not export it, so the reference is
// weak and null there.
extern "C" int __gcclibcxx_demangle_callback(
    const char* mangled, void (*callback)(const char*, std::size_t, void*),
    void* opaque) __attribute__((weak));

namespace quorvel {
namespace {

// In a message, "%d" stands for the unit number and "%s" for the file name
// (for the console event, the event name).
struct Message {
  int number;
  std::string_view text;
};

constexpr Message kMessages[] = {
    {kErrorPermissionDenied,
     "permission to access file denied, unit %d, file %s"},
    {kErrorFileExists, "cannot overwrite existing file, unit %d, file %s"},
    {kErrorRecordTooLong, "input record too long, unit %d, file %s"},
    {kErrorEndOfFile, "end-of-file during read, unit %d, file %s"},
    {kErrorFileNotFound, "file not found, unit %d, file %s"},
    {kErrorOpenFailure, "open failure, unit %d, file %s"},
    {kErrorDuringWrite, "error during write, unit %d, file %s"},
    {kErrorDuringRead, "error during read, unit %d, file %s"},
    {kErrorNoSuchDevice, "no such device, unit %d, file %s"},
    {kErrorBadFileName, "file name specification error, unit %d, file %s"},
    {kErrorWriteToReadOnly, "write to READONLY file, unit %d, file %s"},
    {kErrorSyntax, "list-directed I/O syntax error, unit %d, file %s"},
    {kErrorInputConversion, "input conversion error, unit %d, file %s"},
    {kErrorAccessViolation, "Program Exception - access violation"},
    {kErrorIntegerDivideByZero, "Program Exception - integer divide by zero"},
    {kErrorStackOverflow, "Program Exception - stack overflow"},
    {kErrorConsoleEvent, "program aborting due to %s event"},
};

constexpr std::string_view kUnknownMessage = "unknown error, unit %d, file %s";

std::string_view MessageFor(int number) {
  for (const Message& message : kMessages) {
    if (message.number == number) return message.text;
  }
  return kUnknownMessage;
}

// A file name as a diagnostic shows it: control characters escaped, so the
// line stays one line and no byte of it acts on the terminal; a name longer
// than kLongestName shortened in its middle, marked "...", so the line and
// the traceback after it always fit the diagnostic's room.
constexpr std::size_t kLongestName = 1024;

std::string FillMessage(std::string_view text, const IoError& error) {
  std::string filled;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i, 2) == "%d") {
      filled += std::to_string(error.unit);
      ++i;
    } else if (text.substr(i, 2) == "%s") {
      filled += PrintableText(error.file, kLongestName);
      ++i;
    } else {
      filled += text[i];
    }
  }
  return filled;
}

std::string_view BaseName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

void AppendPiece(const char* piece, std::size_t size, void* text) {
  static_cast<diagnostics::FixedText*>(text)->Append({piece, size});
}

// Appends a routine's name, demangled when possible, padded to `width`. The
// demangler that libstdc++ links into a static program writes through a
// callback and allocates nothing, so it is safe anywhere; without it, names
// are demangled with __cxa_demangle, which allocates, only where the
// caller allows it.
void AppendRoutine(diagnostics::FixedText& text, const char* linkedName,
                   diagnostics::Demangling demangling, std::size_t width) {
  const std::size_t start = text.size();
  if (__gcclibcxx_demangle_callback != nullptr &&
      __gcclibcxx_demangle_callback(linkedName, AppendPiece, &text) == 0) {
    text.PadFrom(start, width);
    return;
  }
  if (demangling == diagnostics::Demangling::kMayAllocate) {
    int status = 0;
    char* readable = abi::__cxa_demangle(linkedName, nullptr, nullptr, &status);
    if (status == 0 && readable != nullptr) {
      text.AppendPadded(readable, width);
      std::free(readable);
      return;
    }
    std::free(readable);
  }
  text.AppendPadded(linkedName, width);
}

constexpr std::size_t kImageWidth = 20;
constexpr std::size_t kPcWidth = 18;
constexpr std::size_t kRoutineWidth = 40;
constexpr std::size_t kLineWidth = 9;
constexpr std::string_view kUnknown = "Unknown";

}  // namespace

namespace diagnostics {

void FixedText::Append(std::string_view text) {
  const std::size_t count = std::min(text.size(), data_.size() - size_);
  std::copy_n(text.data(), count, data_.data() + size_);
  size_ += count;
}

void FixedText::AppendPadded(std::string_view text, std::size_t width) {
  const std::size_t start = size_;
  Append(text);
  PadFrom(start, width);
}

void FixedText::PadFrom(std::size_t start, std::size_t width) {
  std::size_t column = size_ - start;
  do {
    Append(" ");
  } while (++column < width);
}

void FixedText::AppendHex(std::uintptr_t value) {
  char digits[16];
  for (int i = 15; i >= 0; --i) {
    digits[i] = "0123456789ABCDEF"[value & 0xF];
    value >>= 4;
  }
  Append({digits, sizeof digits});
}

void AppendTraceback(FixedText& text, std::span<void* const> frames,
                     FirstFrame firstFrame, Demangling demangling) {
  text.AppendPadded("Image", kImageWidth);
  text.AppendPadded("PC", kPcWidth);
  text.AppendPadded("Routine", kRoutineWidth);
  text.AppendPadded("Line", kLineWidth);
  text.Append("Source\n");
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const auto pc = reinterpret_cast<std::uintptr_t>(frames[i]);
    // A return address may lie just past the end of its routine (after a
    // call that does not return); the call itself is the byte before it.
    const bool exact = i == 0 && firstFrame == FirstFrame::kFaultingInstruction;
    const auto* const call = reinterpret_cast<void*>(exact ? pc : pc - 1);
    // The executable's own symbol table names all its routines, static
    // ones and those of a statically linked program included; dladdr(3)
    // names those of the shared libraries.
    std::string_view image = kUnknown;
    const char* routine = nullptr;
    OwnRoutine own;
    Dl_info info{};
    if (FindOwnRoutine(call, own)) {
      image = own.image;
      routine = own.routine.data();
    } else if (dladdr(call, &info) != 0) {
      if (info.dli_fname != nullptr && info.dli_fname[0] != '\0') {
        image = BaseName(info.dli_fname);
      }
      routine = info.dli_sname;
    }
    text.AppendPadded(image, kImageWidth);
    text.AppendHex(pc);
    text.Append("  ");
    if (routine != nullptr) {
      AppendRoutine(text, routine, demangling, kRoutineWidth);
    } else {
      text.AppendPadded(kUnknown, kRoutineWidth);
    }
    text.AppendPadded(kUnknown, kLineWidth);
    text.Append(kUnknown);
    text.Append("\n");
  }
}

void WriteAndExit(std::string_view text, int number) {
  WriteFully(STDERR_FILENO, text);
  _exit(number & 0xFF);
}

}  // namespace diagnostics

std::string DiagnosticLine(const IoError& error) {
  const char* prefix =
      error.number == kErrorConsoleEvent ? "pelmor: error" : "pelmor: severe";
  return std::string(prefix) + " (" + std::to_string(error.number) +
         "): " + FillMessage(MessageFor(error.number), error) + "\n";
}

[[gnu::noinline]] void ReportFatalError(const IoError& error) {
  // The diagnostic is written whole and the process ends with this error's
  // status: a console event arriving meanwhile is held back and dropped.
  const HeldConsoleEvents held;
  // The calls where the error arose; an error formed without them (none of
  // this program's) shows where it is reported.
  const CallStack stack = error.origin.frames().empty()
                              ? CallStack::Capture(__builtin_return_address(0))
                              : error.origin;
  diagnostics::FixedText text;
  text.Append(DiagnosticLine(error));
  diagnostics::AppendTraceback(text, stack.frames(),
                               diagnostics::FirstFrame::kReturnAddress,
                               diagnostics::Demangling::kMayAllocate);
  diagnostics::WriteAndExit(text.view(), error.number);
}

}  // namespace quorvel
