#include "report/report.h"

#include "io/decimal_text.h"
#include "model/command_line_parameters.h"
#include "model/parameters.h"
#include "model/units.h"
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
  // The metric report's label and the quantity converted for it.
  FigureLabel metricLabel;
  Quantity quantity;
};

// The figure lines, in print order.
constexpr FigureLine kFigureLines[] = {
    {FigureLabel("Simulation distance in feet:"),
     [](const VehicleFigures& f) { return f.run.figures.simulationDistance; },
     Spacing::kEmptyLineAfter, FigureLabel("Simulation distance in metres:"),
     Quantity::kDistance},
    {FigureLabel("Zero to sixty time in seconds:"),
     [](const VehicleFigures& f) { return f.run.figures.zeroToSixtyTime; },
     Spacing::kNone, FigureLabel("Zero to sixty time in seconds:"),
     Quantity::kTime},
    {FigureLabel("Zero to eighty time in seconds:"),
     [](const VehicleFigures& f) { return f.run.figures.zeroToEightyTime; },
     Spacing::kNone, FigureLabel("Zero to eighty time in seconds:"),
     Quantity::kTime},
    {FigureLabel("Zero to hundred time in seconds:"),
     [](const VehicleFigures& f) { return f.run.figures.zeroToHundredTime; },
     Spacing::kEmptyLineAfter, FigureLabel("Zero to hundred time in seconds:"),
     Quantity::kTime},
    {FigureLabel("Sixty to eighty time in seconds:"),
     [](const VehicleFigures& f) { return f.run.figures.sixtyToEightyTime; },
     Spacing::kEmptyLineAfter, FigureLabel("Sixty to eighty time in seconds:"),
     Quantity::kTime},
    {FigureLabel("Quarter mile elapsed time in seconds:"),
     [](const VehicleFigures& f) { return f.run.figures.quarterMileTime; },
     Spacing::kNone, FigureLabel("Quarter mile elapsed time in seconds:"),
     Quantity::kTime},
    {FigureLabel("Quarter mile speed in miles per hour:"),
     [](const VehicleFigures& f) { return f.run.figures.quarterMileSpeed; },
     Spacing::kNone, FigureLabel("Quarter mile speed in kilometres per hour:"),
     Quantity::kSpeed},
    {FigureLabel("Quarter mile wind force in pounds:"),
     [](const VehicleFigures& f) { return f.run.figures.quarterMileWindForce; },
     Spacing::kEmptyLineAfter,
     FigureLabel("Quarter mile wind force in newtons:"), Quantity::kForce},
    {FigureLabel("Top speed time in seconds:"),
     [](const VehicleFigures& f) { return f.topSpeed.topSpeedTime; },
     Spacing::kNone, FigureLabel("Top speed time in seconds:"),
     Quantity::kTime},
    {FigureLabel("Top speed in miles per hour:"),
     [](const VehicleFigures& f) { return f.topSpeed.topSpeed; },
     Spacing::kNone, FigureLabel("Top speed in kilometres per hour:"),
     Quantity::kSpeed},
    {FigureLabel("Top speed wind force in pounds:"),
     [](const VehicleFigures& f) { return f.topSpeed.topSpeedWindForce; },
     Spacing::kNone, FigureLabel("Top speed wind force in newtons:"),
     Quantity::kForce},
    {FigureLabel("Top speed distance in feet:"),
     [](const VehicleFigures& f) { return f.topSpeed.topSpeedDistance; },
     Spacing::kNone, FigureLabel("Top speed distance in metres:"),
     Quantity::kDistance},
};

// The command line's further parameters' report lines, padded, from
// kShiftTime.
template <std::size_t... I>
consteval std::array<ParameterLabel, sizeof...(I)> FurtherLabels(
    std::index_sequence<I...>) {
  return {ParameterLabel(
      kCommandLineParameters[kDialogueParameterCount + I].reportLabel)...};
}
constexpr auto kFurtherLabels =
    FurtherLabels(std::make_index_sequence<kFixedValueCount + 1>());

const ParameterLabel& ReportLabel(ParameterId id) {
  const auto index = static_cast<std::size_t>(id);
  return index < kDialogueParameterCount
             ? kReportLabels[index]
             : kFurtherLabels[index - kDialogueParameterCount];
}

// The metric report's labels of the parameters whose unit it changes; the
// others keep the report's.
struct MetricParameterLabel {
  ParameterId id;
  ParameterLabel label;
};
constexpr MetricParameterLabel kMetricParameterLabels[] = {
    {ParameterId::kHorsepower,
     ParameterLabel("Car engine power in kilowatts:")},
    {ParameterId::kWeight, ParameterLabel("Car weight in kilograms:")},
    {ParameterId::kGrillArea,
     ParameterLabel("Car grill area in square metres:")},
    {ParameterId::kWindshieldArea,
     ParameterLabel("Car windshield area in square metres:")},
    {ParameterId::kAirDensity,
     ParameterLabel("Air density in kilograms per cubic metre:")},
    {ParameterId::kFrontalArea,
     ParameterLabel("Car frontal area, square metres (given):")},
};

const ParameterLabel& MetricLabel(ParameterId id) {
  for (const MetricParameterLabel& metric : kMetricParameterLabels) {
    if (metric.id == id) return metric.label;
  }
  return ReportLabel(id);
}

// Calls line(parameter, value) for each parameter line, in print order: a
// given frontal area stands where the grill area would, in place of the
// three it replaces; fixed values of their own follow the nine.
template <typename Line>
void ForEachParameterLine(const VehicleSpec& vehicle, const FixedValues& fixed,
                          const Line& line) {
  // In table order, as the dialogue asks: the available shifts come before
  // the quarter-mile shifts.
  for (const Parameter& parameter : kParameters) {
    if (vehicle.frontalArea && IsFrontalAreaPart(parameter.id)) {
      if (parameter.id == ParameterId::kGrillArea) {
        line(ParameterOf(ParameterId::kFrontalArea),
             ParameterValue{*vehicle.frontalArea});
      }
      continue;
    }
    line(parameter, GetParameter(vehicle, parameter.id));
  }
  if (!HasOwnFixedValues(fixed)) return;
  VehicleInput input{vehicle, fixed};
  for (const Parameter& parameter : kFixedValueParameters) {
    line(parameter, GetValue(input, parameter.id));
  }
}

void AppendParameterLines(std::vector<Statement>& lines,
                          const VehicleSpec& vehicle,
                          const FixedValues& fixed) {
  ForEachParameterLine(
      vehicle, fixed, [&](const Parameter& parameter, ParameterValue value) {
        lines.push_back(
            ParameterLine(ReportLabel(parameter.id), value, LineEnd::kEnded));
      });
}

// `value` in the metric unit of `quantity`, rounded to three decimals, right
// aligned in `width` columns; asterisks when too wide, as a real field.
std::string MetricField(float value, Quantity quantity, int width) {
  const std::string text =
      FixedText(static_cast<double>(value) *
                    UnitOf(quantity, UnitSystem::kMetric).perProgramUnit,
                3);
  const auto columns = static_cast<std::size_t>(width);
  if (text.size() > columns) return std::string(columns, '*');
  return std::string(columns - text.size(), ' ') + text;
}

// The metric report's parameter lines, as text: a real in its metric unit
// in the report's field, a shift count as the report writes it.
std::string MetricParameterLines(const VehicleSpec& vehicle,
                                 const FixedValues& fixed,
                                 std::string_view lineEnd) {
  std::string text;
  ForEachParameterLine(
      vehicle, fixed, [&](const Parameter& parameter, ParameterValue value) {
        const ParameterLabel& label = MetricLabel(parameter.id);
        const auto* real = std::get_if<float>(&value);
        if (real == nullptr) {
          text += RenderStatements(
              {ParameterLine(label, value, LineEnd::kEnded)}, lineEnd);
          return;
        }
        text += "  ";
        text += label.view();
        text += MetricField(*real, parameter.quantity, 12);
        text += ' ';
        text += lineEnd;
      });
  return text;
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

// A figure line of the metric report, as text.
std::string MetricFigureLine(const FigureLine& line,
                             const VehicleFigures& figures,
                             std::string_view lineEnd) {
  std::string text = "  ";
  text += line.metricLabel.view();
  text += MetricField(line.value(figures), line.quantity, 9);
  text += lineEnd;
  if (line.spacing == Spacing::kEmptyLineAfter) text += lineEnd;
  return text;
}

}  // namespace

std::string MetricReportText(const VehicleSpec& vehicle,
                             const VehicleFigures& figures,
                             const FixedValues& fixed,
                             std::string_view lineEnd) {
  std::string text = RenderStatements(TitleBlock(Disclaimer::kShown), lineEnd);
  text += MetricParameterLines(vehicle, fixed, lineEnd);
  text += RenderStatements({SeparatorLine()}, lineEnd);
  for (const FigureLine& line : kFigureLines) {
    text += MetricFigureLine(line, figures, lineEnd);
  }
  return text;
}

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
