// What the located run saves: the stepping run and the located run of the
// same vehicle, and the whole estimate (frontal area, quarter mile, top
// speed) over a fixed set of accepted vehicles, as vehicles per second on
// one core. The located run is meant to be some 300 times faster than
// stepping on the default vehicle, and the estimate to pass a million
// vehicles per second.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/estimate.h"
#include "model/frontal_area.h"
#include "model/motion_law.h"
#include "model/parameters.h"
#include "model/quarter_mile.h"
#include "model/road_law.h"
#include "model/testing/located_run_sample.h"
#include "model/testing/sample_vehicles.h"

namespace quorvel {
namespace {

LawTerms TermsOf(const VehicleSpec& vehicle, const FixedValues& fixed) {
  return FormLawTerms(vehicle, FrontalArea(vehicle), fixed);
}

// The reference: every step walked, the time summed step by step.
void BM_SteppingRun(benchmark::State& state, const VehicleSpec& vehicle) {
  const FixedValues fixed;
  const LawTerms terms = TermsOf(vehicle, fixed);
  for (auto _ : state) {
    benchmark::DoNotOptimize(StepThroughRun(terms, vehicle, fixed));
  }
}

// The same run and figures from a few law evaluations.
void BM_LocatedRun(benchmark::State& state, const VehicleSpec& vehicle) {
  const FixedValues fixed;
  const LawTerms terms = TermsOf(vehicle, fixed);
  for (auto _ : state) {
    const std::optional<RunSteps> steps = LocateRun(terms, fixed);
    benchmark::DoNotOptimize(steps);
    if (steps) {
      benchmark::DoNotOptimize(FinishRun(terms, *steps, vehicle, fixed));
    }
  }
}

// The same random accepted vehicles on every run of the benchmark.
std::vector<VehicleSpec> AcceptedVehicles(std::size_t count) {
  testing::SampleRandom random(20261213);
  std::vector<VehicleSpec> vehicles;
  vehicles.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    vehicles.push_back(
        testing::DrawCase(testing::CaseKind::kAccepted, random).vehicle);
  }
  return vehicles;
}

void BM_EstimateVehicles(benchmark::State& state) {
  const std::vector<VehicleSpec> vehicles =
      AcceptedVehicles(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    for (const VehicleSpec& vehicle : vehicles) {
      benchmark::DoNotOptimize(EstimateVehicle(vehicle));
    }
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(vehicles.size()));
}

// The road law's estimate of the same vehicles (road_law.h): its run is
// integrated over the speed rather than located on a grid. The program's
// goal is 100 000 batch rows a second on one core, reading and writing
// included: this is the estimate's share.
void BM_EstimateRoadVehicles(benchmark::State& state) {
  const std::vector<VehicleSpec> vehicles =
      AcceptedVehicles(static_cast<std::size_t>(state.range(0)));
  const FixedValues road{.airDensityFactor = kStandardAirDensity,
                         .law = Law::kRoad};
  for (auto _ : state) {
    for (const VehicleSpec& vehicle : vehicles) {
      benchmark::DoNotOptimize(EstimateVehicle(vehicle, road));
    }
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(vehicles.size()));
}

// Four marks a driver quotes: 0-100 km/h, 60 ft, the eighth mile and
// 1000 ft, as the marks' reader forms them.
std::vector<Mark> FourMarks() {
  std::vector<Mark> marks(4);
  marks[0].kind = Mark::Kind::kSpeed;
  marks[0].upper = {91.134445f, SpeedShiftShare(100.0 / 1.609344)};
  for (std::size_t i = 1; i < marks.size(); ++i) {
    const double feet[] = {60.0, 660.0, 1000.0};
    marks[i].kind = Mark::Kind::kDistance;
    marks[i].feet = feet[i - 1];
    marks[i].distanceShare = DistanceShiftShare(feet[i - 1]);
  }
  return marks;
}

// The cost the marks add to an estimate: compare with BM_EstimateVehicles.
void BM_EstimateVehiclesWithMarks(benchmark::State& state) {
  const std::vector<VehicleSpec> vehicles =
      AcceptedVehicles(static_cast<std::size_t>(state.range(0)));
  const std::vector<Mark> marks = FourMarks();
  for (auto _ : state) {
    for (const VehicleSpec& vehicle : vehicles) {
      benchmark::DoNotOptimize(EstimateVehicle(vehicle, FixedValues{}, marks));
    }
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(vehicles.size()));
}

BENCHMARK_CAPTURE(BM_SteppingRun, default_vehicle, DefaultVehicle())
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LocatedRun, default_vehicle, DefaultVehicle())
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SteppingRun, slowest_vehicle, testing::SlowestVehicle())
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LocatedRun, slowest_vehicle, testing::SlowestVehicle())
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EstimateVehicles)->Arg(4096)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EstimateRoadVehicles)->Arg(4096)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EstimateVehiclesWithMarks)
    ->Arg(4096)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorvel

BENCHMARK_MAIN();
