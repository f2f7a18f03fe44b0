#include "report/report.h"

#include "io/decimal_text.h"
#include "model/command_line_parameters.h"
#include "model/figure_bands.h"
#include "model/figures.h"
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
  FigureId figure;
  FigureLabel label;
  Spacing spacing;
  // The metric report's label and the quantity converted for it. The times
  // to 60, 80 and 100 mph keep their speeds in miles per hour, named so,
  // beside the marks' km/h times.
  FigureLabel metricLabel;
  Quantity quantity;
};

// The figure lines, in print order.
constexpr FigureLine kFigureLines[] = {
    {FigureId::kSimulationDistance, FigureLabel("Simulation distance in feet:"),
     Spacing::kEmptyLineAfter, FigureLabel("Simulation distance in metres:"),
     Quantity::kDistance},
    {FigureId::kZeroToSixty, FigureLabel("Zero to sixty time in seconds:"),
     Spacing::kNone, FigureLabel("Zero to sixty mph time in seconds:"),
     Quantity::kTime},
    {FigureId::kZeroToEighty, FigureLabel("Zero to eighty time in seconds:"),
     Spacing::kNone, FigureLabel("Zero to eighty mph time in seconds:"),
     Quantity::kTime},
    {FigureId::kZeroToHundred, FigureLabel("Zero to hundred time in seconds:"),
     Spacing::kEmptyLineAfter,
     FigureLabel("Zero to hundred mph time in seconds:"), Quantity::kTime},
    {FigureId::kSixtyToEighty, FigureLabel("Sixty to eighty time in seconds:"),
     Spacing::kEmptyLineAfter,
     FigureLabel("Sixty to eighty mph time in seconds:"), Quantity::kTime},
    {FigureId::kQuarterMileTime,
     FigureLabel("Quarter mile elapsed time in seconds:"), Spacing::kNone,
     FigureLabel("Quarter mile elapsed time in seconds:"), Quantity::kTime},
    {FigureId::kQuarterMileSpeed,
     FigureLabel("Quarter mile speed in miles per hour:"), Spacing::kNone,
     FigureLabel("Quarter mile speed in kilometres per hour:"),
     Quantity::kSpeed},
    {FigureId::kQuarterMileWindForce,
     FigureLabel("Quarter mile wind force in pounds:"),
     Spacing::kEmptyLineAfter,
     FigureLabel("Quarter mile wind force in newtons:"), Quantity::kForce},
    {FigureId::kTopSpeedTime, FigureLabel("Top speed time in seconds:"),
     Spacing::kNone, FigureLabel("Top speed time in seconds:"),
     Quantity::kTime},
    {FigureId::kTopSpeed, FigureLabel("Top speed in miles per hour:"),
     Spacing::kNone, FigureLabel("Top speed in kilometres per hour:"),
     Quantity::kSpeed},
    {FigureId::kTopSpeedWindForce,
     FigureLabel("Top speed wind force in pounds:"), Spacing::kNone,
     FigureLabel("Top speed wind force in newtons:"), Quantity::kForce},
    {FigureId::kTopSpeedDistance, FigureLabel("Top speed distance in feet:"),
     Spacing::kNone, FigureLabel("Top speed distance in metres:"),
     Quantity::kDistance},
};

float FigureLineValue(const FigureLine& line, const VehicleFigures& figures) {
  return FigureOf(line.figure).read(figures);
}

// Whether the run passes the speed the line's figure is measured at; the
// dialogue's report prints 0.000 for one it does not. The road law has no
// steps: its time to a mark not passed is 0.
bool Reached(const FigureLine& line, const VehicleFigures& figures, Law law) {
  const std::optional<SpeedMark> mark = FigureOf(line.figure).mark;
  if (!mark) return true;
  if (law == Law::kRoad) {
    return figures.run.figures.*SpeedMarkOf(*mark).time != 0.0f;
  }
  return figures.run.steps.markSteps[static_cast<std::size_t>(*mark)]
      .has_value();
}

// The command line's words for a figure its law does not give, in the
// number's field.
constexpr std::string_view kNotGiven = "not given";

// The command line's words for a figure not reached, ending where the
// number would: they take the last two blanks of the label's column.
constexpr std::string_view kNotReached = "not reached";
constexpr std::size_t kNotReachedOverlap = kNotReached.size() - 9;

constexpr bool LabelsLeaveRoomForNotReached() {
  for (const FigureLine& line : kFigureLines) {
    if (!FigureOf(line.figure).mark) continue;
    for (const FigureLabel& label : {line.label, line.metricLabel}) {
      const std::string_view text = label.view();
      if (text.find_last_not_of(' ') + 1 + kNotReachedOverlap >= text.size()) {
        return false;
      }
    }
  }
  return true;
}
static_assert(LabelsLeaveRoomForNotReached());

const ParameterLabel& ReportLabel(ParameterId id) {
  return kReportLabels[static_cast<std::size_t>(id)];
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

// Under the default air density, which a metric reader would take for a
// slip beside the sea-level air of the tables.
constexpr std::string_view kCalibratedAirNote =
    "  (the model's calibrated value; sea-level air is about 1.225)";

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
        if (parameter.id == ParameterId::kAirDensity &&
            *real == FixedValues{}.airDensityFactor) {
          text += kCalibratedAirNote;
          text += lineEnd;
        }
      });
  return text;
}

// The form feed that ends a printed report, right-aligned in 4 columns.
constexpr std::string_view kFormFeed = "\f";

Statement FigureStatement(const FigureLine& line, const VehicleFigures& figures,
                          Unreached unreached, Law law) {
  if (!LawGives(law, line.figure)) {
    return {{SkipColumns{2}, LiteralText{line.label.view()}, TextField{9}},
            {kNotGiven}};
  }
  Statement statement =
      unreached == Unreached::kWords && !Reached(line, figures, law)
          ? Statement{{SkipColumns{2},
                       LiteralText{line.label.view().substr(
                           0, line.label.view().size() - kNotReachedOverlap)},
                       TextField{static_cast<int>(kNotReached.size())}},
                      {kNotReached}}
          : Statement{{SkipColumns{2}, LiteralText{line.label.view()},
                       RealField{9, 3}},
                      {FigureLineValue(line, figures)}};
  // Under the road law a main figure has its 80 % band beside it.
  const std::optional<LikelyRange> likely =
      law == Law::kRoad && Reached(line, figures, law)
          ? RoadLikelyRange(line.figure, FigureLineValue(line, figures))
          : std::nullopt;
  if (likely) {
    statement.layout.insert(statement.layout.end(),
                            {LiteralText{", likely"}, RealField{6, 1},
                             LiteralText{" to"}, RealField{6, 1}});
    statement.values.insert(statement.values.end(),
                            {likely->low, likely->high});
  }
  if (line.spacing == Spacing::kEmptyLineAfter) {
    statement.layout.push_back(RecordBreak{});
  }
  return statement;
}

// A figure line of the metric report, as text.
std::string MetricFigureLine(const FigureLine& line,
                             const VehicleFigures& figures, Law law,
                             std::string_view lineEnd) {
  std::string text = "  ";
  if (!LawGives(law, line.figure)) {
    text += line.metricLabel.view();
    text += kNotGiven;
  } else if (Reached(line, figures, law)) {
    text += line.metricLabel.view();
    text += MetricField(FigureLineValue(line, figures), line.quantity, 9);
  } else {
    const std::string_view label = line.metricLabel.view();
    text += label.substr(0, label.size() - kNotReachedOverlap);
    text += kNotReached;
  }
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
    text += MetricFigureLine(line, figures, fixed.law, lineEnd);
  }
  return text;
}

std::vector<Statement> ReportLines(ReportCopy copy, const VehicleSpec& vehicle,
                                   const VehicleFigures& figures,
                                   const FixedValues& fixed,
                                   Unreached unreached) {
  std::vector<Statement> lines = TitleBlock(
      copy == ReportCopy::kConsole ? Disclaimer::kShown : Disclaimer::kLeftOut);
  AppendParameterLines(lines, vehicle, fixed);
  lines.push_back(SeparatorLine());
  for (const FigureLine& line : kFigureLines) {
    lines.push_back(FigureStatement(line, figures, unreached, fixed.law));
  }
  if (copy == ReportCopy::kPrinter) {
    lines.push_back(SeparatorLine());
    lines.push_back({{TextField{4}}, {kFormFeed}});
  }
  return lines;
}

}  // namespace quorvel::report
