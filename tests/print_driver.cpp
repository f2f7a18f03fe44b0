// Prints REPORTS reports (the second argument, 1 if none) of RECORDS records
// each (the first argument, 3 if none) to the printer that the environment
// names, as a printed report does, then writes "printed" to standard
// output. Record i of report k reads "report <pid>.<k> record <i>", so that
// a test can tell whose lines are whose. Every failure ends in the fatal
// report.

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "io/console_services.h"
#include "io/fatal_report.h"
#include "io/fd_record_target.h"
#include "io/printer.h"

int main(int argc, char** argv) {
  quorvel::InitializeProcess();
  const int records = argc > 1 ? std::atoi(argv[1]) : 3;
  const int reports = argc > 2 ? std::atoi(argv[2]) : 1;
  const quorvel::PrinterDevice printer =
      quorvel::PrinterDeviceFromEnvironment();
  quorvel::IoStatus status;
  for (int report = 1; status && report <= reports; ++report) {
    std::string text;
    for (int record = 1; record <= records; ++record) {
      text += "report " + std::to_string(getpid()) + "." +
              std::to_string(report) + " record " + std::to_string(record) +
              "\r\n";
    }
    status = quorvel::PrintReport(printer, text);
  }
  if (status) status = quorvel::ConsoleOutputTarget().Write("printed\r\n");
  if (!status) quorvel::ReportFatalError(status.error());
  quorvel::StopProgram();
}
