#include "report/report.h"

#include "model/command_line_parameters.h"
#include "model/parameters.h"
#include "report/shared_lines.h"

namespace quorvel::report {

namespace {

// Figure labels take 44 columns, so every value ends in column 55.
using FigureLabel = PaddedLabel<44>;

// Whether the statement of a figure line adds an empty record after it.
enum class Spacing { kNone, kEmptyLineAfter };

struct FigureLine {
  FigureLabel label;
  float (*value)(const VehicleFigures&);
  Spacing spacing;
};

// The figure lines, in print order.
constexpr FigureLine kFigureLines[] = {
    {FigureLabel("Simulation distance in feet:"),
     [](const VehicleFigures& f) { return f.run.figures.simulationDistance; },
     Spacing::kEmptyLineAfter},
    {FigureLabel("Zero to sixty time in seconds:"),
     [](const VehicleFigures& f) { return f.run.figures.zeroToSixtyTime; },
     Spacing::kNone},
    {FigureLabel("Zero to eighty time in seconds:"),
     [](const VehicleFigures& f) { return f.run.figures.zeroToEightyTime; },
     Spacing::kNone},
    {FigureLabel("Zero to hundred time in seconds:"),
     [](const VehicleFigures& f) { return f.run.figures.zeroToHundredTime; },
     Spacing::kEmptyLineAfter},
    {FigureLabel("Sixty to eighty time in seconds:"),
     [](const VehicleFigures& f) { return f.run.figures.sixtyToEightyTime; },
     Spacing::kEmptyLineAfter},
    {FigureLabel("Quarter mile elapsed time in seconds:"),
     [](const VehicleFigures& f) { return f.run.figures.quarterMileTime; },
     Spacing::kNone},
    {FigureLabel("Quarter mile speed in miles per hour:"),
     [](const VehicleFigures& f) { return f.run.figures.quarterMileSpeed; },
     Spacing::kNone},
    {FigureLabel("Quarter mile wind force in pounds:"),
     [](const VehicleFigures& f) { return f.run.figures.quarterMileWindForce; },
     Spacing::kEmptyLineAfter},
    {FigureLabel("Top speed time in seconds:"),
     [](const VehicleFigures& f) { return f.topSpeed.topSpeedTime; },
     Spacing::kNone},
    {FigureLabel("Top speed in miles per hour:"),
     [](const VehicleFigures& f) { return f.topSpeed.topSpeed; },
     Spacing::kNone},
    {FigureLabel("Top speed wind force in pounds:"),
     [](const VehicleFigures& f) { return f.topSpeed.topSpeedWindForce; },
     Spacing::kNone},
    {FigureLabel("Top speed distance in feet:"),
     [](const VehicleFigures& f) { return f.topSpeed.topSpeedDistance; },
     Spacing::kNone},
};

// The command line's further parameters' report lines, padded, from
// kShiftTime.
template <std::size_t... I>
consteval std::array<ParameterLabel, sizeof...(I)> FurtherLabels(
    std::index_sequence<I...>) {
  return {ParameterLabel(
      kCommandLineParameters[kParameterCount + I].reportLabel)...};
}
constexpr auto kFurtherLabels =
    FurtherLabels(std::make_index_sequence<kFixedValueCount + 1>());

Statement FurtherLine(ParameterId id, float value) {
  return ParameterLine(
      kFurtherLabels[static_cast<std::size_t>(id) - kParameterCount], value,
      LineEnd::kEnded);
}

// The parameter lines: a given frontal area stands where the grill area
// would, in place of the three it replaces; fixed values of their own
// follow the nine.
void AppendParameterLines(std::vector<Statement>& lines,
                          const VehicleSpec& vehicle,
                          const FixedValues& fixed) {
  // In table order, as the dialogue asks: the available shifts come before
  // the quarter-mile shifts.
  for (const Parameter& parameter : kParameters) {
    if (vehicle.frontalArea && IsFrontalAreaPart(parameter.id)) {
      if (parameter.id == ParameterId::kGrillArea) {
        lines.push_back(
            FurtherLine(ParameterId::kFrontalArea, *vehicle.frontalArea));
      }
      continue;
    }
    lines.push_back(
        ParameterLine(kReportLabels[static_cast<std::size_t>(parameter.id)],
                      GetParameter(vehicle, parameter.id), LineEnd::kEnded));
  }
  if (!HasOwnFixedValues(fixed)) return;
  VehicleInput input{vehicle, fixed};
  for (const Parameter& parameter : kFixedValueParameters) {
    lines.push_back(FurtherLine(
        parameter.id, std::get<float>(GetValue(input, parameter.id))));
  }
}

// The form feed that ends a printed report, right-aligned in 4 columns.
constexpr std::string_view kFormFeed = "\f";

Statement FigureStatement(const FigureLine& line,
                          const VehicleFigures& figures) {
  Statement statement{
      {SkipColumns{2}, LiteralText{line.label.view()}, RealField{9, 3}},
      {line.value(figures)}};
  if (line.spacing == Spacing::kEmptyLineAfter) {
    statement.layout.push_back(RecordBreak{});
  }
  return statement;
}

}  // namespace

std::vector<Statement> ReportLines(ReportCopy copy, const VehicleSpec& vehicle,
                                   const VehicleFigures& figures,
                                   const FixedValues& fixed) {
  std::vector<Statement> lines = TitleBlock(
      copy == ReportCopy::kConsole ? Disclaimer::kShown : Disclaimer::kLeftOut);
  AppendParameterLines(lines, vehicle, fixed);
  lines.push_back(SeparatorLine());
  for (const FigureLine& line : kFigureLines) {
    lines.push_back(FigureStatement(line, figures));
  }
  if (copy == ReportCopy::kPrinter) {
    lines.push_back(SeparatorLine());
    lines.push_back({{TextField{4}}, {kFormFeed}});
  }
  return lines;
}

}  // namespace quorvel::report
