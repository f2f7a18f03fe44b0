// Prints a report of N records (the argument, 3 if none) to the printer that
// the environment names, as a printed report does, then writes "printed" to
// standard output. Every failure ends in the fatal report.

#include <cstdlib>
#include <string>

#include "io/console_services.h"
#include "io/fatal_report.h"
#include "io/fd_record_target.h"
#include "io/printer.h"

int main(int argc, char** argv) {
  quorvel::InitializeProcess();
  const int records = argc > 1 ? std::atoi(argv[1]) : 3;
  std::string report;
  for (int record = 1; record <= records; ++record) {
    report += "record " + std::to_string(record) + "\r\n";
  }
  quorvel::IoStatus status =
      quorvel::PrintReport(quorvel::PrinterDeviceFromEnvironment(), report);
  if (status) status = quorvel::ConsoleOutputTarget().Write("printed\r\n");
  if (!status) quorvel::ReportFatalError(status.error());
  quorvel::StopProgram();
}
