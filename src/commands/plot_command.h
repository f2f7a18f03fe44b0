// quorvel plot: the chart of one vehicle's run, or of up to eight vehicles
// of a batch file side by side, written as an SVG file.

#ifndef QUORVEL_COMMANDS_PLOT_COMMAND_H_
#define QUORVEL_COMMANDS_PLOT_COMMAND_H_

#include <expected>
#include <string>
#include <vector>

#include "commands/command_io.h"
#include "commands/command_line.h"
#include "commands/outcome.h"
#include "io/line_input.h"
#include "model/command_line_parameters.h"

namespace quorvel::commands {

struct NamedVehicle {
  std::string name;  // the legend's
  VehicleInput vehicle;
};

// The vehicles of a batch file for a chart, and the rows that cannot be
// drawn, each named with its reason.
struct PlotVehicles {
  std::vector<NamedVehicle> vehicles;
  std::vector<std::string> leftOut;  // "row 2 ('car'): ..."
};

// Reads a batch file (its name as messages give it in `inputName`). A row
// is named by its name cell, or "row N" (N counted from 1 after the header)
// when that is empty or the file has no name column. A rejected row (see
// BatchRowVehicle) is left out. Errors (input errors): a failed read, a
// malformed file, no header, an unknown or repeated column, more rows than
// a chart holds (kMaxChartedRuns).
[[nodiscard]] std::expected<PlotVehicles, std::string> ReadPlotVehicles(
    ByteSource& source, const std::string& inputName);

// Runs the subcommand. Status 2 for a usage or input error (no --output,
// both --batch and vehicle options, a bad value, a bad file, no row that
// can be drawn: the target is then not written), 1 when rows were left out
// of the chart (named on standard error), 3 for a failed write, which
// leaves no file behind.
[[nodiscard]] Outcome RunPlot(const Arguments& arguments,
                              const CommandIo& io = {});

}  // namespace quorvel::commands

#endif  // QUORVEL_COMMANDS_PLOT_COMMAND_H_
