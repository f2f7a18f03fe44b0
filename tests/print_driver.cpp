// Prints a report of N records (the argument, 3 if none) to the printer that
// the environment names, as a printed report does: open, one write per
// record, close. Once the printer is open it writes "printing" to standard
// output. Every failure ends in the fatal report.

#include <cstdlib>
#include <string>

#include "io/console_services.h"
#include "io/fatal_report.h"
#include "io/fd_record_target.h"
#include "io/printer.h"

int main(int argc, char** argv) {
  quorvel::InitializeProcess();
  const int records = argc > 1 ? std::atoi(argv[1]) : 3;
  quorvel::FdRecordTarget output = quorvel::ConsoleOutputTarget();

  quorvel::PrinterConnection printer;
  quorvel::IoStatus status =
      printer.Open(quorvel::PrinterDeviceFromEnvironment());
  if (status.ok()) status = output.Write("printing\r\n");
  for (int record = 1; status.ok() && record <= records; ++record) {
    status = printer.Write("record " + std::to_string(record) + "\r\n");
  }
  printer.Close();
  if (!status.ok()) quorvel::ReportFatalError(status.error());
  quorvel::StopProgram();
}
