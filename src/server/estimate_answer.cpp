#include "server/estimate_answer.h"

#include <algorithm>
#include <variant>
#include <vector>

#include "charts/curve_reducer.h"
#include "charts/run_chart.h"
#include "commands/estimate_command.h"
#include "commands/outcome.h"
#include "commands/spec_sheet_options.h"
#include "formats/figure_words.h"
#include "formats/json_writer.h"
#include "formats/number_style.h"
#include "formats/unit_columns.h"
#include "model/figure_bands.h"
#include "model/figures.h"
#include "model/parameters.h"
#include "model/run_trace.h"
#include "values/law_text.h"
#include "values/vehicle_options.h"

namespace quorvel::server {
namespace {

// A figure's number and the text the report prints as the members
// "value" and "text", both null without a number.
void AppendValueAndText(formats::JsonObject& object, std::optional<float> value,
                        const Unit& unit, formats::NumberStyle numbers) {
  if (value) {
    object.Figure("value", *value, numbers, unit);
    object.String("text", formats::FigureText(*value, unit));
  } else {
    object.Null("value");
    object.Null("text");
  }
}

// A figure's member: its number, the text the report prints, its unit;
// number and text null where the run does not reach it. With `bands` and a
// band for `id`, the edges of the range the measured figure likely
// lies in (RoadLikelyRange) as "low" and "high", each a value and a text
// like the figure's, null where the run does not reach the figure.
void AppendFigureMember(formats::JsonObject& object, std::string_view key,
                        std::string_view label, std::optional<float> value,
                        const Unit& unit, formats::NumberStyle numbers,
                        bool bands = false,
                        std::optional<FigureId> id = std::nullopt) {
  object.OpenNested(key);
  if (!label.empty()) object.String("label", label);
  AppendValueAndText(object, value, unit, numbers);
  object.String("unit", unit.symbol);
  const bool banded =
      bands && id && std::ranges::any_of(kRoadBands, [&](const FigureBand& b) {
        return b.id == *id;
      });
  if (banded) {
    const std::optional<LikelyRange> range =
        value ? RoadLikelyRange(*id, *value) : std::nullopt;
    for (const bool low : {true, false}) {
      const char* edge = low ? "low" : "high";
      if (!range) {
        object.Null(edge);
        continue;
      }
      object.OpenNested(edge);
      AppendValueAndText(object, low ? range->low : range->high, unit, numbers);
      object.CloseNested();
    }
  }
  object.CloseNested();
}

void AppendVehicle(formats::JsonObject& object, const VehicleInput& vehicle,
                   std::span<const ParameterId> given, UnitSystem units) {
  const std::vector<ParameterId> outside = OutsideModelRanges(vehicle.spec);
  object.OpenNested("vehicle");
  // The inputs a row writes; the frontal area is among the figures.
  for (std::size_t i = 0; i < kInputCount; ++i) {
    const Parameter& parameter = kCommandLineParameters[i];
    const Unit& unit = UnitOf(parameter.quantity, units);
    object.OpenNested(values::OptionName(parameter.id));
    const ParameterValue value = GetValue(vehicle, parameter.id);
    if (const float* number = std::get_if<float>(&value)) {
      object.Input("value", *number, unit);
    } else {
      object.Integer("value", std::get<std::int32_t>(value));
    }
    object.String("unit", unit.symbol);
    object.Boolean("given",
                   std::ranges::find(given, parameter.id) != given.end());
    object.Boolean("outsideModel",
                   std::ranges::find(outside, parameter.id) != outside.end());
    object.CloseNested();
  }
  object.CloseNested();
}

void AppendMarks(formats::JsonObject& object, const Estimate& estimate,
                 std::span<const Mark> marks, UnitSystem units,
                 formats::NumberStyle numbers) {
  object.OpenNested("marks");
  for (std::size_t i = 0; i < marks.size(); ++i) {
    const Mark& mark = marks[i];
    const std::optional<MarkFigures> figures =
        estimate.figures ? std::optional(estimate.figures->marks[i])
                         : std::nullopt;
    AppendFigureMember(object, mark.timeColumn, mark.label,
                       figures ? figures->time : std::nullopt,
                       UnitOf(Quantity::kTime, units), numbers);
    if (!mark.speedColumn.empty()) {
      AppendFigureMember(object, mark.speedColumn, mark.label,
                         figures ? figures->speed : std::nullopt,
                         UnitOf(Quantity::kSpeed, units), numbers);
    }
  }
  object.CloseNested();
}

// The run's rows that a chart `columns` wide would draw of its speed: the
// first and last of each column, so at most two a column.
std::vector<const TraceRow*> ReducedRows(const RunTrace& trace,
                                         std::size_t columns) {
  const double low = trace.rows.front().state.t;
  const double high = trace.rows.back().state.t;
  charts::CurveReducer reducer(low, std::max(high, low), columns);
  for (const TraceRow& row : trace.rows) {
    reducer.Add({row.state.t, row.speedMph});
  }
  std::vector<const TraceRow*> kept;
  for (const charts::ChartPoint& point : reducer.Points()) {
    const auto row = std::ranges::lower_bound(
        trace.rows, point.x, {}, [](const TraceRow& r) { return r.state.t; });
    if (row != trace.rows.end() && (kept.empty() || kept.back() != &*row)) {
      kept.push_back(&*row);
    }
  }
  return kept;
}

// "points": the run's time, speed and distance in `units`, at most
// `points` rows; null without a solution.
void AppendPoints(std::string& out, const VehicleInput& vehicle,
                  UnitSystem units, int points) {
  out += ",\"points\":";
  const std::optional<RunTrace> trace =
      TraceRun(vehicle.spec, charts::kRunChartEvery, vehicle.fixed);
  if (!trace || trace->rows.empty()) {
    out += "null";
    return;
  }
  const Unit& time = UnitOf(Quantity::kTime, units);
  const Unit& speed = UnitOf(Quantity::kSpeed, units);
  const Unit& distance = UnitOf(Quantity::kDistance, units);
  out += "{\"columns\":[";
  formats::AppendJsonString(out, "time_s");
  out.push_back(',');
  formats::AppendJsonString(out, ColumnInUnit("speed_mph", speed));
  out.push_back(',');
  formats::AppendJsonString(out, ColumnInUnit("distance_ft", distance));
  out += "],\"rows\":[";
  const auto rows =
      ReducedRows(*trace, static_cast<std::size_t>(std::max(points / 2, 1)));
  bool first = true;
  for (const TraceRow* row : rows) {
    if (!first) out.push_back(',');
    first = false;
    out.push_back('[');
    formats::AppendFigure(out, static_cast<float>(row->state.t),
                          formats::NumberStyle::kReport, time);
    out.push_back(',');
    formats::AppendFigure(out, row->speedMph, formats::NumberStyle::kReport,
                          speed);
    out.push_back(',');
    formats::AppendFigure(out, row->state.distance,
                          formats::NumberStyle::kReport, distance);
    out.push_back(']');
  }
  out += "]}";
}

}  // namespace

void AppendEstimateParts(std::string& out, const VehicleInput& vehicle,
                         const Estimate& estimate,
                         std::span<const ParameterId> given,
                         std::span<const Mark> marks, UnitSystem units,
                         formats::NumberStyle numbers, bool intervals) {
  formats::JsonObject object(out, formats::JsonObject::Braces::kWithout);
  object.String("units", units == UnitSystem::kMetric ? "metric" : "imperial");
  object.String("law", values::LawName(vehicle.fixed.law));
  AppendVehicle(object, vehicle, given, units);
  object.Boolean("hasSolution", estimate.figures.has_value());
  // Only the road law's errors were measured on the road tests.
  const bool bands = intervals && vehicle.fixed.law == Law::kRoad;
  object.OpenNested("figures");
  for (const Figure& figure : kFigures) {
    AppendFigureMember(
        object, formats::FigureColumn(figure, units),
        formats::FigureLabel(figure.id), FigureValue(estimate, figure.id),
        UnitOf(figure.quantity, units), numbers, bands, figure.id);
  }
  object.CloseNested();
  AppendMarks(object, estimate, marks, units, numbers);
}

std::expected<ApiAnswer, ApiError> EstimateData(
    const commands::Arguments& arguments, int points) {
  const auto vehicle = commands::ReadVehicleOptions(arguments);
  if (!vehicle) return std::unexpected(RefusalOf(vehicle.error()));
  std::vector<ParameterId> given;
  for (const auto& option : arguments.vehicleOptions) {
    given.push_back(option.first);
  }
  const Estimate estimate =
      EstimateVehicle(vehicle->spec, vehicle->fixed, arguments.marks);
  // The answer is about 2.3 KB, and a point adds at most about 40 bytes:
  // one allocation rather than one each time the answer outgrows it.
  std::string out;
  out.reserve(4096 + static_cast<std::size_t>(points) * 48);
  out.push_back('{');
  AppendEstimateParts(out, *vehicle, estimate, given, arguments.marks,
                      arguments.units, arguments.numbers, arguments.intervals);
  ApiAnswer answer;
  out += ",\"notes\":[";
  if (std::string note = commands::SpecSheetNote(arguments, *vehicle);
      !note.empty()) {
    formats::AppendJsonString(out, note);
    answer.notes.push_back(std::move(note));
  }
  out += "],\"exitStatus\":";
  out += std::to_string(commands::kExitOk);
  if (points > 0) {
    AppendPoints(out, *vehicle, arguments.units, points);
  }
  out += "}\n";
  answer.contentType = "application/json";
  answer.body = std::move(out);
  answer.exitStatus = commands::kExitOk;
  return answer;
}

}  // namespace quorvel::server
