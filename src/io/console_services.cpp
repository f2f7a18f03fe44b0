#include "io/console_services.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cfenv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "io/call_stack.h"
#include "io/diagnostics_internal.h"
#include "io/fatal_report.h"
#include "io/fd_write.h"

namespace quorvel {
namespace {

// A diagnostic line made before the handlers are installed: a signal
// handler may neither allocate nor format.
struct PreparedLine {
  std::array<char, 128> text{};
  std::size_t size = 0;
  int number = 0;

  void Prepare(const IoError& error) {
    const std::string line = DiagnosticLine(error);
    size = std::min(line.size(), text.size());
    std::copy_n(line.data(), size, text.data());
    number = error.number;
  }
  std::string_view view() const { return {text.data(), size}; }
};

// The console events: the key or terminal event, its signal and its name in
// the diagnostic. An interrupted session has not succeeded, so it ends as a
// shell reports a process that the signal ended: 128 plus the signal.
struct ConsoleEvent {
  int signal;
  const char* name;
};

constexpr ConsoleEvent kConsoleEvents[] = {
    {SIGINT, "control-C"},
    {SIGQUIT, "control-BREAK"},
    {SIGHUP, "window-CLOSE"},
};

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE};

PreparedLine eventLines[std::size(kConsoleEvents)];
PreparedLine accessViolationLine;
PreparedLine stackOverflowLine;
PreparedLine divideByZeroLine;

// A fault at an address near the stack pointer is the stack running out:
// a call or push just below it, or a store into a new frame just above it.
// The start-up learns nothing about the stack for this, to stay cheap.
constexpr std::uintptr_t kBelowStackPointer = std::uintptr_t{64} << 10;
constexpr std::uintptr_t kAboveStackPointer = std::uintptr_t{1} << 20;

// The handlers run on their own stack, so that a stack overflow can still be
// reported.
alignas(16) char alternateStack[1 << 18];

void HoldClosedStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // Opened the wrong way round, so that using the stream still fails.
    const int held =
        open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    if (held >= 0 && held != fd) {
      dup2(held, fd);
      close(held);
    }
  }
}

void SetFloatingPointEnvironment() {
  fesetround(FE_TONEAREST);
  feclearexcept(FE_ALL_EXCEPT);
  fedisableexcept(FE_ALL_EXCEPT);
}

void PrepareDiagnostics() {
  for (std::size_t i = 0; i < std::size(kConsoleEvents); ++i) {
    eventLines[i].Prepare({kErrorConsoleEvent, 0, kConsoleEvents[i].name});
  }
  accessViolationLine.Prepare({kErrorAccessViolation, 0, ""});
  stackOverflowLine.Prepare({kErrorStackOverflow, 0, ""});
  divideByZeroLine.Prepare({kErrorIntegerDivideByZero, 0, ""});
}

void HandleConsoleEvent(int signal) {
  for (std::size_t i = 0; i < std::size(kConsoleEvents); ++i) {
    if (kConsoleEvents[i].signal != signal) continue;
    WriteFully(STDERR_FILENO, eventLines[i].view());
    _exit(128 + signal);
  }
}

// The faulting instruction and the stack pointer at the fault; null where
// the processor is not known (the traceback then starts at the handler).
struct FaultPlace {
  void* instruction = nullptr;
  std::uintptr_t stackPointer = 0;
};

FaultPlace PlaceOf(void* context) {
  const auto* machine = &static_cast<ucontext_t*>(context)->uc_mcontext;
#if defined(__x86_64__)
  return {reinterpret_cast<void*>(machine->gregs[REG_RIP]),
          static_cast<std::uintptr_t>(machine->gregs[REG_RSP])};
#elif defined(__aarch64__)
  return {reinterpret_cast<void*>(machine->pc), machine->sp};
#else
  (void)machine;
  return {};
#endif
}

// Whether `pc` lies in the module that holds the allocator: a fault there
// may leave the heap locked, so the traceback must not allocate.
bool InsideAllocator(void* pc) {
  Dl_info allocator{};
  Dl_info faulting{};
  return dladdr(reinterpret_cast<void*>(&malloc), &allocator) != 0 &&
         dladdr(pc, &faulting) != 0 &&
         faulting.dli_fbase == allocator.dli_fbase;
}

[[noreturn]] void ReportFault(const PreparedLine& line, void* context) {
  void* const pc = PlaceOf(context).instruction;
  const CallStack stack = CallStack::Capture(pc);
  diagnostics::FixedText text;
  text.Append(line.view());
  diagnostics::AppendTraceback(
      text, stack.frames(),
      pc != nullptr ? diagnostics::FirstFrame::kFaultingInstruction
                    : diagnostics::FirstFrame::kReturnAddress,
      InsideAllocator(pc) ? diagnostics::Demangling::kWithoutAllocating
                          : diagnostics::Demangling::kMayAllocate);
  diagnostics::WriteAndExit(text.view(), line.number);
}

// Gives `signal` back to its default action: raised again now, it is
// delivered as soon as the handler returns and unblocks it.
void TakeDefaultAction(int signal) {
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigaction(signal, &fallback, nullptr);
  raise(signal);
}

void HandleFault(int signal, siginfo_t* info, void* context) {
  // A fault signal that another process sent (kill, sigqueue) is no fault
  // of this program's: it takes the default action, as it would elsewhere.
  // So do arithmetic traps other than an integer division (floating-point
  // traps are masked).
  if (info->si_code <= 0 || (signal == SIGFPE && info->si_code != FPE_INTDIV)) {
    TakeDefaultAction(signal);
    return;
  }
  if (signal == SIGFPE) ReportFault(divideByZeroLine, context);
  const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  const std::uintptr_t stackPointer = PlaceOf(context).stackPointer;
  const bool stackOverflow = stackPointer != 0 &&
                             address + kBelowStackPointer >= stackPointer &&
                             address < stackPointer + kAboveStackPointer;
  ReportFault(stackOverflow ? stackOverflowLine : accessViolationLine, context);
}

void InstallHandlers() {
  stack_t stack{};
  stack.ss_sp = alternateStack;
  stack.ss_size = sizeof alternateStack;
  sigaltstack(&stack, nullptr);

  // While one handler runs, no other may start and write a second line.
  sigset_t handled;
  sigemptyset(&handled);
  for (const ConsoleEvent& event : kConsoleEvents) {
    sigaddset(&handled, event.signal);
  }
  for (int signal : kFaultSignals) sigaddset(&handled, signal);

  struct sigaction action {};
  action.sa_mask = handled;
  action.sa_flags = SA_ONSTACK;
  action.sa_handler = HandleConsoleEvent;
  for (const ConsoleEvent& event : kConsoleEvents) {
    sigaction(event.signal, &action, nullptr);
  }
  action.sa_flags = SA_ONSTACK | SA_SIGINFO;
  action.sa_sigaction = HandleFault;
  for (int signal : kFaultSignals) sigaction(signal, &action, nullptr);

  // A write to a pipe whose reader has gone fails with EPIPE, and a write
  // past the file size limit with EFBIG: each is reported like any failed
  // write, instead of killing the process silently.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, nullptr);
  sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace

void InitializeProcess() {
  HoldClosedStandardStreams();
  SetFloatingPointEnvironment();
  PrepareDiagnostics();
  InstallHandlers();
}

void ClearScreen(int fd) {
  if (isatty(fd)) WriteFully(fd, "\x1b[H\x1b[2J");
}

void StopProgram() { std::exit(EXIT_SUCCESS); }

HeldConsoleEvents::HeldConsoleEvents() {
  sigset_t events;
  sigemptyset(&events);
  for (const ConsoleEvent& event : kConsoleEvents) {
    sigaddset(&events, event.signal);
  }
  pthread_sigmask(SIG_BLOCK, &events, &saved_);
}

HeldConsoleEvents::~HeldConsoleEvents() {
  pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
}

}  // namespace quorvel
