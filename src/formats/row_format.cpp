#include "formats/row_format.h"

#include <variant>

#include "formats/json_writer.h"
#include "io/decimal_text.h"
#include "model/classic_formulas.h"
#include "model/figures.h"

namespace quorvel::formats {
namespace {

constexpr std::string_view kNameColumn = "name";
constexpr std::string_view kStatusColumn = "status";
// Whether the row's vehicle lies within the ranges the model was built for
// (the dialogue's); outside them its figures are an extrapolation.
constexpr std::string_view kWithinModelColumn = "within_model_ranges";

// The classic rules' columns, before the status, in kClassicRules order.
struct FormulaColumns {
  std::string_view time;
  std::string_view speed;
};
constexpr FormulaColumns kFormulaColumns[] = {
    {"huntington_quarter_mile_time_s", "huntington_quarter_mile_speed_mph"},
    {"fox_quarter_mile_time_s", "fox_quarter_mile_speed_mph"},
    {"hale_quarter_mile_time_s", "hale_quarter_mile_speed_mph"},
};

// Each rule's columns are its name and the figure's column.
constexpr bool FormulaColumnsNameTheRules() {
  if (std::size(kFormulaColumns) != kClassicRules.size()) return false;
  for (std::size_t i = 0; i < kClassicRules.size(); ++i) {
    const std::string_view name = kClassicRules[i].name;
    const std::string_view time = kFormulaColumns[i].time;
    const std::string_view speed = kFormulaColumns[i].speed;
    if (!time.starts_with(name) || !speed.starts_with(name) ||
        time.substr(name.size()) != "_quarter_mile_time_s" ||
        speed.substr(name.size()) != "_quarter_mile_speed_mph") {
      return false;
    }
  }
  return true;
}
static_assert(FormulaColumnsNameTheRules());

// Writes one row's cells in either format: CSV cells joined by commas, or a
// JSON object whose keys are the column names. Without braces it writes the
// JSON members alone, for a caller that embeds them in its own object.
class RowWriter {
 public:
  using Braces = JsonObject::Braces;

  RowWriter(std::string& out, OutputFormat format, NumberStyle numbers,
            Braces braces = Braces::kWith)
      : out_(out), numbers_(numbers) {
    if (format == OutputFormat::kJson) json_.emplace(out, braces);
  }

  void Text(std::string_view column, std::string_view text) {
    if (json_) {
      json_->String(column, text);
      return;
    }
    Separate();
    AppendCsvField(text);
  }
  void Number(std::string_view column, const ParameterValue& value) {
    std::visit(
        [&](auto number) {
          if (json_) {
            if constexpr (std::is_same_v<decltype(number), float>) {
              json_->Number(column, number);
            } else {
              json_->Integer(column, number);
            }
            return;
          }
          Separate();
          AppendShortest(out_, number);
        },
        value);
  }
  // A computed figure, in the row's number style.
  void Figure(std::string_view column, float value) {
    if (json_) {
      json_->Figure(column, value, numbers_);
      return;
    }
    Separate();
    AppendFigure(out_, value, numbers_);
  }
  // true or false: a JSON boolean, a CSV word.
  void Boolean(std::string_view column, bool value) {
    if (json_) {
      json_->Boolean(column, value);
      return;
    }
    Separate();
    out_.append(value ? "true" : "false");
  }
  void Missing(std::string_view column) {
    if (json_) {
      json_->Null(column);
      return;
    }
    Separate();
  }
  // A missing cell, and in JSON an empty one, is null.
  void Given(std::string_view column, const GivenCell& cell) {
    if (cell && !(json_ && cell->empty())) {
      Text(column, *cell);
    } else {
      Missing(column);
    }
  }
  // A copied cell: text, and in JSON null when the row lacks it.
  void Passed(const PassedCell& passed) {
    if (!json_) {
      Separate();
      if (passed.cell) AppendCsvField(*passed.cell);
    } else if (passed.cell) {
      json_->GivenString(passed.column, *passed.cell);
    } else {
      json_->GivenNull(passed.column);
    }
  }
  void End() {
    if (json_) json_->Close();
    out_.push_back('\n');
  }

 private:
  void Separate() {
    if (!first_) out_.push_back(',');
    first_ = false;
  }

  // Quoted when it holds a comma, a quote or a line break (CR or LF).
  void AppendCsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
      out_.append(text);
      return;
    }
    out_.push_back('"');
    for (char c : text) {
      if (c == '"') out_.push_back('"');
      out_.push_back(c);
    }
    out_.push_back('"');
  }

  std::string& out_;
  NumberStyle numbers_;
  std::optional<JsonObject> json_;
  bool first_ = true;
};

void AppendEmptyMarks(RowWriter& row, std::span<const Mark> marks) {
  for (const Mark& mark : marks) {
    row.Missing(mark.timeColumn);
    if (!mark.speedColumn.empty()) row.Missing(mark.speedColumn);
  }
}

void AppendEmptyFigures(RowWriter& row, std::span<const Mark> marks) {
  for (const Figure& figure : kFigures) row.Missing(figure.column);
  AppendEmptyMarks(row, marks);
}

void AppendFigureOrMissing(RowWriter& row, std::string_view column,
                           const std::optional<float>& value) {
  if (value) {
    row.Figure(column, *value);
  } else {
    row.Missing(column);
  }
}

// The marks' figures, empty without a solution.
void AppendMarks(RowWriter& row, std::span<const Mark> marks,
                 const Estimate& estimate) {
  if (!estimate.figures) {
    AppendEmptyMarks(row, marks);
    return;
  }
  for (std::size_t i = 0; i < marks.size(); ++i) {
    const MarkFigures& figures = estimate.figures->marks[i];
    AppendFigureOrMissing(row, marks[i].timeColumn, figures.time);
    if (!marks[i].speedColumn.empty()) {
      AppendFigureOrMissing(row, marks[i].speedColumn, figures.speed);
    }
  }
}

void AppendFormulaNames(std::string& out) {
  for (const FormulaColumns& columns : kFormulaColumns) {
    out.push_back(',');
    out.append(columns.time);
    out.push_back(',');
    out.append(columns.speed);
  }
}

// The rules need only the power and the weight, so a vehicle without a
// solution still has them.
void AppendFormulas(RowWriter& row, const VehicleSpec& vehicle) {
  for (std::size_t i = 0; i < kClassicRules.size(); ++i) {
    const ClassicQuarterMile quarterMile = ApplyClassicRule(
        kClassicRules[i], vehicle.horsepower, vehicle.weightPounds);
    row.Figure(kFormulaColumns[i].time, quarterMile.time);
    row.Figure(kFormulaColumns[i].speed, quarterMile.speed);
  }
}

void AppendEmptyFormulas(RowWriter& row) {
  for (const FormulaColumns& columns : kFormulaColumns) {
    row.Missing(columns.time);
    row.Missing(columns.speed);
  }
}

// The parameters a row writes as its inputs.
constexpr std::span<const Parameter, kInputCount> kInputs(
    kCommandLineParameters.data(), kInputCount);

void AppendVehicleNames(std::string& out, std::span<const Mark> marks) {
  for (const Parameter& parameter : kInputs) {
    out.append(parameter.column);
    out.push_back(',');
  }
  for (const Figure& figure : kFigures) {
    if (figure.id != FigureId::kFrontalArea) out.push_back(',');
    out.append(figure.column);
  }
  for (const Mark& mark : marks) {
    out.push_back(',');
    out.append(mark.timeColumn);
    if (!mark.speedColumn.empty()) {
      out.push_back(',');
      out.append(mark.speedColumn);
    }
  }
}

void AppendWithinModel(RowWriter& row, const VehicleSpec& vehicle) {
  row.Boolean(kWithinModelColumn, OutsideModelRanges(vehicle).empty());
}

void AppendVehicle(RowWriter& row, const VehicleInput& vehicle,
                   const Estimate& estimate, std::span<const Mark> marks) {
  for (const Parameter& parameter : kInputs) {
    if (vehicle.spec.frontalArea && IsFrontalAreaPart(parameter.id)) {
      row.Missing(parameter.column);
    } else {
      row.Number(parameter.column, GetValue(vehicle, parameter.id));
    }
  }
  for (const Figure& figure : kFigures) {
    AppendFigureOrMissing(row, figure.column, FigureValue(estimate, figure.id));
  }
  AppendMarks(row, marks, estimate);
}

}  // namespace

std::string FigureColumnList(FigureChoice choice) {
  std::string list;
  for (const Figure& figure : kFigures) {
    if (choice == FigureChoice::kMatchable && !figure.matchable) continue;
    if (!list.empty()) list.append(", ");
    list.append(figure.column);
  }
  return list;
}

void AppendHeader(std::string& out, OutputFormat format, bool withName,
                  bool formulas, std::span<const std::string> passed,
                  std::span<const Mark> marks) {
  if (format == OutputFormat::kJson) return;
  RowWriter names(out, format, NumberStyle::kExact);
  if (withName) names.Text(kNameColumn, kNameColumn);
  for (const std::string& column : passed) names.Text(column, column);
  if (withName || !passed.empty()) out.push_back(',');
  AppendVehicleNames(out, marks);
  if (formulas) AppendFormulaNames(out);
  out.push_back(',');
  out.append(kWithinModelColumn);
  out.push_back(',');
  out.append(kStatusColumn);
  out.push_back('\n');
}

void AppendComputedRow(std::string& out, OutputFormat format,
                       std::optional<std::string_view> name,
                       const VehicleInput& vehicle, const Estimate& estimate,
                       bool formulas, NumberStyle numbers,
                       std::span<const PassedCell> passed,
                       std::span<const Mark> marks) {
  RowWriter row(out, format, numbers);
  if (name) row.Text(kNameColumn, *name);
  for (const PassedCell& cell : passed) row.Passed(cell);
  AppendVehicle(row, vehicle, estimate, marks);
  if (formulas) AppendFormulas(row, vehicle.spec);
  AppendWithinModel(row, vehicle.spec);
  row.Text(kStatusColumn, estimate.figures ? "ok" : "no solution");
  row.End();
}

void AppendRejectedRow(std::string& out, OutputFormat format,
                       std::optional<GivenCell> name,
                       const std::array<GivenCell, kInputCount>& inputs,
                       std::string_view reason, bool formulas,
                       std::span<const PassedCell> passed,
                       std::span<const Mark> marks) {
  // A rejected row has no figures: its style shows in none of its cells.
  RowWriter row(out, format, NumberStyle::kExact);
  if (name) row.Given(kNameColumn, *name);
  for (const PassedCell& cell : passed) row.Passed(cell);
  for (const Parameter& parameter : kInputs) {
    row.Given(parameter.column, inputs[static_cast<std::size_t>(parameter.id)]);
  }
  AppendEmptyFigures(row, marks);
  if (formulas) AppendEmptyFormulas(row);
  row.Missing(kWithinModelColumn);
  std::string status = "rejected: ";
  status.append(reason);
  row.Text(kStatusColumn, status);
  row.End();
}

void AppendVehicleColumnNames(std::string& out) {
  AppendVehicleNames(out, {});
  out.push_back(',');
  out.append(kWithinModelColumn);
}

void AppendVehicleCells(std::string& out, OutputFormat format,
                        const VehicleInput& vehicle, const Estimate& estimate,
                        NumberStyle numbers) {
  RowWriter row(out, format, numbers, RowWriter::Braces::kWithout);
  AppendVehicle(row, vehicle, estimate, {});
  AppendWithinModel(row, vehicle.spec);
}

}  // namespace quorvel::formats
