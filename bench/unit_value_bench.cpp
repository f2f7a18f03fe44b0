// The cost of values written in or echoed to a metric unit, beside the
// program's own shortest text: batch writes one per input cell with
// --units metric, and reads one per cell of a metric column.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "io/decimal_text.h"
#include "values/unit_value.h"

namespace quorvel::values {
namespace {

std::vector<float> Weights() {
  std::mt19937 random(1);
  std::uniform_real_distribution<float> weight(1500.0f, 4500.0f);
  std::vector<float> weights(1024);
  for (float& value : weights) value = weight(random);
  return weights;
}

const Unit& Kilogram() { return UnitOf(Quantity::kMass, UnitSystem::kMetric); }

void BM_ShortestText(benchmark::State& state) {
  const std::vector<float> weights = Weights();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ShortestText(weights[i++ % weights.size()]));
  }
}
BENCHMARK(BM_ShortestText);

void BM_ShortestTextInKilograms(benchmark::State& state) {
  const std::vector<float> weights = Weights();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        ShortestTextIn(weights[i++ % weights.size()], Kilogram()));
  }
}
BENCHMARK(BM_ShortestTextInKilograms);

void BM_ReadFloatInKilograms(benchmark::State& state) {
  std::vector<std::string> texts;
  for (const float weight : Weights()) {
    texts.push_back(ShortestTextIn(weight, Kilogram()));
  }
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        ReadFloatIn(texts[i++ % texts.size()], Kilogram()));
  }
}
BENCHMARK(BM_ReadFloatInKilograms);

}  // namespace
}  // namespace quorvel::values

BENCHMARK_MAIN();
