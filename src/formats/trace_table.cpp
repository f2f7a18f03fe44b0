#include "formats/trace_table.h"

#include "formats/json_writer.h"
#include "io/decimal_text.h"

namespace quorvel::formats {
namespace {

constexpr std::string_view kColumns[] = {"time_s", "speed_mph", "distance_ft",
                                         "wind_force_lb", "event"};
constexpr int kTableWidths[] = {10, 11, 13, 15};
constexpr int kTableDecimals = 3;

constexpr std::string_view kClockNote =
    "# time_s is the run's own clock, before the wheelspin and shift "
    "allowances that the report's times include\n";

std::string Fixed(float value, int width) {
  std::string number = FixedText(value, kTableDecimals);
  if (static_cast<int>(number.size()) < width) {
    number.insert(0, static_cast<std::size_t>(width) - number.size(), ' ');
  }
  return number;
}

std::string EventText(const TraceRow& row) {
  std::string text;
  for (std::size_t event = 0; event < kTraceEventCount; ++event) {
    if (!row.events[event]) continue;
    if (!text.empty()) text += ';';
    text += TraceEventName(static_cast<TraceEvent>(event));
  }
  return text;
}

struct RowValues {
  float values[4];
};

RowValues ValuesOf(const TraceRow& row) {
  return {{static_cast<float>(row.state.t), row.speedMph, row.state.distance,
           row.state.windForce}};
}

std::string Table(const RunTrace& trace) {
  std::string text(kClockNote);
  for (std::size_t column = 0; column < 4; ++column) {
    std::string name(kColumns[column]);
    text += std::string(kTableWidths[column] - name.size(), ' ') + name;
  }
  text += "  ";
  text += kColumns[4];
  text += '\n';
  for (const TraceRow& row : trace.rows) {
    const RowValues values = ValuesOf(row);
    for (std::size_t column = 0; column < 4; ++column) {
      text += Fixed(values.values[column], kTableWidths[column]);
    }
    const std::string event = EventText(row);
    if (!event.empty()) text += "  " + event;
    text += '\n';
  }
  return text;
}

std::string Csv(const RunTrace& trace) {
  std::string text;
  for (std::size_t column = 0; column < 5; ++column) {
    if (column > 0) text += ',';
    text += kColumns[column];
  }
  text += '\n';
  for (const TraceRow& row : trace.rows) {
    const RowValues values = ValuesOf(row);
    for (const float value : values.values) text += ShortestText(value) + ',';
    text += EventText(row) + '\n';
  }
  return text;
}

std::string Json(const RunTrace& trace) {
  std::string text;
  for (const TraceRow& row : trace.rows) {
    const RowValues values = ValuesOf(row);
    JsonObject object(text);
    for (std::size_t column = 0; column < 4; ++column) {
      object.Number(kColumns[column], values.values[column]);
    }
    const std::string event = EventText(row);
    if (event.empty()) {
      object.Null(kColumns[4]);
    } else {
      object.String(kColumns[4], event);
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

std::string_view TraceEventName(TraceEvent event) {
  constexpr std::string_view kNames[kTraceEventCount] = {
      "60_mph", "80_mph", "100_mph", "quarter_mile"};
  return kNames[static_cast<std::size_t>(event)];
}

std::string FormatTrace(const RunTrace& trace, TraceFormat format) {
  switch (format) {
    case TraceFormat::kTable:
      return Table(trace);
    case TraceFormat::kCsv:
      return Csv(trace);
    case TraceFormat::kJson:
      return Json(trace);
  }
  return {};
}

}  // namespace quorvel::formats
