// Time of one acceleration run against the bare law evaluations it cannot
// avoid: the power of every search step and the power and two square roots
// of every replay step. The ratio of the two is the run's bookkeeping
// overhead.

#include <cmath>
#include <cstdint>

#include "app/acceleration_run.h"
#include "app/testing/sample_vehicles.h"
#include "app/vehicle.h"
#include "benchmark/benchmark.h"

namespace quorvel {
namespace {

using testing::DefaultVehicle;
using testing::FrontalAreaOf;
using testing::SlowestVehicle;

void BM_SimulateAcceleration(benchmark::State& state, VehicleSpec vehicle) {
  const float frontalArea = FrontalAreaOf(vehicle);
  const FixedValues fixed;
  RunResults results;
  std::int32_t stepCount = 0;
  bool noSolution = false;
  for (auto _ : state) {
    SimulateAcceleration(vehicle, frontalArea, fixed, stepCount, results,
                         noSolution);
    benchmark::DoNotOptimize(results);
    benchmark::DoNotOptimize(stepCount);
  }
  state.counters["steps"] = 2.0 * stepCount + 1.0;
}

// The same std::pow and std::sqrt calls on the same time grid, with none of
// the run's other arithmetic: N search steps, then N - 1 replay steps.
void BM_BareLawEvaluations(benchmark::State& state, VehicleSpec vehicle) {
  RunResults results;
  std::int32_t replaySteps = 0;
  bool noSolution = false;
  SimulateAcceleration(vehicle, FrontalAreaOf(vehicle), FixedValues{},
                       replaySteps, results, noSolution);
  const std::int32_t searchSteps = replaySteps + 1;
  // Pe * m * 550, the argument scale of the wind-force square root.
  const double rootScale =
      vehicle.horsepower * 0.9 * (vehicle.weightPounds / 32.2) * 550.0;
  constexpr float kTimeStep = 0.001f;
  for (auto _ : state) {
    double t = 0.0;
    for (std::int32_t step = 0; step < searchSteps; ++step) {
      t += kTimeStep;
      benchmark::DoNotOptimize(std::pow(t, 1.5));
    }
    t = 0.0;
    for (std::int32_t step = 0; step < replaySteps; ++step) {
      t += kTimeStep;
      benchmark::DoNotOptimize(std::sqrt(t));
      benchmark::DoNotOptimize(std::pow(t, 1.5));
      benchmark::DoNotOptimize(std::sqrt(t * rootScale));
    }
  }
  state.counters["steps"] = searchSteps + replaySteps;
}

BENCHMARK_CAPTURE(BM_SimulateAcceleration, default_vehicle, DefaultVehicle())
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BareLawEvaluations, default_vehicle, DefaultVehicle())
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SimulateAcceleration, slowest_vehicle, SlowestVehicle())
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BareLawEvaluations, slowest_vehicle, SlowestVehicle())
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorvel

BENCHMARK_MAIN();
