// The rows that batch and sweep write: CSV (RFC 4180, a header row) or
// JSON Lines (one object a row), with the same columns in the same order:
// name (when the input has one), the nine inputs and the three fixed values
// (kInputCount), the figures (kFigures), the marks' figures (with --marks:
// each mark's time column, and for a distance its speed column, in the
// marks' order), the classic rules' six figures
// (with --formulas), within_model_ranges (true when the vehicle lies within
// the model's ranges, the dialogue's; false for an extrapolation; empty, or
// null, in a rejected row) and the status. Inputs are written as their
// shortest text, figures in the row's NumberStyle.
//
// Every function that writes columns takes the system of units to write
// them in: metric names each column of a quantity with a metric unit by
// that unit (ColumnInUnit: weight_kg, power_kw, quarter_mile_speed_kmh)
// and the times to the report's mph marks by their mph (FigureColumn:
// zero_to_sixty_mph_s), writes a figure as AppendFigure does in its unit and an
// input as the shortest text in its unit that reads back as its float
// (AppendInput). Times, counts, percentages, angles and the drag coefficient
// are the same in both, and so are the number and order of the columns. A
// mark's speed column is named as the mark gives it (MarksInUnits). Metric
// takes NumberStyle::kReport only.

#ifndef QUORVEL_FORMATS_ROW_FORMAT_H_
#define QUORVEL_FORMATS_ROW_FORMAT_H_

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/column_choice.h"
#include "formats/number_style.h"
#include "model/command_line_parameters.h"
#include "model/estimate.h"
#include "model/marks.h"
#include "model/parameters.h"
#include "model/units.h"
#include "model/vehicle.h"

namespace quorvel::formats {

enum class OutputFormat { kReport, kCsv, kJson };

// A cell of a rejected row as given; empty when the row has no such cell.
// CSV writes a missing cell empty, JSON as null.
using GivenCell = std::optional<std::string_view>;

// A cell of an input column the program does not read, copied to the
// output after the name under its column's name as given.
struct PassedCell {
  std::string_view column;
  GivenCell cell;
};

// By ParameterId, texts of a row's inputs that a caller already holds (a
// file's cells as typed): each given one is its input's shortest text in
// the program's unit, which a row that writes its quantity in a unit of
// that size copies rather than form it again from the value.
using InputTexts = std::array<std::optional<std::string_view>, kInputCount>;

// The header row (CSV only; JSON Lines has none), ended by LF.
// Precondition: format is kCsv or kJson (so for every Append* below).
// `formulas` adds the classic rules' columns (huntington_quarter_mile_time_s,
// huntington_quarter_mile_speed_mph, then fox_ and hale_) before
// within_model_ranges, so for every Append* below. `passed` names the copied
// columns, written after the name. `marks` adds their columns after the
// figures, so for every Append* below that takes them. A `choice` (from
// the RowColumns of the same arguments) writes the chosen columns alone, in
// its order, so for every Append* below that takes one.
void AppendHeader(std::string& out, OutputFormat format, bool withName,
                  bool formulas = false,
                  std::span<const std::string> passed = {},
                  std::span<const Mark> marks = {},
                  UnitSystem units = UnitSystem::kImperial,
                  const ColumnChoice* choice = nullptr);

// The columns AppendHeader writes for the same arguments, each also by its
// name in the other system of units: what --columns chooses from.
std::vector<RowColumn> RowColumns(bool withName, bool formulas = false,
                                  std::span<const std::string> passed = {},
                                  std::span<const Mark> marks = {},
                                  UnitSystem units = UnitSystem::kImperial);

// A computed row: status "ok", or "no solution" with the figures empty
// (the frontal area and the classic rules' figures are still known). A
// vehicle whose frontal area is given has its grill, windshield and angle
// cells empty (JSON null): the figure frontal_area_sqft holds the area.
// `name` is written when given, then the `passed` cells (text; in JSON a
// missing cell null); the figures as `numbers` says. A mark the run does
// not reach is an empty cell (JSON null). `typed` (not null) holds texts of
// the inputs known already.
// Precondition: `estimate` was made with `marks` (EstimateVehicle).
void AppendComputedRow(
    std::string& out, OutputFormat format, std::optional<std::string_view> name,
    const VehicleInput& vehicle, const Estimate& estimate,
    bool formulas = false, NumberStyle numbers = NumberStyle::kReport,
    std::span<const PassedCell> passed = {}, std::span<const Mark> marks = {},
    UnitSystem units = UnitSystem::kImperial,
    const ColumnChoice* choice = nullptr, const InputTexts* typed = nullptr);

// A rejected row: the input cells repeated as given (text; in JSON as
// strings, an empty or missing cell as null), the figures empty and the status
// "rejected: " + reason. `name` is empty when the input has no name column;
// the `passed` cells follow it, as in a computed row.
void AppendRejectedRow(std::string& out, OutputFormat format,
                       std::optional<GivenCell> name,
                       const std::array<GivenCell, kInputCount>& inputs,
                       std::string_view reason, bool formulas = false,
                       std::span<const PassedCell> passed = {},
                       std::span<const Mark> marks = {},
                       UnitSystem units = UnitSystem::kImperial,
                       const ColumnChoice* choice = nullptr);

// The output columns from the inputs to the last figure, then
// within_model_ranges (no name, no classic rules, no status), joined by
// commas, for a caller that writes its own columns around them.
void AppendVehicleColumnNames(std::string& out,
                              UnitSystem units = UnitSystem::kImperial);

// Those columns' cells of a computed row (the figures empty when there is
// no solution): CSV cells joined by commas, or the JSON object's members
// ("column":value) joined by commas, without braces and line end; the
// figures as `numbers` says.
void AppendVehicleCells(std::string& out, OutputFormat format,
                        const VehicleInput& vehicle, const Estimate& estimate,
                        NumberStyle numbers,
                        UnitSystem units = UnitSystem::kImperial);

// Which figures a list names.
enum class FigureChoice { kAll, kMatchable };

// The output columns of the figures (every figure, or those `match` can aim
// at) in `units`, in output order, joined by ", ".
std::string FigureColumnList(FigureChoice choice,
                             UnitSystem units = UnitSystem::kImperial);

}  // namespace quorvel::formats

#endif  // QUORVEL_FORMATS_ROW_FORMAT_H_
