// Waits at a prompt as the program does: starts the process services,
// writes a prompt without line end to standard output, reads one line from
// standard input and ends normally. Every failure ends in the fatal report.

#include "io/console_services.h"
#include "io/fatal_report.h"
#include "io/fd_record_target.h"
#include "io/line_input.h"

int main() {
  quorvel::InitializeProcess();
  quorvel::FdRecordTarget output = quorvel::ConsoleOutputTarget();
  quorvel::FdByteSource standardInput(0);
  quorvel::LineReader input(standardInput);
  quorvel::TextVariable answer{};

  quorvel::IoStatus status = output.Write("Engine horsepower? ");
  if (status) status = input.ReadLineField(answer, quorvel::kTextLength);
  if (!status) quorvel::ReportFatalError(status.error());
  quorvel::StopProgram();
}
