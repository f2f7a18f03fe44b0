// What a batch row costs, with and without four marks: the cells read, the
// vehicle estimated and its row written in CSV, as batch's workers do, over
// a fixed set of random vehicles within the model's ranges, as rows per
// second on one core. The marks (0-100 km/h, 60 ft, the eighth mile and
// 1000 ft) add seven cells and their searches; a row with them is meant to
// cost at most 1.3 times a row without (bench/marks_ratio.sh measures the
// same on the whole program).

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "formats/batch_rows.h"
#include "values/mark_text.h"

namespace quorvel {
namespace {

constexpr std::size_t kRows = 4096;

const std::vector<std::string> kHeader = {
    "horsepower",       "drag_coefficient",     "weight_lb",
    "grill_area_sqft",  "windshield_area_sqft", "windshield_angle_deg",
    "wheelspin_time_s", "available_shifts",     "quarter_mile_shifts"};

// A row's cells as a file gives them, every value drawn within the
// model's ranges (the dialogue's), the same ones on every run.
std::vector<std::vector<std::string>> RandomRows() {
  std::mt19937 random(20261214);
  const auto within = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  const auto text = [](const char* format, auto value) {
    char cell[32];
    std::snprintf(cell, sizeof cell, format, value);
    return std::string(cell);
  };
  std::vector<std::vector<std::string>> rows(kRows);
  for (std::vector<std::string>& row : rows) {
    const int available = std::uniform_int_distribution<int>(2, 5)(random);
    const int shifts =
        std::uniform_int_distribution<int>(1, available - 1)(random);
    row = {text("%.1f", within(125, 1000)),
           text("%.3f", within(0.2, 0.4)),
           text("%.0f", within(1500, 4500)),
           text("%.2f", within(2, 20)),
           text("%.2f", within(2, 20)),
           text("%.1f", within(20, 45)),
           text("%.2f", within(1, 3)),
           text("%d", available),
           text("%d", shifts)};
  }
  return rows;
}

void BM_BatchRows(benchmark::State& state, std::string_view markList) {
  const formats::ColumnMap columns = *formats::MapColumns(kHeader);
  const std::vector<Mark> marks =
      markList.empty() ? std::vector<Mark>{} : *values::ReadMarks(markList);
  const std::vector<std::vector<std::string>> rows = RandomRows();
  std::vector<std::vector<std::string_view>> cells;
  for (const auto& row : rows) cells.emplace_back(row.begin(), row.end());
  std::string out;
  for (auto _ : state) {
    for (const auto& row : cells) {
      out.clear();
      formats::AppendBatchRow(out, formats::OutputFormat::kCsv, columns, row,
                              false, formats::NumberStyle::kReport, marks);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(cells.size()));
}

BENCHMARK_CAPTURE(BM_BatchRows, plain, "")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BatchRows, four_marks, "0-100kmh,60ft,eighth,1000ft")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorvel

BENCHMARK_MAIN();
