/*
 * Reads a vehicle from parsed Arguments and writes its one estimate. ReadVehicleOptions checks
 * each vehicle option's value and range, then applies the law, the spec sheet and the gearbox in
 * that order. It then checks the whole vehicle and the frontal-area options, and counts shifts
 * last. VehicleFromOptions keeps only the message of a refusal. RunEstimate reads the vehicle,
 * picks columns when asked, opens the output and writes EstimateText in one go through WriteWhole.
 * EstimateText runs the model once and renders either a report or a header with one row, with
 * LawColumn adding the law and interval columns.
 */
#include "commands/estimate_command.h"

#include <algorithm>
#include <vector>

#include "commands/column_option.h"
#include "commands/spec_sheet_options.h"
#include "formats/band_columns.h"
#include "formats/formula_report.h"
#include "formats/mark_report.h"
#include "io/decimal_text.h"
#include "io/record_format.h"
#include "model/estimate.h"
#include "model/figures.h"
#include "model/gearbox.h"
#include "report/report.h"
#include "values/extrapolation_text.h"
#include "values/frontal_area_text.h"
#include "values/gearbox_text.h"
#include "values/law_text.h"
#include "values/parameter_text.h"
#include "values/vehicle_options.h"

namespace quorvel::commands {
namespace {

// The report's place for a vehicle whose run never passes the quarter mile.
constexpr std::string_view kNoSolutionLine =
    "  No solution: the run does not pass the quarter mile\n";

// The parameters not `given`, which take their defaults.
std::vector<ParameterId> DefaultedParameters(
    const std::vector<ParameterId>& given) {
  // Kept in kParameters' order; repeats in `given` change nothing.
  std::vector<ParameterId> defaulted;
  for (const Parameter& parameter : kParameters) {
    if (std::ranges::find(given, parameter.id) == given.end()) {
      defaulted.push_back(parameter.id);
    }
  }
  return defaulted;
}

}  // namespace

// True when either the gearbox option or any vehicle option's text asks for shifts to be counted.
bool CountsShifts(const Arguments& arguments) {
  return GearsAskToCountShifts(arguments) ||
         std::ranges::any_of(arguments.vehicleOptions, [](const auto& given) {
           return values::AsksToCountShifts(given.first, given.second);
         });
}

std::expected<VehicleInput, UsageError> ReadVehicleOptions(
    const Arguments& arguments) {
  // Each refusal carries the command, the message, the option it is about (empty when about none)
  // and its fault.
  const auto fail = [&arguments](std::string message, std::string_view option,
                                 UsageFault fault) {
    return std::unexpected(UsageError{arguments.command, std::move(message),
                                      std::string(option), fault});
  };
  // Starts from the defaults; each given option overwrites its own value.
  VehicleInput vehicle = DefaultInput();
  std::vector<ParameterId> given;
  for (const auto& [id, text] : arguments.vehicleOptions) {
    // Recorded even for a request to count shifts, so that parameter is not reported as defaulted.
    given.push_back(id);
    // Counted once the other values are known; 0 fits every shift pair.
    if (values::AsksToCountShifts(id, text)) {
      vehicle.spec.quarterMileShifts = 0;
      continue;
    }
    const Parameter& parameter = ParameterOf(id);
    const std::string_view option = values::OptionName(id);
    // The reading keeps the unit the value was typed in as well as the value.
    auto reading =
        values::ReadParameterValue(parameter, text, values::Naming::kOption);
    if (!reading) {
      return fail(std::move(reading.error()), option, UsageFault::kBadValue);
    }
    // An empty text means the value is in range. Otherwise the value is refused before SetValue,
    // so it never reaches the vehicle.
    if (std::string problem = values::RangeProblem(
            parameter, reading->value, values::Naming::kOption, reading->unit);
        !problem.empty()) {
      return fail(std::move(problem), option, UsageFault::kOutOfRange);
    }
    SetValue(vehicle, id, reading->value);
  }
  // The law first: the gearbox's presets and the shifts counted are the
  // law's own.
  auto fixed = values::ApplyLaw(
      vehicle.fixed, arguments.law,
      std::ranges::find(given, ParameterId::kAirDensity) != given.end(),
      values::Naming::kOption);
  if (!fixed) {
    // A law's refusal concerns no single option, so it names none.
    return fail(std::move(fixed.error()), {}, UsageFault::kBadValue);
  }
  vehicle.fixed = *fixed;
  // Errors from both reading and applying the gearbox are placed on this one option.
  constexpr std::string_view kGearbox = "gearbox";
  std::optional<values::GearboxReading> gearbox;
  if (arguments.gearbox) {
    auto reading =
        values::ReadGearbox(*arguments.gearbox, values::Naming::kOption);
    if (!reading) {
      return fail(std::move(reading.error()), kGearbox, UsageFault::kBadValue);
    }
    gearbox = *reading;
  }
  // Gets the gearbox's gear count only when a gearbox was read.
  auto sheet = ApplySpecSheet(
      vehicle, arguments,
      gearbox ? gearbox->gears : std::optional<std::int32_t>{}, given);
  if (!sheet) return fail(std::move(sheet.error()), {}, UsageFault::kBadValue);
  vehicle = *sheet;
  // The gearbox is applied to the vehicle the spec sheet produced.
  if (gearbox) {
    auto geared =
        values::ApplyGearbox(vehicle, *gearbox->kind, *arguments.gearbox, given,
                             values::Naming::kOption);
    if (!geared) {
      return fail(std::move(geared.error()), kGearbox, UsageFault::kBadValue);
    }
    vehicle = *geared;
  }
  // Checks the finished vehicle, told which values were defaulted. On a problem, the first
  // physical-range violation, if any, names the option; otherwise the refusal names none.
  if (std::string problem = values::VehicleProblem(
          vehicle.spec, values::Naming::kOption, DefaultedParameters(given));
      !problem.empty()) {
    const auto violation = Validate(vehicle.spec, RangeSet::kPhysical);
    return fail(std::move(problem),
                violation ? values::OptionName(violation->parameter)
                          : std::string_view{},
                UsageFault::kOutOfRange);
  }
  // The conflict is judged from which options were given, not from their values.
  if (std::string conflict = values::FrontalAreaConflict(given);
      !conflict.empty()) {
    return fail(std::move(conflict),
                values::OptionName(ParameterId::kFrontalArea),
                UsageFault::kBadValue);
  }
  // Shifts are counted last, once every other value is set.
  return CountsShifts(arguments) ? WithShiftsCounted(vehicle) : vehicle;
}

std::expected<VehicleInput, std::string> VehicleFromOptions(
    const Arguments& arguments) {
  auto vehicle = ReadVehicleOptions(arguments);
  // Only the message is kept; the option and fault are dropped.
  if (!vehicle) return std::unexpected(std::move(vehicle.error().message));
  return std::move(*vehicle);
}

std::string ReportText(const VehicleInput& vehicle, const Estimate& estimate,
                       UnitSystem units) {
  std::string text;
  // A run that never passes the quarter mile has no figures, so only the no-solution line is
  // written.
  if (!estimate.figures) {
    text = kNoSolutionLine;
  } else if (units == UnitSystem::kMetric) {
    text = report::MetricReportText(vehicle.spec, *estimate.figures,
                                    vehicle.fixed, "\n");
  } else {
    text = RenderStatements(
        report::ReportLines(report::ReportCopy::kConsole, vehicle.spec,
                            *estimate.figures, vehicle.fixed,
                            report::Unreached::kWords),
        "\n");
  }
  if (vehicle.fixed.law == Law::kRoad) {
    text += "\n  Law of motion: road, rolling resistance " +
            ShortestText(vehicle.fixed.rollingResistance);
    // The weather factor is written only when it is not exactly 1.
    if (vehicle.fixed.powerCorrection != 1.0f) {
      text += ", power x " + ShortestText(vehicle.fixed.powerCorrection) +
              " for the weather (SAE J1349)";
    }
    text += "\n";
  }
  // Empty when every value lies within the model's ranges, and then nothing is added.
  const std::string outside =
      values::OutsideModelText(vehicle.spec, values::Naming::kOption);
  if (!outside.empty()) {
    text +=
        "\n  Outside the ranges the model was built for, an extrapolation: " +
        outside + "\n";
  }
  return text;
}

std::string EstimateText(const VehicleInput& vehicle,
                         formats::OutputFormat format, bool formulas,
                         formats::NumberStyle numbers,
                         std::span<const Mark> marks, UnitSystem units,
                         const formats::ColumnChoice* choice, bool intervals) {
  // The model runs once; both renderings use this one estimate.
  const Estimate estimate = EstimateVehicle(vehicle.spec, vehicle.fixed, marks);
  if (format == formats::OutputFormat::kReport) {
    std::string text = ReportText(vehicle, estimate, units);
    // Marks, then formulas, follow the report text in that order.
    if (!marks.empty()) text += formats::MarksBlock(marks, estimate, units);
    if (formulas) text += formats::ClassicFormulasBlock(vehicle.spec, units);
    return text;
  }
  std::string text;
  // A header and a row fit (about 0.7 KB of JSON, less of CSV): one
  // allocation rather than one each time the row outgrows the text.
  text.reserve(1024);
  // Built with the estimate so its interval cells have their texts.
  const LawColumn law(vehicle, intervals, &estimate);
  formats::AppendHeader(text, format, false, formulas, law.names, marks, units,
                        choice);
  formats::AppendComputedRow(text, format, std::nullopt, vehicle, estimate,
                             formulas, numbers, law.cells, marks, units,
                             choice);
  return text;
}

LawColumn::LawColumn(const VehicleInput& vehicle, bool intervals,
                     const Estimate* estimate) {
  // The classic law adds no column.
  if (vehicle.fixed.law == Law::kClassic) return;
  names.emplace_back(kLawColumn);
  cells.push_back({kLawColumn, values::LawName(vehicle.fixed.law)});
  if (!intervals) return;
  // Without an estimate only the names are wanted, so the band texts are not computed.
  if (estimate != nullptr) texts_ = formats::BandTexts(*estimate);
  for (std::size_t i = 0; i < formats::kBandColumns.size(); ++i) {
    names.emplace_back(formats::kBandColumns[i]);
    // The cells are views into texts_, so they hold only while this LawColumn lives.
    cells.push_back({formats::kBandColumns[i], std::string_view(texts_[i])});
  }
}

Outcome WriteWhole(running::Output& output, std::string_view text) {
  // The output is committed only after the write succeeds; either failure exits with
  // kExitWriteFailed and the error's text.
  if (auto written = output.Write(text); !written) {
    return {kExitWriteFailed, written.error()};
  }
  if (auto committed = output.Commit(); !committed) {
    return {kExitWriteFailed, committed.error()};
  }
  return {};
}

Outcome RunEstimate(const Arguments& arguments, const CommandIo& io) {
  const auto vehicle = VehicleFromOptions(arguments);
  // Bad options end the run before the output is opened.
  if (!vehicle) return {kExitUsage, vehicle.error()};
  // The columns to choose from are listed only when --columns is given:
  // listing them costs more than writing the one row (the server answers
  // estimates many times a second).
  std::expected<std::optional<formats::ColumnChoice>, std::string> choice =
      std::nullopt;
  if (arguments.columns) {
    choice = ChosenColumns(
        arguments,
        formats::RowColumns(false, arguments.formulas,
                            LawColumn(*vehicle, arguments.intervals).names,
                            arguments.marks, arguments.units));
  }
  // Starts as an empty choice, so this refuses only a failed --columns.
  if (!choice) return {kExitUsage, choice.error()};
  auto output = io.open(arguments.outputPath);
  if (!output) return {kExitWriteFailed, output.error()};
  // A spec-sheet note is reported through io, not mixed into the written estimate.
  if (std::string note = SpecSheetNote(arguments, *vehicle); !note.empty()) {
    Note(io, note);
  }
  // The choice is passed as a pointer, null when --columns was not given.
  return WriteWhole(
      *output,
      EstimateText(*vehicle, arguments.format, arguments.formulas,
                   arguments.numbers, arguments.marks, arguments.units,
                   *choice ? &**choice : nullptr, arguments.intervals));
}

}  // namespace quorvel::commands
