#include "formats/row_format.h"

#include <cstdint>
#include <variant>
#include <vector>

#include "formats/json_writer.h"
#include "formats/unit_columns.h"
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

// The speed column of the rule kClassicRules[rule] in `units`.
std::string_view FormulaSpeedColumn(std::size_t rule, UnitSystem units) {
  if (units == UnitSystem::kImperial) return kFormulaColumns[rule].speed;
  static const std::array<std::string, std::size(kFormulaColumns)> kMetric =
      [] {
        std::array<std::string, std::size(kFormulaColumns)> columns;
        for (std::size_t i = 0; i < columns.size(); ++i) {
          columns[i] =
              ColumnInUnit(kFormulaColumns[i].speed,
                           UnitOf(Quantity::kSpeed, UnitSystem::kMetric));
        }
        return columns;
      }();
  return kMetric[rule];
}

// Writes one row's cells in either format: CSV cells joined by commas, or a
// JSON object whose keys are the column names. Without braces it writes the
// JSON members alone, for a caller that embeds them in its own object.
class RowWriter {
 public:
  using Braces = JsonObject::Braces;

  // With a choice (not null), the row's cells are counted as they come,
  // those chosen kept aside and written in the choice's order by End.
  RowWriter(std::string& out, OutputFormat format, NumberStyle numbers,
            UnitSystem units, Braces braces = Braces::kWith,
            const ColumnChoice* choice = nullptr)
      : out_(out),
        cells_(choice != nullptr ? Kept().text : out),
        spans_(Kept().spans),
        numbers_(numbers),
        units_(units),
        choice_(choice) {
    if (choice_ != nullptr) {
      cells_.clear();
      spans_.assign(choice_->names.size(), Span{});
    }
    if (format == OutputFormat::kJson) {
      json_.emplace(cells_, choice_ != nullptr ? Braces::kWithout : braces);
    }
  }

  void Text(std::string_view column, std::string_view text) {
    if (!Take()) return;
    if (json_) {
      json_->String(column, text);
      return;
    }
    Separate();
    AppendCsvField(text);
  }
  // An input, of `quantity`, in the row's units.
  void Number(std::string_view column, const ParameterValue& value,
              Quantity quantity) {
    if (!Take()) return;
    const Unit& unit = UnitOf(quantity, units_);
    std::visit(
        [&](auto number) {
          if (json_) {
            if constexpr (std::is_same_v<decltype(number), float>) {
              json_->Input(column, number, unit);
            } else {
              json_->Integer(column, number);
            }
            return;
          }
          Separate();
          if constexpr (std::is_same_v<decltype(number), float>) {
            AppendInput(cells_, number, unit);
          } else {
            AppendShortest(cells_, number);
          }
        },
        value);
  }
  // An input of `quantity` whose shortest text in the program's unit is
  // `text`: copied, when the row writes the quantity in a unit of that
  // size; otherwise false, nothing written, for the caller to write the
  // value.
  bool CopiedNumber(std::string_view column, Quantity quantity,
                    std::string_view text) {
    if (!HasProgramSize(UnitOf(quantity, units_))) return false;
    if (!Take()) return true;
    if (json_) {
      json_->NumberText(column, text);
    } else {
      Separate();
      cells_.append(text);
    }
    return true;
  }
  // A computed figure, of `quantity`, in the row's number style and units.
  void Figure(std::string_view column, float value, Quantity quantity) {
    if (!Take()) return;
    const Unit& unit = UnitOf(quantity, units_);
    if (json_) {
      json_->Figure(column, value, numbers_, unit);
      return;
    }
    Separate();
    AppendFigure(cells_, value, numbers_, unit);
  }
  // true or false: a JSON boolean, a CSV word.
  void Boolean(std::string_view column, bool value) {
    if (!Take()) return;
    if (json_) {
      json_->Boolean(column, value);
      return;
    }
    Separate();
    cells_.append(value ? "true" : "false");
  }
  void Missing(std::string_view column) {
    if (!Take()) return;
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
    if (!Take()) return;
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
    if (choice_ != nullptr) {
      EndChosen();
      return;
    }
    if (json_) json_->Close();
    out_.push_back('\n');
  }

 private:
  // Where a cell stands in cells_.
  struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
  };

  // The chosen cells of a row, and where each stands in `text`: one per
  // thread, kept for the next row, so that a row allocates nothing once the
  // first has grown them.
  struct KeptCells {
    std::string text;
    std::vector<Span> spans;  // in the choice's order
  };
  static KeptCells& Kept() {
    thread_local KeptCells kept;
    return kept;
  }

  // Whether the next cell is written: all are without a choice; with one,
  // the chosen, each kept apart from the one before.
  bool Take() {
    if (choice_ == nullptr) return true;
    CloseSpan();
    const std::int32_t place = choice_->places[next_++];
    if (place == ColumnChoice::kLeftOut) return false;
    open_ = place;
    spans_[static_cast<std::size_t>(place)].begin = cells_.size();
    return true;
  }

  // Ends the cell last taken. JSON's members come with the comma that
  // separates them, which the cell leaves out: a member starts with its
  // key's quote.
  void CloseSpan() {
    if (open_ == ColumnChoice::kLeftOut) return;
    Span& span = spans_[static_cast<std::size_t>(open_)];
    if (json_ && span.begin < cells_.size() && cells_[span.begin] == ',') {
      ++span.begin;
    }
    span.end = cells_.size();
    open_ = ColumnChoice::kLeftOut;
  }

  void EndChosen() {
    CloseSpan();
    if (json_) out_.push_back('{');
    for (std::size_t i = 0; i < spans_.size(); ++i) {
      if (i > 0) out_.push_back(',');
      out_.append(cells_, spans_[i].begin, spans_[i].end - spans_[i].begin);
    }
    if (json_) out_.push_back('}');
    out_.push_back('\n');
  }

  // A chosen cell is written alone: End separates them.
  void Separate() {
    if (!first_ && choice_ == nullptr) cells_.push_back(',');
    first_ = false;
  }

  // Quoted when it holds a comma, a quote or a line break (CR or LF).
  void AppendCsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
      cells_.append(text);
      return;
    }
    cells_.push_back('"');
    for (char c : text) {
      if (c == '"') cells_.push_back('"');
      cells_.push_back(c);
    }
    cells_.push_back('"');
  }

  std::string& out_;
  // Where cells are written: `out_`, or with a choice Kept().text.
  std::string& cells_;
  std::vector<Span>& spans_;  // with a choice
  NumberStyle numbers_;
  UnitSystem units_;
  std::optional<JsonObject> json_;
  bool first_ = true;
  const ColumnChoice* choice_;
  std::size_t next_ = 0;  // the row's next column
  std::int32_t open_ = ColumnChoice::kLeftOut;
};

void AppendEmptyMarks(RowWriter& row, std::span<const Mark> marks) {
  for (const Mark& mark : marks) {
    row.Missing(mark.timeColumn);
    if (!mark.speedColumn.empty()) row.Missing(mark.speedColumn);
  }
}

void AppendEmptyFigures(RowWriter& row, std::span<const Mark> marks,
                        UnitSystem units) {
  for (const Figure& figure : kFigures) {
    row.Missing(FigureColumn(figure, units));
  }
  AppendEmptyMarks(row, marks);
}

void AppendFigureOrMissing(RowWriter& row, std::string_view column,
                           const std::optional<float>& value,
                           Quantity quantity) {
  if (value) {
    row.Figure(column, *value, quantity);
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
    AppendFigureOrMissing(row, marks[i].timeColumn, figures.time,
                          Quantity::kTime);
    if (!marks[i].speedColumn.empty()) {
      AppendFigureOrMissing(row, marks[i].speedColumn, figures.speed,
                            Quantity::kSpeed);
    }
  }
}

void AppendFormulaNames(std::string& out, UnitSystem units) {
  for (std::size_t i = 0; i < std::size(kFormulaColumns); ++i) {
    out.push_back(',');
    out.append(kFormulaColumns[i].time);
    out.push_back(',');
    out.append(FormulaSpeedColumn(i, units));
  }
}

// The rules need only the power and the weight, so a vehicle without a
// solution still has them.
void AppendFormulas(RowWriter& row, const VehicleSpec& vehicle,
                    UnitSystem units) {
  for (std::size_t i = 0; i < kClassicRules.size(); ++i) {
    const ClassicQuarterMile quarterMile = ApplyClassicRule(
        kClassicRules[i], vehicle.horsepower, vehicle.weightPounds);
    row.Figure(kFormulaColumns[i].time, quarterMile.time, Quantity::kTime);
    row.Figure(FormulaSpeedColumn(i, units), quarterMile.speed,
               Quantity::kSpeed);
  }
}

void AppendEmptyFormulas(RowWriter& row, UnitSystem units) {
  for (std::size_t i = 0; i < std::size(kFormulaColumns); ++i) {
    row.Missing(kFormulaColumns[i].time);
    row.Missing(FormulaSpeedColumn(i, units));
  }
}

// A speed column named in `from`'s unit renamed for `to`'s.
std::string SpeedColumnIn(std::string_view column, UnitSystem from,
                          UnitSystem to) {
  const std::string_view suffix = UnitOf(Quantity::kSpeed, from).columnSuffix;
  if (from == to || !column.ends_with(suffix)) return std::string(column);
  std::string renamed(column.substr(0, column.size() - suffix.size()));
  renamed += UnitOf(Quantity::kSpeed, to).columnSuffix;
  return renamed;
}

// The parameters a row writes as its inputs.
constexpr std::span<const Parameter, kInputCount> kInputs(
    kCommandLineParameters.data(), kInputCount);

void AppendVehicleNames(std::string& out, std::span<const Mark> marks,
                        UnitSystem units) {
  for (const Parameter& parameter : kInputs) {
    out.append(ParameterColumn(parameter, units));
    out.push_back(',');
  }
  for (const Figure& figure : kFigures) {
    if (figure.id != FigureId::kFrontalArea) out.push_back(',');
    out.append(FigureColumn(figure, units));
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
                   const Estimate& estimate, std::span<const Mark> marks,
                   UnitSystem units, const InputTexts* typed = nullptr) {
  for (const Parameter& parameter : kInputs) {
    const std::string_view column = ParameterColumn(parameter, units);
    const auto index = static_cast<std::size_t>(parameter.id);
    if (vehicle.spec.frontalArea && IsFrontalAreaPart(parameter.id)) {
      row.Missing(column);
    } else if (typed == nullptr || !(*typed)[index] ||
               !row.CopiedNumber(column, parameter.quantity,
                                 *(*typed)[index])) {
      row.Number(column, GetValue(vehicle, parameter.id), parameter.quantity);
    }
  }
  for (const Figure& figure : kFigures) {
    // A given frontal area is an input: its shortest text in the row's unit
    // reads back as the same car, where a figure's decimals may not.
    if (figure.id == FigureId::kFrontalArea && vehicle.spec.frontalArea) {
      row.Number(FigureColumn(figure, units), *vehicle.spec.frontalArea,
                 figure.quantity);
      continue;
    }
    AppendFigureOrMissing(row, FigureColumn(figure, units),
                          FigureValue(estimate, figure.id), figure.quantity);
  }
  AppendMarks(row, marks, estimate);
}

}  // namespace

std::string FigureColumnList(FigureChoice choice, UnitSystem units) {
  std::string list;
  for (const Figure& figure : kFigures) {
    if (choice == FigureChoice::kMatchable && !figure.matchable) continue;
    if (!list.empty()) list.append(", ");
    list.append(FigureColumn(figure, units));
  }
  return list;
}

void AppendHeader(std::string& out, OutputFormat format, bool withName,
                  bool formulas, std::span<const std::string> passed,
                  std::span<const Mark> marks, UnitSystem units,
                  const ColumnChoice* choice) {
  if (format == OutputFormat::kJson) return;
  RowWriter names(out, format, NumberStyle::kExact, units);
  if (choice != nullptr) {
    for (const std::string& column : choice->names) names.Text(column, column);
    names.End();
    return;
  }
  if (withName) names.Text(kNameColumn, kNameColumn);
  for (const std::string& column : passed) names.Text(column, column);
  if (withName || !passed.empty()) out.push_back(',');
  AppendVehicleNames(out, marks, units);
  if (formulas) AppendFormulaNames(out, units);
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
                       std::span<const Mark> marks, UnitSystem units,
                       const ColumnChoice* choice, const InputTexts* typed) {
  RowWriter row(out, format, numbers, units, RowWriter::Braces::kWith, choice);
  if (name) row.Text(kNameColumn, *name);
  for (const PassedCell& cell : passed) row.Passed(cell);
  AppendVehicle(row, vehicle, estimate, marks, units, typed);
  if (formulas) AppendFormulas(row, vehicle.spec, units);
  AppendWithinModel(row, vehicle.spec);
  row.Text(kStatusColumn, estimate.figures ? "ok" : "no solution");
  row.End();
}

void AppendRejectedRow(std::string& out, OutputFormat format,
                       std::optional<GivenCell> name,
                       const std::array<GivenCell, kInputCount>& inputs,
                       std::string_view reason, bool formulas,
                       std::span<const PassedCell> passed,
                       std::span<const Mark> marks, UnitSystem units,
                       const ColumnChoice* choice) {
  // A rejected row has no figures: its style shows in none of its cells.
  RowWriter row(out, format, NumberStyle::kExact, units,
                RowWriter::Braces::kWith, choice);
  if (name) row.Given(kNameColumn, *name);
  for (const PassedCell& cell : passed) row.Passed(cell);
  for (const Parameter& parameter : kInputs) {
    row.Given(ParameterColumn(parameter, units),
              inputs[static_cast<std::size_t>(parameter.id)]);
  }
  AppendEmptyFigures(row, marks, units);
  if (formulas) AppendEmptyFormulas(row, units);
  row.Missing(kWithinModelColumn);
  std::string status = "rejected: ";
  status.append(reason);
  row.Text(kStatusColumn, status);
  row.End();
}

std::vector<RowColumn> RowColumns(bool withName, bool formulas,
                                  std::span<const std::string> passed,
                                  std::span<const Mark> marks,
                                  UnitSystem units) {
  const UnitSystem other = units == UnitSystem::kImperial
                               ? UnitSystem::kMetric
                               : UnitSystem::kImperial;
  std::vector<RowColumn> columns;
  const auto add = [&](std::string_view name, std::string_view otherName) {
    columns.push_back({std::string(name), std::string(otherName)});
  };
  if (withName) add(kNameColumn, kNameColumn);
  for (const std::string& column : passed) {
    columns.push_back({column, column, true});
  }
  for (const Parameter& parameter : kInputs) {
    add(ParameterColumn(parameter, units), ParameterColumn(parameter, other));
  }
  for (const Figure& figure : kFigures) {
    add(FigureColumn(figure, units), FigureColumn(figure, other));
  }
  for (const Mark& mark : marks) {
    add(mark.timeColumn, mark.timeColumn);
    if (!mark.speedColumn.empty()) {
      add(mark.speedColumn, SpeedColumnIn(mark.speedColumn, units, other));
    }
  }
  if (formulas) {
    for (std::size_t i = 0; i < std::size(kFormulaColumns); ++i) {
      add(kFormulaColumns[i].time, kFormulaColumns[i].time);
      add(FormulaSpeedColumn(i, units), FormulaSpeedColumn(i, other));
    }
  }
  add(kWithinModelColumn, kWithinModelColumn);
  add(kStatusColumn, kStatusColumn);
  return columns;
}

void AppendVehicleColumnNames(std::string& out, UnitSystem units) {
  AppendVehicleNames(out, {}, units);
  out.push_back(',');
  out.append(kWithinModelColumn);
}

void AppendVehicleCells(std::string& out, OutputFormat format,
                        const VehicleInput& vehicle, const Estimate& estimate,
                        NumberStyle numbers, UnitSystem units) {
  RowWriter row(out, format, numbers, units, RowWriter::Braces::kWithout);
  AppendVehicle(row, vehicle, estimate, {}, units);
  AppendWithinModel(row, vehicle.spec);
}

}  // namespace quorvel::formats
