/*
 * Tests FormatTrace and FindTraceFormat. A hand-built three-row trace is compared whole against
 * every format and number style. Traces from real runs are then checked row by row. One such test
 * matches each report time with the step counted as milliseconds. The other reads each exact CSV
 * value back and compares its bits with the run's float, so the shortest text must round-trip.
 */
#include "formats/trace_table.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "model/parameters.h"
#include "model/testing/sample_vehicles.h"

namespace quorvel::formats {
namespace {

// Three rows: the start, a plain one, a step with two events. The run's
// time at step 1500 is 1500 times the float nearest 1 ms: the float
// 1.5000001, not 1.5.
RunTrace SmallTrace() {
  RunTrace trace;
  // Left default: the expected output writes it as step 0 with zeros everywhere and no event.
  TraceRow start;
  TraceRow marked;
  marked.step = 1500;
  // The second state value appears in no column; the speed column comes from speedMph instead.
  marked.state = {GridTime(1500), 117.5f, 1319.891f, 106.98621f};
  marked.speedMph = 80.125f;
  marked.events.set(static_cast<std::size_t>(TraceEvent::kEightyMph));
  marked.events.set(static_cast<std::size_t>(TraceEvent::kQuarterMile));
  TraceRow plain;
  plain.step = 100;
  plain.state = {GridTime(100), 0.1f, 2.0f, 0.0f};
  plain.speedMph = 13.21f;
  // Rows are written in this vector's order, not sorted by step; the plain row's step 100 gives
  // time 0.1.
  trace.rows = {start, plain, marked};
  return trace;
}

// Exact, each value is its float's shortest text; by default it has the
// report's three decimals, the time on the millisecond grid. The table has
// three decimals either way.
TEST(FormatTraceTest, WritesEachFormat) {
  // Both number styles share this text, since the table always writes three decimals; a row
  // without events ends after its last number, with no trailing spaces.
  constexpr std::string_view kTable =
      "# time_s is the run's own clock, before the wheelspin and shift "
      "allowances that the report's times include\n"
      "    time_s  speed_mph  distance_ft  wind_force_lb  event\n"
      "     0.000      0.000        0.000          0.000\n"
      "     0.100     13.210        2.000          0.000\n"
      "     1.500     80.125     1319.891        106.986  "
      "80_mph;quarter_mile\n";
  const struct {
    TraceFormat format;
    NumberStyle numbers;
    std::string_view expected;
  } cases[] = {
      {TraceFormat::kCsv, NumberStyle::kExact,
       "time_s,speed_mph,distance_ft,wind_force_lb,event\n"
       "0,0,0,0,\n"
       "0.1,13.21,2,0,\n"
       "1.5000001,80.125,1319.891,106.98621,80_mph;quarter_mile\n"},
      {TraceFormat::kJson, NumberStyle::kExact,
       "{\"time_s\":0,\"speed_mph\":0,\"distance_ft\":0,\"wind_force_lb\":0,"
       "\"event\":null}\n"
       "{\"time_s\":0.1,\"speed_mph\":13.21,\"distance_ft\":2,"
       "\"wind_force_lb\":0,\"event\":null}\n"
       "{\"time_s\":1.5000001,\"speed_mph\":80.125,\"distance_ft\":1319.891,"
       "\"wind_force_lb\":106.98621,\"event\":\"80_mph;quarter_mile\"}\n"},
      {TraceFormat::kCsv, NumberStyle::kReport,
       "time_s,speed_mph,distance_ft,wind_force_lb,event\n"
       "0.000,0.000,0.000,0.000,\n"
       "0.100,13.210,2.000,0.000,\n"
       "1.500,80.125,1319.891,106.986,80_mph;quarter_mile\n"},
      {TraceFormat::kJson, NumberStyle::kReport,
       "{\"time_s\":0.000,\"speed_mph\":0.000,\"distance_ft\":0.000,"
       "\"wind_force_lb\":0.000,\"event\":null}\n"
       "{\"time_s\":0.100,\"speed_mph\":13.210,\"distance_ft\":2.000,"
       "\"wind_force_lb\":0.000,\"event\":null}\n"
       "{\"time_s\":1.500,\"speed_mph\":80.125,\"distance_ft\":1319.891,"
       "\"wind_force_lb\":106.986,\"event\":\"80_mph;quarter_mile\"}\n"},
      {TraceFormat::kTable, NumberStyle::kExact, kTable},
      {TraceFormat::kTable, NumberStyle::kReport, kTable},
  };
  for (const auto& c : cases) {
    // Each case formats a freshly built trace, so no case can see another's output.
    EXPECT_EQ(FormatTrace(SmallTrace(), c.format, c.numbers), c.expected);
  }
}

// Every step's time, however far into a run, is written as its whole
// milliseconds: the float time's error never reaches the third decimal.
TEST(FormatTraceTest, ReportTimesAreTheStepsMilliseconds) {
  const std::optional<RunTrace> trace = TraceRun(testing::SlowestVehicle(), 1);
  ASSERT_TRUE(trace.has_value());
  std::istringstream lines(
      FormatTrace(*trace, TraceFormat::kCsv, NumberStyle::kReport));
  std::string line;
  std::getline(lines, line);  // the header
  for (const TraceRow& row : trace->rows) {
    ASSERT_TRUE(std::getline(lines, line));
    const std::string millis = std::to_string(row.step % 1000);
    // Pads the milliseconds to three digits: step 1500 gives "1" + "." + "500", and step 1005
    // gives "1.005".
    const std::string time = std::to_string(row.step / 1000) + "." +
                             std::string(3 - millis.size(), '0') + millis;
    // Only the text before the first comma is compared, which is the time_s cell.
    ASSERT_EQ(line.substr(0, line.find(',')), time) << row.step;
  }
}

// The exact style must write each value as text that parses back to the very float the run
// computed, in column order, with the event cell last.
TEST(FormatTraceTest, CsvValuesReadBackAsTheRunsFloats) {
  const std::optional<RunTrace> trace = TraceRun(DefaultVehicle(), 100);
  ASSERT_TRUE(trace.has_value());
  std::istringstream lines(
      FormatTrace(*trace, TraceFormat::kCsv, NumberStyle::kExact));
  std::string line;
  std::getline(lines, line);  // the header
  for (const TraceRow& row : trace->rows) {
    ASSERT_TRUE(std::getline(lines, line));
    // Same order as the CSV columns; the time is narrowed from state.t to float, as the writer
    // does.
    const float expected[] = {static_cast<float>(row.state.t), row.speedMph,
                              row.state.distance, row.state.windForce};
    const char* at = line.data();
    const char* end = line.data() + line.size();
    for (const float value : expected) {
      float read = 0.0f;
      const auto [next, error] = std::from_chars(at, end, read);
      ASSERT_EQ(error, std::errc{}) << line;
      // Bit patterns are compared rather than values, so any text that reads back as a different
      // float fails.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(read),
                std::bit_cast<std::uint32_t>(value))
          << line;
      // Each numeric cell, the fourth included, must end with a comma, because the event cell
      // always follows.
      ASSERT_EQ(*next, ',');
      at = next + 1;
    }
    std::string event(at, end);
    EXPECT_EQ(event.empty(), row.events.none()) << line;
  }
  // The output holds exactly one line per row after the header.
  EXPECT_FALSE(std::getline(lines, line));
}

TEST(FindTraceFormatTest, KnowsTheThreeNames) {
  EXPECT_EQ(FindTraceFormat("table"), TraceFormat::kTable);
  EXPECT_EQ(FindTraceFormat("csv"), TraceFormat::kCsv);
  EXPECT_EQ(FindTraceFormat("json"), TraceFormat::kJson);
  // Names are matched case-sensitively, so "CSV" is rejected.
  EXPECT_EQ(FindTraceFormat("CSV"), std::nullopt);
  EXPECT_EQ(FindTraceFormat(""), std::nullopt);
}

}  // namespace
}  // namespace quorvel::formats
