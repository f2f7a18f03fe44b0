/*
 * Writes a run trace, whose rows hold time, speed, distance and wind force plus the events at each
 * step, as an aligned text table, CSV, JSON lines, or bare JSON arrays for another writer to
 * embed. All of these share kValueColumns. ValuesOf pulls a row's four values in that order,
 * ColumnName and ColumnUnit give each column's name and unit in the chosen system, and EventText
 * joins the row's events into one cell. FormatTrace picks the writer by format, and
 * FindTraceFormat maps a format's name to it.
 */
#include "formats/trace_table.h"

#include "formats/json_writer.h"
#include "io/decimal_text.h"
#include "model/figures.h"
#include "model/units.h"

namespace quorvel::formats {
namespace {

// The value columns, each named by what it measures and its unit's suffix
// ("time_s"), then the event column.
struct ValueColumn {
  // The column name is this measure followed by the unit's column suffix, so time in seconds gives
  // "time_s".
  std::string_view measure;
  Quantity quantity;
};
constexpr ValueColumn kValueColumns[] = {{"time", Quantity::kTime},
                                         {"speed", Quantity::kSpeed},
                                         {"distance", Quantity::kDistance},
                                         {"wind_force", Quantity::kForce}};
constexpr std::size_t kValueCount = std::size(kValueColumns);
constexpr std::string_view kEventColumn = "event";
// Table widths, indexed like kValueColumns; each must be at least as wide as its column's name,
// because the header pads names to these widths.
constexpr int kTableWidths[kValueCount] = {10, 11, 13, 15};
constexpr int kTableDecimals = 3;

constexpr std::string_view kClockNote =
    "# time_s is the run's own clock, before the wheelspin and shift "
    "allowances that the report's times include\n";

// Scales a value from program units into the display unit, writes it with three decimals, and pads
// it on the left to the width. A longer number is not cut, so its column just grows. For example,
// 12.5 with a factor of 1 and width 10 gives "    12.500".
std::string Fixed(float value, const Unit& unit, int width) {
  std::string number = FixedText(
      static_cast<double>(value) * unit.perProgramUnit, kTableDecimals);
  if (static_cast<int>(number.size()) < width) {
    number.insert(0, static_cast<std::size_t>(width) - number.size(), ' ');
  }
  return number;
}

std::string ColumnName(std::size_t column, UnitSystem units) {
  const ValueColumn& value = kValueColumns[column];
  return std::string(value.measure) +
         std::string(UnitOf(value.quantity, units).columnSuffix);
}

const Unit& ColumnUnit(std::size_t column, UnitSystem units) {
  return UnitOf(kValueColumns[column].quantity, units);
}

// Joins the row's fixed events in enum order with ';' between them, then adds the mark events. An
// empty result means the row has no event.
std::string EventText(const TraceRow& row) {
  std::string text;
  for (std::size_t event = 0; event < kTraceEventCount; ++event) {
    if (!row.events[event]) continue;
    if (!text.empty()) text += ';';
    text += TraceEventName(static_cast<TraceEvent>(event));
  }
  // A mark of the report's own speeds is named once, as the report's.
  for (const std::string& name : row.markEvents) {
    // Skips a mark whose name equals a fixed event already set on this row, so the same event is
    // not written twice.
    bool named = false;
    for (std::size_t event = 0; event < kTraceEventCount; ++event) {
      named = named || (row.events[event] &&
                        TraceEventName(static_cast<TraceEvent>(event)) == name);
    }
    if (named) continue;
    if (!text.empty()) text += ';';
    text += name;
  }
  return text;
}

struct RowValues {
  float values[kValueCount];
};

RowValues ValuesOf(const TraceRow& row) {
  // The time is narrowed to float so that all four values go through the same float writers.
  return {{static_cast<float>(row.state.t), row.speedMph, row.state.distance,
           row.state.windForce}};
}

std::string Table(const RunTrace& trace, UnitSystem units) {
  // The clock note comes before the header, so readers know that these times leave out the
  // allowances.
  std::string text(kClockNote);
  for (std::size_t column = 0; column < kValueCount; ++column) {
    const std::string name = ColumnName(column, units);
    text += std::string(kTableWidths[column] - name.size(), ' ') + name;
  }
  text += "  ";
  text += kEventColumn;
  text += '\n';
  for (const TraceRow& row : trace.rows) {
    const RowValues values = ValuesOf(row);
    for (std::size_t column = 0; column < kValueCount; ++column) {
      text += Fixed(values.values[column], ColumnUnit(column, units),
                    kTableWidths[column]);
    }
    const std::string event = EventText(row);
    // Rows without events end after the last number, with no trailing spaces.
    if (!event.empty()) text += "  " + event;
    text += '\n';
  }
  return text;
}

std::string Csv(const RunTrace& trace, NumberStyle numbers, UnitSystem units) {
  std::string text;
  for (std::size_t column = 0; column < kValueCount; ++column) {
    text += ColumnName(column, units) + ',';
  }
  text += kEventColumn;
  text += '\n';
  // Each value is followed by a comma, so the event cell always comes last, and is empty when the
  // row has no event.
  for (const TraceRow& row : trace.rows) {
    const RowValues values = ValuesOf(row);
    for (std::size_t column = 0; column < kValueCount; ++column) {
      AppendFigure(text, values.values[column], numbers,
                   ColumnUnit(column, units));
      text += ',';
    }
    text += EventText(row) + '\n';
  }
  return text;
}

std::string Json(const RunTrace& trace, NumberStyle numbers, UnitSystem units) {
  // The names do not change from row to row, so they are built once here and not once per row.
  std::string names[kValueCount];
  for (std::size_t column = 0; column < kValueCount; ++column) {
    names[column] = ColumnName(column, units);
  }
  std::string text;
  for (const TraceRow& row : trace.rows) {
    const RowValues values = ValuesOf(row);
    JsonObject object(text);
    for (std::size_t column = 0; column < kValueCount; ++column) {
      object.Figure(names[column], values.values[column], numbers,
                    ColumnUnit(column, units));
    }
    const std::string event = EventText(row);
    // A row with no event writes null rather than an empty string.
    if (event.empty()) {
      object.Null(kEventColumn);
    } else {
      object.String(kEventColumn, event);
    }
    object.Close();
    text += '\n';
  }
  return text;
}

}  // namespace

std::optional<TraceFormat> FindTraceFormat(std::string_view name) {
  if (name == "table") return TraceFormat::kTable;
  if (name == "csv") return TraceFormat::kCsv;
  if (name == "json") return TraceFormat::kJson;
  return std::nullopt;
}

std::vector<TraceColumn> TraceColumns(UnitSystem units) {
  std::vector<TraceColumn> columns;
  for (std::size_t column = 0; column < kValueCount; ++column) {
    columns.push_back(
        {ColumnName(column, units), ColumnUnit(column, units).symbol});
  }
  // The event column has no unit, so its symbol is left empty.
  columns.push_back({std::string(kEventColumn), {}});
  return columns;
}

// Writes the rows as comma-separated arrays without an enclosing bracket; the caller supplies the
// brackets. Each array holds the four values and then the event text or null.
void AppendTraceRowArrays(std::string& out, const RunTrace& trace,
                          NumberStyle numbers, UnitSystem units) {
  bool first = true;
  for (const TraceRow& row : trace.rows) {
    if (!first) out.push_back(',');
    first = false;
    out.push_back('[');
    const RowValues values = ValuesOf(row);
    for (std::size_t column = 0; column < kValueCount; ++column) {
      AppendFigure(out, values.values[column], numbers,
                   ColumnUnit(column, units));
      out.push_back(',');
    }
    const std::string event = EventText(row);
    if (event.empty()) {
      out += "null";
    } else {
      AppendJsonString(out, event);
    }
    out.push_back(']');
  }
}

std::string FormatTrace(const RunTrace& trace, TraceFormat format,
                        NumberStyle numbers, UnitSystem units) {
  switch (format) {
    case TraceFormat::kTable:
      return Table(trace, units);
    case TraceFormat::kCsv:
      return Csv(trace, numbers, units);
    case TraceFormat::kJson:
      return Json(trace, numbers, units);
  }
  // Reached only for a format value outside the enum, and then gives an empty string.
  return {};
}

}  // namespace quorvel::formats
