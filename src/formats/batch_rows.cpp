#include "formats/batch_rows.h"

#include "model/estimate.h"
#include "values/parameter_text.h"

namespace quorvel::formats {
namespace {

constexpr std::string_view kNameColumn = "name";

std::string AcceptedColumns() {
  std::string names(kNameColumn);
  for (const Parameter& parameter : kParameters) {
    names += ", ";
    names += parameter.column;
  }
  return names;
}

std::string ColumnError(std::string_view problem, std::string_view column) {
  return std::string(problem) + " column " + values::Quoted(column) +
         " (accepted: " + AcceptedColumns() + ")";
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

}  // namespace

void AppendRejectedBatchRow(std::string& out, OutputFormat format,
                            const ColumnMap& columns,
                            std::span<const std::string_view> cells,
                            std::string_view reason, bool formulas) {
  std::optional<GivenCell> name;
  if (columns.name) name = CellAt(cells, *columns.name);
  // A column the file lacks repeats the default that stood in for it.
  std::array<std::string, kParameterCount> defaults;
  std::array<GivenCell, kParameterCount> inputs;
  for (const Parameter& parameter : kParameters) {
    const auto index = static_cast<std::size_t>(parameter.id);
    if (columns.parameters[index]) {
      inputs[index] = CellAt(cells, *columns.parameters[index]);
    } else {
      defaults[index] = values::ValueText(parameter.defaultValue);
      inputs[index] = defaults[index];
    }
  }
  AppendRejectedRow(out, format, name, inputs, reason, formulas);
}

std::expected<ColumnMap, std::string> MapColumns(
    std::span<const std::string> header) {
  ColumnMap columns;
  columns.fieldCount = header.size();
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::string& column = header[i];
    std::optional<std::size_t>* slot = nullptr;
    if (column == kNameColumn) {
      slot = &columns.name;
    } else if (const Parameter* parameter = FindParameterByColumn(column)) {
      slot = &columns.parameters[static_cast<std::size_t>(parameter->id)];
    } else {
      return std::unexpected(ColumnError("unknown", column));
    }
    if (slot->has_value()) {
      return std::unexpected(ColumnError("repeated", column));
    }
    *slot = i;
  }
  return columns;
}

std::expected<VehicleSpec, std::string> BatchRowVehicle(
    const ColumnMap& columns, std::span<const std::string_view> cells) {
  if (cells.size() != columns.fieldCount) {
    return std::unexpected(FieldCountProblem(columns, cells));
  }
  VehicleSpec vehicle = DefaultVehicle();
  for (const Parameter& parameter : kParameters) {
    const auto& index =
        columns.parameters[static_cast<std::size_t>(parameter.id)];
    if (!index) continue;
    auto value = values::ReadParameterValue(parameter, cells[*index],
                                            values::Naming::kColumn);
    if (!value) return std::unexpected(value.error());
    SetParameter(vehicle, parameter.id, *value);
  }
  if (std::string problem =
          values::VehicleProblem(vehicle, values::Naming::kColumn);
      !problem.empty()) {
    return std::unexpected(problem);
  }
  return vehicle;
}

bool AppendBatchRow(std::string& out, OutputFormat format,
                    const ColumnMap& columns,
                    std::span<const std::string_view> cells, bool formulas,
                    NumberStyle numbers) {
  const auto vehicle = BatchRowVehicle(columns, cells);
  if (!vehicle) {
    AppendRejectedBatchRow(out, format, columns, cells, vehicle.error(),
                           formulas);
    return true;
  }
  std::optional<std::string_view> name;
  if (columns.name) name = cells[*columns.name];
  AppendComputedRow(out, format, name, *vehicle, EstimateVehicle(*vehicle),
                    formulas, numbers);
  return false;
}

}  // namespace quorvel::formats
