// The long-run check of the located run: draws COUNT random cases from SEED
// (accepted vehicles, vehicles anywhere in the command line's physical
// ranges at its step limit, and the kinds outside the ranges that
// located_run_test samples), runs each both ways and counts the cases whose
// steps, figure bits or solution differ. Too slow for CI at the counts that
// matter; run it by hand after a change to the located run:
//
//   located_run_check COUNT SEED
//
// Prints the counts and every mismatching case in full (floats in hex, so
// the case can be put into the test as it is); exits 1 on any mismatch.

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>

#include "model/testing/located_run_sample.h"

namespace quorvel {
namespace {

using testing::CaseKind;
using testing::kCaseKindCount;
using testing::RunOutcome;

// How often each kind is drawn, in CaseKind order. Accepted vehicles get
// the largest share; the kinds that place peaks up to the grid's end step
// through a hundred thousand steps and more, so they get the smallest.
constexpr std::array<double, kCaseKindCount> kKindWeights = {
    30.0,  // accepted
    10.0,  // other air density
    3.0,   // near distance peak
    3.0,   // distance peak at quarter mile
    12.0,  // speed peak at mark
    12.0,  // mark at quarter mile
    12.0,  // step limit edge
    8.0,   // other step limit
    6.0,   // widened
    4.0,   // irregular
    12.0,  // physical
};

// At most this many mismatching cases are printed in full.
constexpr std::int64_t kPrintedMismatches = 20;

struct KindCounts {
  std::int64_t cases = 0;
  std::int64_t mismatches = 0;
  std::array<std::int64_t, 4> outcomes{};
};

template <typename Number>
bool ParseNumber(std::string_view text, Number& number) {
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc{} && end == text.data() + text.size();
}

std::int64_t Outcome(const KindCounts& counts, RunOutcome outcome) {
  return counts.outcomes[static_cast<std::size_t>(outcome)];
}

int Check(std::int64_t count, std::uint64_t seed) {
  std::array<KindCounts, kCaseKindCount> byKind{};
  std::discrete_distribution<std::size_t> kindOf(kKindWeights.begin(),
                                                 kKindWeights.end());
  for (std::int64_t index = 0; index < count; ++index) {
    // Each case from its own seed: any one can be drawn again alone.
    std::seed_seq caseSeed{static_cast<std::uint32_t>(seed),
                           static_cast<std::uint32_t>(seed >> 32),
                           static_cast<std::uint32_t>(index),
                           static_cast<std::uint32_t>(index >> 32)};
    testing::SampleRandom random(caseSeed);
    const auto kind = static_cast<CaseKind>(kindOf(random));
    const testing::RunCase run = testing::DrawCase(kind, random);
    const testing::RunPair pair = testing::RunBothWays(run);
    KindCounts& counts = byKind[static_cast<std::size_t>(kind)];
    ++counts.cases;
    ++counts.outcomes[static_cast<std::size_t>(
        testing::ClassifyRun(pair, run.fixed))];
    const std::string difference = testing::RunDifference(pair);
    if (difference.empty()) continue;
    if (++counts.mismatches <= kPrintedMismatches) {
      std::printf("MISMATCH case %lld (%.*s): %s\n%s",
                  static_cast<long long>(index),
                  static_cast<int>(testing::CaseKindName(kind).size()),
                  testing::CaseKindName(kind).data(),
                  testing::Describe(run).c_str(), difference.c_str());
    }
  }

  KindCounts total;
  std::printf("%-30s %10s %10s %10s %10s %10s %10s\n", "kind", "cases",
              "no-sol", "past-peak", "never", "short", "mismatch");
  const auto print = [](std::string_view name, const KindCounts& counts) {
    std::printf(
        "%-30.*s %10lld %10lld %10lld %10lld %10lld %10lld\n",
        static_cast<int>(name.size()), name.data(),
        static_cast<long long>(counts.cases),
        static_cast<long long>(Outcome(counts, RunOutcome::kNeverReached) +
                               Outcome(counts, RunOutcome::kShortOfLimit)),
        static_cast<long long>(Outcome(counts, RunOutcome::kPastSpeedPeak)),
        static_cast<long long>(Outcome(counts, RunOutcome::kNeverReached)),
        static_cast<long long>(Outcome(counts, RunOutcome::kShortOfLimit)),
        static_cast<long long>(counts.mismatches));
  };
  for (std::size_t kind = 0; kind < kCaseKindCount; ++kind) {
    const KindCounts& counts = byKind[kind];
    print(testing::CaseKindName(static_cast<CaseKind>(kind)), counts);
    total.cases += counts.cases;
    total.mismatches += counts.mismatches;
    for (std::size_t i = 0; i < total.outcomes.size(); ++i) {
      total.outcomes[i] += counts.outcomes[i];
    }
  }
  print("total", total);
  return total.mismatches == 0 ? 0 : 1;
}

}  // namespace
}  // namespace quorvel

int main(int argc, char** argv) {
  std::int64_t count = 0;
  std::uint64_t seed = 0;
  if (argc != 3 || !quorvel::ParseNumber(argv[1], count) || count < 0 ||
      !quorvel::ParseNumber(argv[2], seed)) {
    std::fprintf(stderr, "usage: %s COUNT SEED\n", argc > 0 ? argv[0] : "");
    return 2;
  }
  return quorvel::Check(count, seed);
}
