/*
 * Runs the plot subcommand: it gathers vehicles either from a batch CSV or from the vehicle
 * options, traces each one's run, and writes the chart as SVG. ReadPlotVehicles turns rows into
 * named vehicles and sets aside the rows it cannot use, each with a reason. RunPlot opens the
 * output before tracing and lets TraceRuns add vehicles whose run has no solution to the same
 * left-out list, then renders, writes and commits. That shared list decides between exit status 0
 * and 1, and it fills the message when nothing can be drawn.
 */
#include "commands/plot_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "charts/chart_file_name.h"
#include "charts/run_chart.h"
#include "commands/estimate_command.h"
#include "commands/spec_sheet_options.h"
#include "formats/batch_rows.h"
#include "formats/csv_reader.h"
#include "model/run_trace.h"
#include "running/output_file.h"
#include "values/parameter_text.h"

namespace quorvel::commands {
namespace {

// A row's legend name is its name cell when the file has a name column, the row is long enough to
// reach it and the cell is not empty; otherwise it is "row N".
std::string RowName(const formats::ColumnMap& columns,
                    std::span<const std::string> row, std::size_t rowNumber) {
  if (columns.name && *columns.name < row.size() &&
      !row[*columns.name].empty()) {
    return row[*columns.name];
  }
  return "row " + std::to_string(rowNumber);
}

// How the message names a row: "row 3" or "row 3 ('car')".
std::string RowLabel(const std::string& name, std::size_t rowNumber) {
  // A row without a name of its own is already called "row N", so it is not named twice; row 3
  // named "car" reads "row 3 ('car')".
  std::string label = "row " + std::to_string(rowNumber);
  if (name != label) label += " (" + values::Quoted(name) + ")";
  return label;
}

// The runs of `vehicles`, leaving out (and naming in `leftOut`) those
// without a solution.
std::vector<charts::ChartedRun> TraceRuns(
    const std::vector<NamedVehicle>& vehicles, std::span<const Mark> marks,
    std::vector<std::string>& leftOut) {
  std::vector<charts::ChartedRun> runs;
  for (const NamedVehicle& named : vehicles) {
    std::optional<RunTrace> trace = TraceRun(
        named.vehicle.spec, charts::kRunChartEvery, named.vehicle.fixed, marks);
    // A run that gives no trace is set aside by its quoted name instead of ending the command, so
    // the other vehicles are still drawn.
    if (!trace) {
      leftOut.push_back(values::Quoted(named.name) +
                        ": no solution, the run does not pass the quarter "
                        "mile");
      continue;
    }
    runs.push_back({named.name, std::move(*trace), marks});
  }
  return runs;
}

// The vehicles of the file at `path`; errors are the outcome to end with.
[[nodiscard]] std::expected<PlotVehicles, Outcome> BatchVehicles(
    const std::string& path) {
  // O_CLOEXEC keeps the descriptor out of any program started later.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // errno is read right after the failed open, before another call can change it. ReadFailure
    // marks the outcome as one the help does not explain.
    return std::unexpected(ReadFailure("cannot read " + values::Quoted(path) +
                                       ": " + std::strerror(errno)));
  }
  FdByteSource source(fd);
  auto vehicles = ReadPlotVehicles(source, values::Quoted(path));
  // The descriptor is closed whether or not the read succeeded. A malformed file then ends as a
  // usage error whose line does point to the help.
  close(fd);
  if (!vehicles) return std::unexpected(Outcome{kExitUsage, vehicles.error()});
  return std::move(*vehicles);
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) {
    if (!text.empty()) text += "; ";
    text += part;
  }
  return text;
}

}  // namespace

std::expected<PlotVehicles, std::string> ReadPlotVehicles(
    ByteSource& source, const std::string& inputName) {
  formats::CsvReader reader(source);
  auto hasHeader = reader.Next();
  if (!hasHeader)
    return std::unexpected(
        formats::DescribeCsvError(inputName, hasHeader.error()));
  if (!*hasHeader) return std::unexpected(inputName + " has no header row");
  // A header record that passed the reader's limit fails the whole file, while a data row that
  // passes it is only left out (below).
  if (const auto limit = reader.passedLimit()) {
    return std::unexpected(
        inputName + " " +
        formats::DescribeRecordLimit(reader.recordLine(), *limit));
  }
  // The second argument tells MapColumns whether the reader found a semicolon as the separator.
  auto columns =
      formats::MapColumns(reader.fields(), reader.separator() == ';');
  if (!columns) return std::unexpected(inputName + ": " + columns.error());

  PlotVehicles plot;
  std::size_t rowNumber = 0;
  while (true) {
    auto next = reader.Next();
    if (!next)
      return std::unexpected(
          formats::DescribeCsvError(inputName, next.error()));
    if (!*next) break;
    // A blank row of a spreadsheet holds no vehicle.
    if (!reader.passedLimit() && formats::AllCellsEmpty(reader.fields())) {
      continue;
    }
    // Rows are counted before they are checked, so a row past the limit fails the whole file even
    // when it would have been rejected. With a limit of 8, the ninth non-blank row is the error.
    if (++rowNumber > charts::kMaxChartedRuns) {
      return std::unexpected(inputName + " has more than " +
                             std::to_string(charts::kMaxChartedRuns) +
                             " rows, more than a chart holds");
    }
    const std::span<const std::string> row = reader.fields();
    // Views into the reader's current fields, valid only until the next call to Next.
    const std::vector<std::string_view> cells(row.begin(), row.end());
    const std::string name = RowName(*columns, row, rowNumber);
    if (const auto limit = reader.passedLimit()) {
      plot.leftOut.push_back(
          RowLabel(name, rowNumber) + ": " +
          formats::DescribeRecordLimit(reader.recordLine(), *limit));
      continue;
    }
    auto vehicle = formats::BatchRowVehicle(*columns, cells);
    if (!vehicle) {
      plot.leftOut.push_back(RowLabel(name, rowNumber) + ": " +
                             vehicle.error());
      continue;
    }
    plot.vehicles.push_back({name, *vehicle});
  }
  return plot;
}

Outcome RunPlot(const Arguments& arguments, const CommandIo& io) {
  if (!arguments.outputPath) {
    return {kExitUsage, "plot needs --output FILE.svg"};
  }
  if (auto named =
          charts::CheckChartFileName("--output", *arguments.outputPath);
      !named) {
    return {kExitUsage, named.error()};
  }
  PlotVehicles plot;
  if (arguments.plot.batchPath) {
    // --batch and the vehicle options are refused together rather than letting one override the
    // other.
    if (!arguments.vehicleOptions.empty() || arguments.specSheet.any()) {
      return {kExitUsage,
              "--batch and vehicle options do not go together: the vehicles "
              "come from one or the other"};
    }
    // A source supplied by the caller is read in place of opening the batch path, and messages
    // name it by io.inputName.
    if (io.input != nullptr) {
      auto read = ReadPlotVehicles(*io.input, io.inputName);
      if (!read) return {kExitUsage, read.error()};
      plot = std::move(*read);
    } else {
      auto read = BatchVehicles(*arguments.plot.batchPath);
      if (!read) return read.error();
      plot = std::move(*read);
    }
  } else {
    const auto vehicle = VehicleFromOptions(arguments);
    if (!vehicle) return {kExitUsage, vehicle.error()};
    if (std::string note = SpecSheetNote(arguments, *vehicle); !note.empty()) {
      Note(io, note);
    }
    plot.vehicles.push_back(
        {charts::DescribeVehicle(vehicle->spec, arguments.units), *vehicle});
  }

  // Opened before the runs are traced: a file that cannot be written is
  // refused first. Dropped without a commit, it leaves the target as it was.
  auto output = io.open(arguments.outputPath);
  if (!output) return {kExitWriteFailed, output.error()};
  // Vehicles without a solution are added to the rows already set aside while reading.
  const std::vector<charts::ChartedRun> runs =
      TraceRuns(plot.vehicles, arguments.marks, plot.leftOut);
  const auto chart = charts::RunChart(runs, arguments.units);
  if (!chart) {
    // An input error: no row can be drawn.
    std::string message = "nothing to draw, so " +
                          values::Quoted(*arguments.outputPath) +
                          " was not written";
    if (!plot.leftOut.empty()) message += ": " + Joined(plot.leftOut);
    return {kExitUsage, message};
  }
  if (auto written = output->Write(charts::RenderLineChart(*chart)); !written) {
    return {kExitWriteFailed, written.error()};
  }
  if (auto committed = output->Commit(); !committed) {
    return {kExitWriteFailed, committed.error()};
  }
  // The file is already committed here, so rows left out still leave a written chart; they give
  // status 1 and are listed on standard error.
  if (!plot.leftOut.empty()) {
    return {kExitRejected, "left out of the chart: " + Joined(plot.leftOut)};
  }
  return {};
}

}  // namespace quorvel::commands
