// quorvel: estimates how a car accelerates from nine figures typed at the
// console, or, with arguments, from the command line.

#include "commands/cli_main.h"
#include "dialogue/main_loop.h"
#include "io/console.h"
#include "io/console_services.h"
#include "io/fatal_report.h"
#include "io/fd_record_target.h"
#include "io/line_input.h"
#include "io/printer.h"
#include "server/serve_command.h"

int main(int argc, char** argv) {
  if (argc > 1) {
    return quorvel::commands::Main(argc, argv, quorvel::server::RunServe);
  }
  quorvel::InitializeProcess();

  quorvel::FdByteSource standardInput(0);
  quorvel::LineReader input(standardInput);
  quorvel::FdRecordTarget output = quorvel::ConsoleOutputTarget();
  quorvel::Console console{input, output, [] { quorvel::ClearScreen(1); },
                           quorvel::PrinterDeviceFromEnvironment()};

  // Every failure of the dialogue comes back here as a value: this is the
  // one place that reports it and ends the process.
  const quorvel::IoStatus status = quorvel::dialogue::RunMainLoop(console);
  if (!status) quorvel::ReportFatalError(status.error());
  quorvel::StopProgram();
}
