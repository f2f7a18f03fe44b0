// quorvel estimate: one vehicle from options, written as the dialogue's
// report, a CSV header and row, or one JSON object.

#ifndef QUORVEL_COMMANDS_ESTIMATE_COMMAND_H_
#define QUORVEL_COMMANDS_ESTIMATE_COMMAND_H_

#include <array>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_io.h"
#include "commands/command_line.h"
#include "commands/outcome.h"
#include "model/command_line_parameters.h"
#include "model/estimate.h"
#include "model/vehicle.h"
#include "running/output_file.h"

namespace quorvel::commands {

// Whether --quarter-mile-shifts auto asks for the shifts to be counted.
bool CountsShifts(const Arguments& arguments);

// The vehicle of the options given, the others at their defaults, with
// --gearbox applied (ApplyGearbox) and the quarter-mile shifts counted
// (WithShiftsCounted) for --quarter-mile-shifts auto. Errors (usage errors)
// name the option, the value and, for a value out of range or shift counts
// that do not fit, what is accepted; --frontal-area with any of grill,
// windshield and angle is an error naming both.
[[nodiscard]] std::expected<VehicleInput, std::string> VehicleFromOptions(
    const Arguments& arguments);

// VehicleFromOptions with its error's option and fault as data: a value
// that does not read is kBadValue, one outside the accepted range or a
// pair of shifts that does not fit kOutOfRange (the option the first
// violation names), a gearbox that does not read or apply kBadValue on
// "gearbox", --frontal-area with the parts kBadValue on "frontal-area", a
// spec sheet's value that does not apply kBadValue naming no option.
[[nodiscard]] std::expected<VehicleInput, UsageError> ReadVehicleOptions(
    const Arguments& arguments);

// The dialogue's report of `vehicle` and its estimate with LF line ends, or
// one line saying that the run has no solution; then, for a vehicle outside
// the model's ranges, a blank line and one naming the values outside them.
// In metric (`units`), the report of report::MetricReportText.
std::string ReportText(const VehicleInput& vehicle, const Estimate& estimate,
                       UnitSystem units = UnitSystem::kImperial);

// The text the subcommand writes for `vehicle` in `format`; `formulas` adds
// the classic rules (columns, or a block under the report), `marks` the
// marks (columns, or lines under the report); `numbers` says how CSV and
// JSON write the figures, `units` in which system everything is written,
// `choice` which columns CSV and JSON write (all when null), `intervals`
// the road law's bands (LawColumn).
// Precondition: Validate(vehicle.spec, RangeSet::kPhysical) accepts it.
std::string EstimateText(
    const VehicleInput& vehicle, formats::OutputFormat format,
    bool formulas = false,
    formats::NumberStyle numbers = formats::NumberStyle::kReport,
    std::span<const Mark> marks = {}, UnitSystem units = UnitSystem::kImperial,
    const formats::ColumnChoice* choice = nullptr, bool intervals = false);

// The column a row under a law other than the default names it by, after
// the name: none under the classic law, whose rows are as they always were.
// With `intervals`, under the road law, the main figures' bands follow it
// (model/figure_bands.h), their cells empty where the figure is. The cells
// point into the object: it is neither copied nor moved.
inline constexpr std::string_view kLawColumn = "law";
class LawColumn {
 public:
  explicit LawColumn(const VehicleInput& vehicle, bool intervals = false,
                     const Estimate* estimate = nullptr);
  LawColumn(const LawColumn&) = delete;
  LawColumn& operator=(const LawColumn&) = delete;

  std::vector<std::string> names;          // AppendHeader's `passed`
  std::vector<formats::PassedCell> cells;  // AppendComputedRow's

 private:
  std::array<std::string, 6> texts_;
};

// Writes `text` to `output` and commits it: the result of a subcommand that
// writes all at once (estimate, trace, match), whole or not at all.
[[nodiscard]] Outcome WriteWhole(running::Output& output,
                                 std::string_view text);

// Runs the subcommand and writes to standard output or --output (where
// `io` opens them).
[[nodiscard]] Outcome RunEstimate(const Arguments& arguments,
                                  const CommandIo& io = {});

}  // namespace quorvel::commands

#endif  // QUORVEL_COMMANDS_ESTIMATE_COMMAND_H_
