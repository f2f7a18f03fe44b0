// The rows of a vehicle file: which column holds what (from the header),
// and one input row turned into its output row, computed or rejected.

#ifndef QUORVEL_FORMATS_BATCH_ROWS_H_
#define QUORVEL_FORMATS_BATCH_ROWS_H_

#include <array>
#include <cstddef>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/row_format.h"
#include "model/command_line_parameters.h"
#include "model/parameters.h"
#include "model/vehicle.h"
#include "values/law_text.h"
#include "values/spec_sheet_values.h"
#include "values/unit_text.h"

namespace quorvel::formats {

// Where each column stands in a row.
struct ColumnMap {
  std::size_t fieldCount = 0;  // the header's
  std::optional<std::size_t> name;
  std::optional<std::size_t> gearbox;  // the column gearbox
  // The column law, which is also among the passed columns; and the law and
  // rolling resistance of the options, for a row that gives no law.
  std::optional<std::size_t> law;
  values::LawTexts lawDefaults;
  // For a file without the column law, the options' law where it is not
  // the default: every row is named by it in a column law after the passed
  // ones, as estimate names its row (empty: no such column).
  std::string_view optionsLaw;
  // --intervals: the road law's bands (band_columns.h) after the passed
  // columns and the options' law, empty in a row under the classic law.
  bool intervals = false;
  // A car's spec sheet's columns, in SpecSheetValue order, and the unit each
  // header names ("mm"; empty: inches or lb).
  std::array<std::optional<std::size_t>, values::kSpecSheetValueCount> sheet;
  std::array<std::string, values::kSpecSheetValueCount> sheetUnits;
  // How messages name them: as the header does, or as the program writes
  // a column the file lacks ("height_in"); and the gearbox's column.
  std::array<std::string, values::kSpecSheetValueCount> sheetNames;
  std::string gearboxName = "gearbox";
  // In ParameterId order, kCommandLineParameters' columns.
  std::array<std::optional<std::size_t>, kCommandLineParameterCount> parameters;
  // The unit each parameter's column names ("weight_kg"); none: the
  // program's. A cell may write its own.
  std::array<values::WrittenUnit, kCommandLineParameterCount> units;
  // The columns the program does not read, copied to the output after the
  // name: where each stands and its name as the header gives it, in input
  // order.
  std::vector<std::size_t> passedIndexes;
  std::vector<std::string> passedNames;
  // The file writes decimal commas ("3,5"), as one separated by semicolons
  // does; a decimal point is read too.
  bool decimalComma = false;
};

// The columns of `header`, each read by ReadVehicleColumn: "name", the
// parameter columns and "gearbox", in any order, any subset. Any other
// column is passed through, but one that is a slip of a known name
// (SlippedColumnNames: "horsepowr") is an error naming it and the name it
// meant, as a repeated column is an error naming it; both list the accepted
// names. Two columns of one parameter ("hp" and "horsepower", or in two
// units) are an error naming both. A header with no column of a parameter
// or the gearbox is an error naming the columns found and those accepted
// (NoVehicleColumnMessage). Spec-sheet columns beside the columns of what
// they give (a curb weight and a weight, a width and a frontal area) or
// without their partner (a width without a height, a load without a curb
// weight) are an error (values::SpecSheetConflict). An empty name in the last
// column, the mark of a comma ending every line, is a column of nothing and is
// neither read nor copied. `decimalComma`: the rows' numbers write decimal
// commas.
[[nodiscard]] std::expected<ColumnMap, std::string> MapColumns(
    std::span<const std::string> header, bool decimalComma = false);

// True when every cell of a row is empty: a blank row of a spreadsheet,
// which holds no vehicle.
bool AllCellsEmpty(std::span<const std::string> cells);

// The line that names the columns `columns` copies without reading them,
// for standard error: "columns not read, copied to the output: 'year',
// 'make'"; empty when there are none.
std::string PassedColumnsNote(const ColumnMap& columns);

// The names of the columns written after the name: the passed ones, then
// law for the options' law (ColumnMap::optionsLaw), then the bands'
// (ColumnMap::intervals).
std::vector<std::string> WrittenPassedNames(const ColumnMap& columns);

// A row's vehicle, and the texts of its inputs that are their values'
// shortest texts (the cells typed so, and the defaults of the columns the
// file lacks), for the row to copy.
struct BatchRowReading {
  VehicleInput vehicle;
  InputTexts typed;
};

// The line that says, once for the file, where the frontal area of a row
// that gives a width and a height comes from, as estimate says it of
// --width and --height (without the row's figures): "frontal area from 0.84
// x width x height, drag coefficient by the height, in the rows that give
// them", the drag coefficient's part when the file has no column of it;
// empty when the file has no width.
std::string FrontalAreaNote(const ColumnMap& columns);

// The vehicle of one input row; missing columns and empty cells take their
// defaults.
// A car's spec-sheet cells and the gearbox apply as the options do
// (values::ApplySpecSheet), the shifts counted when the gears are given and
// the quarter-mile shifts are not.
// Errors (the rejection's reason): the field count differs from the
// header's, a cell is not a number of its column's kind, a car's spec-sheet
// cells are refused (a width without a height, gears other than the
// gearbox's, ...), the vehicle is not accepted (Validate), a further
// parameter lies outside its limits, or the frontal area is given with
// grill, windshield or angle (SettleFrontalArea).
[[nodiscard]] std::expected<VehicleInput, std::string> BatchRowVehicle(
    const ColumnMap& columns, std::span<const std::string_view> cells);

// BatchRowVehicle's vehicle, with the texts its inputs were read from.
[[nodiscard]] std::expected<BatchRowReading, std::string> ReadBatchRow(
    const ColumnMap& columns, std::span<const std::string_view> cells);

// Appends the output row of one input row. Missing columns take their
// defaults. Rejected (and so reported through the return value, true) when
// the field count differs from the header's, a cell is not a number of its
// column's kind, or the vehicle is not accepted (Validate). `formulas` adds
// the classic rules' columns and `marks` theirs, as AppendHeader's do;
// `numbers` says how the figures are written, `units` in which system
// the columns are and `choice` which are written (AppendComputedRow).
bool AppendBatchRow(std::string& out, OutputFormat format,
                    const ColumnMap& columns,
                    std::span<const std::string_view> cells,
                    bool formulas = false,
                    NumberStyle numbers = NumberStyle::kReport,
                    std::span<const Mark> marks = {},
                    UnitSystem units = UnitSystem::kImperial,
                    const ColumnChoice* choice = nullptr);

// Appends the output row of an input row rejected for `reason` before its
// values were read (a record past the reader's limits): its cells as given,
// a column the file lacks with its default, in `units`.
void AppendRejectedBatchRow(std::string& out, OutputFormat format,
                            const ColumnMap& columns,
                            std::span<const std::string_view> cells,
                            std::string_view reason, bool formulas = false,
                            std::span<const Mark> marks = {},
                            UnitSystem units = UnitSystem::kImperial,
                            const ColumnChoice* choice = nullptr);

}  // namespace quorvel::formats

#endif  // QUORVEL_FORMATS_BATCH_ROWS_H_
