/*
 * Reads the estimate subcommand's vehicle options into a vehicle, estimates it, and writes the
 * result to standard output as the console report or as a one-row CSV or JSON table. Every option
 * value is parsed and checked before any estimate runs, so a bad value ends with the usage status
 * and nothing is written.
 */
#include "cli/estimate_command.h"

#include "app/report.h"
#include "cli/formula_report.h"
#include "cli/output_file.h"
#include "cli/parameter_text.h"
#include "io/record_format.h"
#include "model/estimate.h"

namespace quorvel::cli {
namespace {

// The report's place for a vehicle whose run never passes the quarter mile.
constexpr std::string_view kNoSolutionLine =
    "  No solution: the run does not pass the quarter mile\n";

}  // namespace

std::expected<VehicleSpec, std::string> VehicleFromOptions(
    const Arguments& arguments) {
  // Options not given keep their defaults. Each given value is parsed, then range-checked on its
  // own, and the first failure returns its message without reading the rest.
  VehicleSpec vehicle = DefaultVehicle();
  for (const auto& [id, text] : arguments.vehicleOptions) {
    const Parameter& parameter = ParameterOf(id);
    auto value = ReadParameterValue(parameter, text, Naming::kOption);
    if (!value) return std::unexpected(value.error());
    if (std::string problem = RangeProblem(parameter, *value, Naming::kOption);
        !problem.empty()) {
      return std::unexpected(problem);
    }
    SetParameter(vehicle, id, *value);
  }
  // Checked once after every option is applied, so it sees the finished vehicle rather than a
  // partly set one.
  if (std::string problem = VehicleProblem(vehicle, Naming::kOption);
      !problem.empty()) {
    return std::unexpected(problem);
  }
  return vehicle;
}

std::string ReportText(const VehicleSpec& vehicle, const Estimate& estimate) {
  // A run that never passes the quarter mile has no figures, so the whole report is the one
  // no-solution line.
  if (!estimate.figures) return std::string(kNoSolutionLine);
  return RenderStatements(
      ReportLines(ReportCopy::kConsole, vehicle, *estimate.figures), "\n");
}

std::string EstimateText(const VehicleSpec& vehicle, OutputFormat format,
                         bool formulas) {
  const Estimate estimate = EstimateVehicle(vehicle);
  if (format == OutputFormat::kReport) {
    std::string text = ReportText(vehicle, estimate);
    if (formulas) text += ClassicFormulasBlock(vehicle);
    return text;
  }
  // Tables get a header without a name column and one computed row; the header step adds nothing
  // for JSON.
  std::string text;
  AppendHeader(text, format, false, formulas);
  AppendComputedRow(text, format, std::nullopt, vehicle, estimate, formulas);
  return text;
}

Outcome RunEstimate(const Arguments& arguments) {
  const auto vehicle = VehicleFromOptions(arguments);
  if (!vehicle) return {kExitUsage, vehicle.error()};
  if (auto written = Output::StandardOutput().Write(
          EstimateText(*vehicle, arguments.format, arguments.formulas));
      !written) {
    return {kExitWriteFailed, written.error()};
  }
  return {};
}

}  // namespace quorvel::cli
