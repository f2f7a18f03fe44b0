// The time the server takes to read a request, against the request's size
// from 1 KiB to 1 MiB, for the shapes that once cost time quadratic in it:
// a long array of one member, many distinct keys, one long unknown key, a
// long --marks list (each answered by AnswerPost as a request would be),
// and, with no cap in front of them, the reader of --marks and the typed
// reader's own duplicate check over many named options. Growth is linear when
// the bytes per second stay level across sizes; Google Benchmark's fit (the
// _BigO and _RMS rows) says the same. Not a timed test: run it by hand,
//   build/release/bench/request_reading_bench
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commands/command_line.h"
#include "server/api.h"
#include "values/mark_text.h"

namespace quorvel::server {
namespace {

// A JSON object of about `bytes` bytes: `open`, then `item(i)` joined by
// commas until the size is reached, then `close`.
template <typename Item>
std::string Body(std::size_t bytes, std::string_view open, Item item,
                 std::string_view close) {
  std::string body(open);
  for (std::size_t i = 0; body.size() + close.size() < bytes; ++i) {
    if (i > 0) body += ',';
    body += item(i);
  }
  return body += close;
}

void Answer(benchmark::State& state, const std::string& body) {
  const ApiRequest request{.endpoint = "estimate",
                           .bodyKind = ApiRequest::Body::kJson,
                           .body = body,
                           .query = {}};
  for (auto _ : state) benchmark::DoNotOptimize(AnswerPost(request));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(body.size()));
  state.SetComplexityN(static_cast<std::int64_t>(body.size()));
}

void BM_OneArray(benchmark::State& state) {
  Answer(state, Body(
                    state.range(0), R"({"target":[)",
                    [](std::size_t) { return "1"; }, "]}"));
}

void BM_DistinctKeys(benchmark::State& state) {
  Answer(state,
         Body(
             state.range(0), "{",
             [](std::size_t i) { return "\"k" + std::to_string(i) + "\":1"; },
             "}"));
}

void BM_LongUnknownKey(benchmark::State& state) {
  Answer(state, "{\"" + std::string(state.range(0) - 6, 'h') + "\":1}");
}

void BM_LongMarks(benchmark::State& state) {
  Answer(state, Body(
                    state.range(0), R"({"marks":")",
                    [](std::size_t) { return "60ft"; }, "\"}"));
}

// The typed reader without the server's caps: many distinct names, each
// looked for among the earlier ones, then the first refused as unknown.
void BM_NamedOptionsOnce(benchmark::State& state) {
  std::vector<std::string> names;
  std::size_t bytes = 0;
  for (std::size_t i = 0; bytes < static_cast<std::size_t>(state.range(0));
       ++i) {
    std::string name = "k";
    name += std::to_string(i);
    names.push_back(std::move(name));
    bytes += names.back().size() + 5;
  }
  std::vector<commands::NamedOption> options;
  for (const std::string& name : names) {
    options.push_back(
        {.name = name, .kind = commands::NamedOption::Kind::kTrue, .text = {}});
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        commands::ArgumentsOfOptions(commands::Command::kEstimate, options));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes));
  state.SetComplexityN(static_cast<std::int64_t>(bytes));
}

// The reader of --marks without the server's cap, as the command line
// reads a list: distinct marks ("0-1kmh,1-2kmh,..."), each looked for
// among the earlier ones.
void BM_ReadMarks(benchmark::State& state) {
  std::string list;
  for (std::size_t i = 0;
       list.size() < static_cast<std::size_t>(state.range(0)); ++i) {
    if (i > 0) list += ',';
    list += std::to_string(i) + "-" + std::to_string(i + 1) + "kmh";
  }
  for (auto _ : state) benchmark::DoNotOptimize(values::ReadMarks(list));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(list.size()));
  state.SetComplexityN(static_cast<std::int64_t>(list.size()));
}

constexpr std::int64_t kSmallest = 1 << 10;
constexpr std::int64_t kLargest = 1 << 20;

BENCHMARK(BM_OneArray)
    ->RangeMultiplier(4)
    ->Range(kSmallest, kLargest)
    ->Complexity();
BENCHMARK(BM_DistinctKeys)
    ->RangeMultiplier(4)
    ->Range(kSmallest, kLargest)
    ->Complexity();
BENCHMARK(BM_LongUnknownKey)
    ->RangeMultiplier(4)
    ->Range(kSmallest, kLargest)
    ->Complexity();
BENCHMARK(BM_LongMarks)
    ->RangeMultiplier(4)
    ->Range(kSmallest, kLargest)
    ->Complexity();
BENCHMARK(BM_ReadMarks)
    ->RangeMultiplier(4)
    ->Range(kSmallest, kLargest)
    ->Complexity();
BENCHMARK(BM_NamedOptionsOnce)
    ->RangeMultiplier(4)
    ->Range(kSmallest, kLargest)
    ->Complexity();

}  // namespace
}  // namespace quorvel::server

BENCHMARK_MAIN();
