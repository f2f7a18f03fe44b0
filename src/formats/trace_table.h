// A run's trace as text: an aligned table for reading, CSV and JSON Lines
// for programs. Columns time_s, speed_mph, distance_ft, wind_force_lb and
// event; the time is the run's own clock, before the wheelspin and shift
// allowances that the report's times include.

#ifndef QUORVEL_FORMATS_TRACE_TABLE_H_
#define QUORVEL_FORMATS_TRACE_TABLE_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/number_style.h"
#include "model/run_trace.h"
#include "model/units.h"

namespace quorvel::formats {

enum class TraceFormat { kTable, kCsv, kJson };

// The format named `name` ("table", "csv", "json"); empty for none.
[[nodiscard]] std::optional<TraceFormat> FindTraceFormat(std::string_view name);

// The rows of `trace` in `format`, each line ended by LF. CSV has a header
// row; JSON is one object per row; both write each value as `numbers` says
// (the time as the float of the step's time, so with kReport the step's
// time in whole milliseconds), an empty event as an empty cell or null. The
// table has a line saying what the time is, a header, and three decimals.
// The event column names a step by the figures read at it
// (TraceEventName: "60_mph", "quarter_mile"); a step with several events
// names them all, joined by ";".
// In metric (`units`) the speed, distance and wind force are in km/h, m
// and N, their columns named so (speed_kmh), each value converted from its
// float as AppendFigure does; the time and the events are the same.
// Precondition: every value finite (true of every accepted vehicle);
// `numbers` is kReport in metric.
std::string FormatTrace(const RunTrace& trace, TraceFormat format,
                        NumberStyle numbers,
                        UnitSystem units = UnitSystem::kImperial);

// A column of a trace's rows: its name in `units` and its unit's symbol
// (empty for the event).
struct TraceColumn {
  std::string name;
  std::string_view unit;
};

// The columns FormatTrace writes in `units`, in its order, the event last.
std::vector<TraceColumn> TraceColumns(UnitSystem units);

// The rows of `trace` as JSON arrays joined by commas, without the
// enclosing brackets: each row's values in TraceColumns' order as
// FormatTrace's JSON writes them, the event a string or null. For a client
// that draws the run.
void AppendTraceRowArrays(std::string& out, const RunTrace& trace,
                          NumberStyle numbers, UnitSystem units);

}  // namespace quorvel::formats

#endif  // QUORVEL_FORMATS_TRACE_TABLE_H_
