// Writes "before", clears the screen of standard output, writes "after".

#include "io/console_services.h"
#include "io/fatal_report.h"
#include "io/fd_record_target.h"

int main() {
  quorvel::InitializeProcess();
  quorvel::FdRecordTarget output = quorvel::ConsoleOutputTarget();
  quorvel::IoStatus status = output.Write("before");
  quorvel::ClearScreen(1);
  if (status) status = output.Write("after");
  if (!status) quorvel::ReportFatalError(status.error());
  quorvel::StopProgram();
}
