#include "formats/batch_rows.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <utility>
#include <variant>

#include "formats/band_columns.h"
#include "formats/vehicle_columns.h"
#include "io/decimal_text.h"
#include "model/estimate.h"
#include "model/gearbox.h"
#include "values/frontal_area_text.h"
#include "values/gearbox_text.h"
#include "values/parameter_text.h"

namespace quorvel::formats {
namespace {

// The column a row under the options' law is named in, as the file's own
// column law would be.
constexpr std::string_view kLawColumn = "law";

// A parameter's default as a row of `units` writes it.
std::string DefaultText(const Parameter& parameter, UnitSystem units) {
  const auto* real = std::get_if<float>(&parameter.defaultValue);
  if (real == nullptr || units == UnitSystem::kImperial) {
    return values::ValueText(parameter.defaultValue);
  }
  std::string text;
  AppendInput(text, *real, UnitOf(parameter.quantity, units));
  return text;
}

// Each input's default as its shortest text, formed once.
const std::array<std::string, kInputCount>& DefaultInputTexts() {
  static const std::array<std::string, kInputCount> kTexts = [] {
    std::array<std::string, kInputCount> texts;
    for (std::size_t i = 0; i < kInputCount; ++i) {
      texts[i] = values::ValueText(kCommandLineParameters[i].defaultValue);
    }
    return texts;
  }();
  return kTexts;
}

// Whether the file has a column of a car's spec sheet or the gearbox: a
// row of a file without any has none to apply.
bool ReadsSpecSheet(const ColumnMap& columns) {
  return columns.gearbox ||
         std::ranges::any_of(columns.sheet, [](const auto& index) {
           return index.has_value();
         });
}

std::string AcceptedColumns() {
  std::string names;
  for (const std::string_view column : WrittenColumnNames()) {
    if (!names.empty()) names += ", ";
    names += column;
  }
  return names;
}

std::string ColumnError(std::string_view problem, std::string_view column) {
  return std::string(problem) + " column " + values::Quoted(column) +
         " (accepted: " + AcceptedColumns() + ")";
}

std::string Lowercase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  });
  return lower;
}

// The slot of a column the program reads. A parameter's column sets the
// unit of its cells.
std::optional<std::size_t>* Slot(ColumnMap& columns,
                                 const VehicleColumn& column) {
  switch (column.kind) {
    case VehicleColumn::Kind::kName:
      return &columns.name;
    case VehicleColumn::Kind::kGearbox:
      return &columns.gearbox;
    case VehicleColumn::Kind::kLaw:
      return &columns.law;
    case VehicleColumn::Kind::kSpecSheet: {
      const auto index = static_cast<std::size_t>(column.sheetValue);
      if (!columns.sheet[index]) columns.sheetUnits[index] = column.sheetUnit;
      return &columns.sheet[index];
    }
    case VehicleColumn::Kind::kParameter:
      break;
  }
  const auto index = static_cast<std::size_t>(column.parameter->id);
  // A second column of the parameter keeps the first one's unit: the
  // header is refused then.
  if (!columns.parameters[index]) columns.units[index] = column.unit;
  return &columns.parameters[index];
}

// A column the program does not read: copied, unless its name is a slip of
// a known one, which would otherwise silently leave that column's default:
// an error then.
[[nodiscard]] std::expected<void, std::string> PassThrough(
    ColumnMap& columns, std::string_view column, std::size_t index) {
  const std::vector<std::string> meant = SlippedColumnNames(column);
  if (!meant.empty()) {
    return std::unexpected(ColumnError("unknown", column) + "; did you mean " +
                           values::Quoted(meant.front()) + "?");
  }
  columns.passedIndexes.push_back(index);
  columns.passedNames.emplace_back(column);
  return {};
}

// Why a second column of one value is refused: the same name twice, the
// same value under two names, or in two units.
std::string SecondColumnError(std::string_view first, std::string_view second,
                              bool sameUnit) {
  if (Lowercase(first) == Lowercase(second)) {
    return ColumnError("repeated", second);
  }
  return "columns " + values::Quoted(first) + " and " + values::Quoted(second) +
         (sameUnit ? " give the same value; keep one"
                   : " give the same value in two units; keep one");
}

// A row of more fields than the header names the cells no column holds,
// so that they are not lost: this many, then how many more.
constexpr std::size_t kNamedExtraCells = 8;

std::string FieldCountProblem(const ColumnMap& columns,
                              std::span<const std::string_view> cells) {
  std::string problem = std::to_string(cells.size()) +
                        " fields where the header has " +
                        std::to_string(columns.fieldCount);
  if (cells.size() <= columns.fieldCount) return problem;
  const auto extra = cells.subspan(columns.fieldCount);
  problem += extra.size() == 1 ? ": extra cell " : ": extra cells ";
  for (std::size_t i = 0; i < extra.size() && i < kNamedExtraCells; ++i) {
    if (i > 0) problem += ", ";
    problem += values::Quoted(extra[i]);
  }
  if (extra.size() > kNamedExtraCells) {
    problem +=
        " and " + std::to_string(extra.size() - kNamedExtraCells) + " more";
  }
  return problem;
}

// The cell at `index`, if the row has one.
GivenCell CellAt(std::span<const std::string_view> cells, std::size_t index) {
  if (index >= cells.size()) return std::nullopt;
  return cells[index];
}

std::vector<PassedCell> PassedCells(const ColumnMap& columns,
                                    std::span<const std::string_view> cells) {
  std::vector<PassedCell> passed;
  for (std::size_t i = 0; i < columns.passedIndexes.size(); ++i) {
    passed.push_back(
        {columns.passedNames[i], CellAt(cells, columns.passedIndexes[i])});
  }
  if (!columns.optionsLaw.empty()) {
    passed.push_back({kLawColumn, columns.optionsLaw});
  }
  // Filled in by AppendBatchRow for a row under the road law.
  if (columns.intervals) {
    for (const std::string_view column : kBandColumns) {
      passed.push_back({column, std::string_view()});
    }
  }
  return passed;
}

// A parameter's cell as the number reader takes it: in a file of decimal
// commas "3,5" is 3.5, written into `buffer`.
std::string_view NumberCell(const ColumnMap& columns, std::string_view cell,
                            std::string& buffer) {
  if (!columns.decimalComma || cell.find(',') == std::string_view::npos) {
    return cell;
  }
  buffer.assign(cell);
  std::ranges::replace(buffer, ',', '.');
  return buffer;
}

// A car's spec sheet a row gives, a cell without a unit of its own taking its
// column's; `cells` null: the header's, each of its columns counting as
// given, where a row gives its non-empty cells.
values::SpecSheet RowSpecSheet(const ColumnMap& columns,
                               const std::span<const std::string_view>* cells) {
  values::SpecSheet sheet;
  sheet.gearboxName = columns.gearboxName;
  for (std::size_t i = 0; i < values::kSpecSheetValueCount; ++i) {
    values::SpecSheetEntry& entry = sheet.values[i];
    entry.name = columns.sheetNames[i];
    if (!columns.sheet[i]) continue;
    if (cells == nullptr) {
      entry.text.emplace();
      continue;
    }
    std::string buffer;
    const std::string_view cell =
        NumberCell(columns, (*cells)[*columns.sheet[i]], buffer);
    if (cell.empty()) continue;
    entry.text = std::string(cell);
    if (!columns.sheetUnits[i].empty() &&
        values::SplitUnit(cell).unit.empty()) {
      *entry.text += columns.sheetUnits[i];
    }
  }
  return sheet;
}

}  // namespace

void AppendRejectedBatchRow(std::string& out, OutputFormat format,
                            const ColumnMap& columns,
                            std::span<const std::string_view> cells,
                            std::string_view reason, bool formulas,
                            std::span<const Mark> marks, UnitSystem units,
                            const ColumnChoice* choice) {
  std::optional<GivenCell> name;
  if (columns.name) name = CellAt(cells, *columns.name);
  const std::vector<PassedCell> passed = PassedCells(columns, cells);
  // A column the file lacks repeats the default that stood in for it, in
  // the output's units; a bare number of a column whose unit is not the
  // output column's is written with its unit, so that it is not read as a
  // value of the output's.
  std::array<std::string, kInputCount> texts;
  std::array<GivenCell, kInputCount> inputs;
  for (std::size_t i = 0; i < kInputCount; ++i) {
    const Parameter& parameter = kCommandLineParameters[i];
    const auto index = static_cast<std::size_t>(parameter.id);
    if (columns.parameters[index]) {
      inputs[index] = CellAt(cells, *columns.parameters[index]);
      if (inputs[index]) {
        inputs[index] = NumberCell(columns, *inputs[index], texts[index]);
      }
      const Unit& written = columns.units[index].unit != nullptr
                                ? *columns.units[index].unit
                                : UnitOf(parameter.quantity);
      const Unit& output = UnitOf(parameter.quantity, units);
      if (written.columnSuffix != output.columnSuffix && inputs[index] &&
          !inputs[index]->empty() &&
          values::SplitUnit(*inputs[index]).unit.empty()) {
        texts[index] = std::string(*inputs[index]) + " ";
        texts[index] += values::UnitSpelling(written);
        inputs[index] = texts[index];
      }
    } else {
      texts[index] = DefaultText(parameter, units);
      inputs[index] = texts[index];
    }
  }
  AppendRejectedRow(out, format, name, inputs, reason, formulas, passed, marks,
                    units, choice);
}

std::expected<ColumnMap, std::string> MapColumns(
    std::span<const std::string> header, bool decimalComma) {
  ColumnMap columns;
  columns.fieldCount = header.size();
  columns.decimalComma = decimalComma;
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::string& column = header[i];
    if (column.empty() && i + 1 == header.size() && i > 0) continue;
    auto read = ReadVehicleColumn(column);
    if (!read) return std::unexpected(read.error());
    if (!*read) {
      if (auto passed = PassThrough(columns, column, i); !passed) {
        return std::unexpected(passed.error());
      }
      continue;
    }
    std::optional<std::size_t>* slot = Slot(columns, **read);
    if (slot->has_value()) {
      const bool sameUnit =
          (*read)->kind != VehicleColumn::Kind::kParameter ||
          columns.units[static_cast<std::size_t>((*read)->parameter->id)]
                  .unit == (*read)->unit.unit;
      return std::unexpected(
          SecondColumnError(header[**slot], column, sameUnit));
    }
    *slot = i;
    if ((*read)->kind == VehicleColumn::Kind::kLaw) {
      columns.passedIndexes.push_back(i);
      columns.passedNames.emplace_back(column);
    }
  }
  for (std::size_t i = 0; i < values::kSpecSheetValueCount; ++i) {
    columns.sheetNames[i] = columns.sheet[i]
                                ? header[*columns.sheet[i]]
                                : std::string(SpecSheetColumnName(
                                      static_cast<values::SpecSheetValue>(i)));
  }
  if (columns.gearbox) columns.gearboxName = header[*columns.gearbox];
  std::vector<ParameterId> given;
  for (const Parameter& parameter : kCommandLineParameters) {
    if (columns.parameters[static_cast<std::size_t>(parameter.id)]) {
      given.push_back(parameter.id);
    }
  }
  if (std::string conflict = values::SpecSheetConflict(
          RowSpecSheet(columns, nullptr), given, values::Naming::kColumn);
      !conflict.empty()) {
    return std::unexpected(conflict);
  }
  const bool readsVehicle =
      columns.gearbox ||
      std::ranges::any_of(
          columns.sheet, [](const auto& index) { return index.has_value(); }) ||
      std::ranges::any_of(columns.parameters,
                          [](const auto& index) { return index.has_value(); });
  if (!readsVehicle) {
    std::vector<std::string> found;
    for (std::size_t i = 0; i < header.size(); ++i) {
      if (!header[i].empty() || i + 1 < header.size()) {
        found.push_back(header[i]);
      }
    }
    return std::unexpected(NoVehicleColumnMessage(found));
  }
  return columns;
}

bool AllCellsEmpty(std::span<const std::string> cells) {
  return std::ranges::all_of(
      cells, [](const std::string& cell) { return cell.empty(); });
}

std::vector<std::string> WrittenPassedNames(const ColumnMap& columns) {
  std::vector<std::string> names = columns.passedNames;
  if (!columns.optionsLaw.empty()) names.emplace_back(kLawColumn);
  if (columns.intervals) {
    names.insert(names.end(), kBandColumns.begin(), kBandColumns.end());
  }
  return names;
}

std::string PassedColumnsNote(const ColumnMap& columns) {
  // The law is read as well as copied.
  std::vector<std::string_view> unread;
  for (std::size_t i = 0; i < columns.passedNames.size(); ++i) {
    if (columns.passedIndexes[i] != columns.law) {
      unread.push_back(columns.passedNames[i]);
    }
  }
  if (unread.empty()) return {};
  std::string note = unread.size() == 1
                         ? "column not read, copied to the output: "
                         : "columns not read, copied to the output: ";
  for (std::size_t i = 0; i < unread.size(); ++i) {
    if (i > 0) note += ", ";
    note += values::Quoted(unread[i]);
  }
  return note;
}

std::string FrontalAreaNote(const ColumnMap& columns) {
  if (!columns
           .sheet[static_cast<std::size_t>(values::SpecSheetValue::kWidth)]) {
    return {};
  }
  std::string note = "frontal area from 0.84 x width x height";
  if (!columns.parameters[static_cast<std::size_t>(
          ParameterId::kDragCoefficient)]) {
    note += ", drag coefficient by the height";
  }
  return note + ", in the rows that give them";
}

std::expected<BatchRowReading, std::string> ReadBatchRow(
    const ColumnMap& columns, std::span<const std::string_view> cells) {
  if (cells.size() != columns.fieldCount) {
    return std::unexpected(FieldCountProblem(columns, cells));
  }
  VehicleInput vehicle = DefaultInput();
  std::vector<ParameterId> given;
  given.reserve(kCommandLineParameterCount);
  bool countShifts = false;
  // The texts that are their inputs' shortest, and the value each was read
  // as, checked again once the row's values are settled.
  InputTexts typed;
  std::array<float, kInputCount> typedValues{};
  for (const Parameter& parameter : kCommandLineParameters) {
    const auto id = static_cast<std::size_t>(parameter.id);
    const auto& index = columns.parameters[id];
    // An empty cell, as a spreadsheet leaves one, takes the default.
    if (!index || cells[*index].empty()) {
      const auto* byDefault = std::get_if<float>(&parameter.defaultValue);
      if (id < kInputCount && byDefault != nullptr) {
        typed[id] = DefaultInputTexts()[id];
        typedValues[id] = *byDefault;
      }
      continue;
    }
    given.push_back(parameter.id);
    std::string buffer;
    const std::string_view cell = NumberCell(columns, cells[*index], buffer);
    // Counted once the other values are known; 0 fits every shift pair.
    if (values::AsksToCountShifts(parameter.id, cell)) {
      countShifts = true;
      vehicle.spec.quarterMileShifts = 0;
      continue;
    }
    const values::WrittenUnit& columnUnit = columns.units[id];
    // Nearly every cell is a short number in the program's unit, read at
    // once to the value ReadParameterValue gives it.
    std::optional<ParameterValue> value;
    values::WrittenUnit unit;
    if (columnUnit.unit == nullptr) {
      value = values::ReadShortValue(parameter, cell);
    }
    if (!value) {
      auto reading = values::ReadParameterValue(
          parameter, cell, values::Naming::kColumn, columnUnit);
      if (!reading) return std::unexpected(reading.error());
      // Checked now, while the unit is known, so that the message gives the
      // value and the limits in it; a value of the program's unit is
      // checked with the vehicle below, as it always was.
      if (reading->unit.unit != nullptr) {
        if (std::string problem = values::RangeProblem(
                parameter, reading->value, values::Naming::kColumn,
                reading->unit, columnUnit);
            !problem.empty()) {
          return std::unexpected(problem);
        }
      }
      value = reading->value;
      unit = reading->unit;
    }
    SetValue(vehicle, parameter.id, *value);
    const auto* real = std::get_if<float>(&*value);
    if (id < kInputCount && real != nullptr &&
        cell.data() == cells[*index].data() &&
        (unit.unit == nullptr || HasProgramSize(*unit.unit)) &&
        IsShortestFloatText(cell)) {
      typed[id] = cell;
      typedValues[id] = *real;
    }
  }
  // The law before the gearbox: its presets are the law's own.
  values::LawTexts law = columns.lawDefaults;
  if (columns.law && !cells[*columns.law].empty()) {
    law.law = std::string(cells[*columns.law]);
  }
  // The options' rolling resistance is for the rows under the road law.
  if (law.law != values::kRoadLawName) law.rollingResistance.reset();
  auto fixed = values::ApplyLaw(
      vehicle.fixed, law,
      std::ranges::find(given, ParameterId::kAirDensity) != given.end(),
      values::Naming::kColumn);
  if (!fixed) return std::unexpected(fixed.error());
  vehicle.fixed = *fixed;
  std::optional<values::GearboxReading> gearbox;
  if (ReadsSpecSheet(columns)) {
    values::SpecSheet sheet = RowSpecSheet(columns, &cells);
    if (columns.gearbox && !cells[*columns.gearbox].empty()) {
      auto reading =
          values::ReadGearbox(cells[*columns.gearbox], values::Naming::kColumn);
      if (!reading) return std::unexpected(reading.error());
      gearbox = *reading;
      sheet.gearboxGears = reading->gears;
      sheet.gearboxText = cells[*columns.gearbox];
    }
    const bool quarterMileGiven =
        std::ranges::find(given, ParameterId::kQuarterMileShifts) !=
        given.end();
    auto applied =
        values::ApplySpecSheet(vehicle, sheet, values::Naming::kColumn, given);
    if (!applied) return std::unexpected(applied.error());
    vehicle = *applied;
    // Gears given ask for the shifts to be counted, unless the row gives
    // them.
    if (!quarterMileGiven &&
        (sheet[values::SpecSheetValue::kGears].text || sheet.gearboxGears)) {
      countShifts = true;
    }
  }
  if (gearbox) {
    auto geared =
        values::ApplyGearbox(vehicle, *gearbox->kind, cells[*columns.gearbox],
                             given, values::Naming::kColumn);
    if (!geared) return std::unexpected(geared.error());
    vehicle = *geared;
  }
  if (std::string problem =
          values::VehicleProblem(vehicle.spec, values::Naming::kColumn);
      !problem.empty()) {
    return std::unexpected(problem);
  }
  // Validate knows the nine alone.
  for (const ParameterId id : given) {
    if (static_cast<std::size_t>(id) < kDialogueParameterCount) continue;
    if (std::string problem = values::RangeProblem(
            ParameterOf(id), GetValue(vehicle, id), values::Naming::kColumn);
        !problem.empty()) {
      return std::unexpected(problem);
    }
  }
  auto settled = values::SettleFrontalArea(vehicle, given, kReportDecimals);
  if (!settled) return std::unexpected(settled.error());
  // A car's spec sheet, its gearbox, the law's own defaults (the road law's
  // air and presets) and the weather change values after they were read: a
  // text is kept only where its value still stands.
  for (std::size_t i = 0; i < kInputCount; ++i) {
    if (!typed[i]) continue;
    const ParameterValue value =
        GetValue(*settled, kCommandLineParameters[i].id);
    const auto* real = std::get_if<float>(&value);
    if (real == nullptr || std::bit_cast<std::uint32_t>(*real) !=
                               std::bit_cast<std::uint32_t>(typedValues[i])) {
      typed[i].reset();
    }
  }
  return BatchRowReading{countShifts ? WithShiftsCounted(*settled) : *settled,
                         typed};
}

std::expected<VehicleInput, std::string> BatchRowVehicle(
    const ColumnMap& columns, std::span<const std::string_view> cells) {
  auto row = ReadBatchRow(columns, cells);
  if (!row) return std::unexpected(std::move(row.error()));
  return row->vehicle;
}

bool AppendBatchRow(std::string& out, OutputFormat format,
                    const ColumnMap& columns,
                    std::span<const std::string_view> cells, bool formulas,
                    NumberStyle numbers, std::span<const Mark> marks,
                    UnitSystem units, const ColumnChoice* choice) {
  const auto row = ReadBatchRow(columns, cells);
  if (!row) {
    AppendRejectedBatchRow(out, format, columns, cells, row.error(), formulas,
                           marks, units, choice);
    return true;
  }
  std::optional<std::string_view> name;
  if (columns.name) name = cells[*columns.name];
  std::vector<PassedCell> passed = PassedCells(columns, cells);
  const VehicleInput& vehicle = row->vehicle;
  const Estimate estimate = EstimateVehicle(vehicle.spec, vehicle.fixed, marks);
  std::array<std::string, kBandColumns.size()> bands;
  if (columns.intervals && vehicle.fixed.law == Law::kRoad) {
    bands = BandTexts(estimate);
    const std::size_t first = passed.size() - bands.size();
    for (std::size_t i = 0; i < bands.size(); ++i) {
      passed[first + i].cell = bands[i];
    }
  }
  AppendComputedRow(out, format, name, vehicle, estimate, formulas, numbers,
                    passed, marks, units, choice, &row->typed);
  return false;
}

}  // namespace quorvel::formats
