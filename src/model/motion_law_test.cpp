#include "model/motion_law.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "model/frontal_area.h"
#include "model/testing/located_run_sample.h"

namespace quorvel {
namespace {

// The located run forms a step's time directly; the run sums it step by
// step. The two must agree for every step the grid reaches.
TEST(GridTimeTest, EqualsTheTimeSummedStepByStep) {
  double summed = 0.0;
  for (std::int32_t step = 1; step <= kMaxGridStep; ++step) {
    summed += kTimeStep;
    if (summed != GridTime(step)) {
      FAIL() << "step " << step << ": summed " << summed << ", formed "
             << GridTime(step);
    }
  }
  EXPECT_EQ(GridTime(0), 0.0);
}

// The quick test of the search's distance answers as SearchDistance does,
// above all where the two forms of t^1.5 could part: at the distance
// itself and its neighbours, which only the exact form decides. Every kind
// of sample vehicle, irregular terms (NaN, infinities, negatives) included.
TEST(SearchDistancePassesTest, AnswersAsSearchDistanceDoes) {
  testing::SampleRandom random(20261214);
  std::int64_t ties = 0;
  for (std::size_t kind = 0; kind < testing::kCaseKindCount; ++kind) {
    for (int draw = 0; draw < 200; ++draw) {
      const testing::RunCase run =
          testing::DrawCase(static_cast<testing::CaseKind>(kind), random);
      const LawTerms terms =
          FormLawTerms(run.vehicle, FrontalArea(run.vehicle), run.fixed);
      const SearchDistanceLaw law = FormSearchDistanceLaw(terms);
      for (const std::int32_t step :
           {1, 2, 7, 60, 1000, 4567, 12345, 99999, 654321, kMaxGridStep}) {
        const double t = GridTime(step);
        const double distance = SearchDistance(terms, t);
        const double infinity = std::numeric_limits<double>::infinity();
        std::vector<double> feet = {distance,
                                    std::nextafter(distance, -infinity),
                                    std::nextafter(distance, infinity),
                                    60.0,
                                    660.0,
                                    kQuarterMile,
                                    distance * (1.0 + 1e-13),
                                    distance * (1.0 - 1e-13)};
        for (const double mark : feet) {
          const bool exact = !(SearchDistance(terms, t) <= mark);
          ASSERT_EQ(SearchDistancePasses(terms, law, t, mark), exact)
              << "kind " << kind << " step " << step << " feet " << mark
              << " distance " << distance;
          if (mark == distance) ++ties;
        }
      }
    }
  }
  // The ties reached were decided, not skipped.
  EXPECT_GT(ties, 10000);
}

}  // namespace
}  // namespace quorvel
