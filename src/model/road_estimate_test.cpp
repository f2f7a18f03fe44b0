/*
 * Tests the road-law estimate against its own building blocks. Random vehicles show that the
 * road-only fixed values leave the classic law unchanged. The default car's road figures match a
 * run built here plus the wheelspin and shift allowances. Other tests check which figures the road
 * law gives, that requested marks at the report's speeds and distance reproduce its figures, and
 * that a run too slow for the time limit gives no figures.
 */
#include "model/road_estimate.h"

#include <gtest/gtest.h>

#include <random>

#include "model/estimate.h"
#include "model/figures.h"
#include "model/frontal_area.h"
#include "model/quarter_mile.h"
#include "model/road_law.h"
#include "model/testing/located_run_sample.h"
#include "model/top_speed.h"

namespace quorvel {
namespace {

FixedValues RoadFixed() {
  return {.airDensityFactor = kStandardAirDensity, .law = Law::kRoad};
}

// The classic law reads none of the road law's values: over many random
// vehicles, the estimate with them changed is the classic law's own, bit
// for bit, as its units form it.
TEST(RoadEstimateTest, ClassicLawKeepsEveryBit) {
  // A fixed seed keeps the 2000 sampled vehicles the same on every run.
  testing::SampleRandom random(20261214);
  int solved = 0;
  for (int i = 0; i < 2000; ++i) {
    const VehicleSpec vehicle = testing::sample_detail::AcceptedVehicle(random);
    const FixedValues classic{};
    // Only road-law values are set; the law is left at its default, which the test expects to be
    // classic.
    FixedValues withRoadValues{.rollingResistance = 0.03f,
                               .powerCorrection = 0.9f};
    const Estimate estimate = EstimateVehicle(vehicle, withRoadValues);
    const float area = FrontalArea(vehicle);
    const LawTerms terms = FormLawTerms(vehicle, area, classic);
    const RunLocator locator(terms);
    const std::optional<QuarterMileRun> run =
        RunQuarterMile(locator, vehicle, classic);
    ASSERT_EQ(estimate.figures.has_value(), run.has_value()) << i;
    EXPECT_EQ(estimate.law, Law::kClassic);
    if (!run) continue;
    ++solved;
    EXPECT_EQ(estimate.figures->run.figures, run->figures) << i;
    EXPECT_EQ(estimate.figures->run.steps, run->steps) << i;
    EXPECT_EQ(estimate.figures->topSpeed,
              EstimateTopSpeed(vehicle, area, classic))
        << i;
  }
  // The check would pass vacuously if few vehicles solved, so most of them must solve.
  EXPECT_GT(solved, 1000);
}

TEST(RoadEstimateTest, FiguresAreTheRunsWithTheAllowances) {
  VehicleSpec car = DefaultVehicle();
  FixedValues fixed = RoadFixed();
  const Estimate estimate = EstimateVehicle(car, fixed);
  ASSERT_TRUE(estimate.figures.has_value());
  EXPECT_EQ(estimate.law, Law::kRoad);
  const RoadTerms terms =
      FormRoadTerms(car, estimate.frontalArea, fixed).value();
  // An independent run of the same terms, which the figures should match once the allowances are
  // added.
  const RoadRun run(terms, 1320.0, 45.0);
  const QuarterMileFigures& f = estimate.figures->run.figures;
  // The quarter mile carries every shift and zero to sixty half of them, as the 0.5 below shows.
  const double shifts = car.quarterMileShifts * double{fixed.shiftTime};
  EXPECT_NEAR(f.quarterMileTime, run.end().time + shifts + car.wheelspinTime,
              1e-5);
  EXPECT_NEAR(f.zeroToSixtyTime,
              run.AtSpeed(88.0)->time + 0.5 * shifts + car.wheelspinTime, 1e-5);
  // 15/22 converts feet per second to mph, since 88 ft/s is 60 mph.
  EXPECT_NEAR(f.quarterMileSpeed, run.end().speed * 15.0 / 22.0, 1e-4);
  EXPECT_EQ(f.simulationDistance, 1320.0f);
  EXPECT_NEAR(estimate.figures->topSpeed.topSpeed, terms.topSpeed * 15.0 / 22.0,
              1e-4);
  // More wheelspin adds to every time but the difference of two.
  car.wheelspinTime += 1.0f;
  const QuarterMileFigures later =
      EstimateVehicle(car, fixed).figures->run.figures;
  EXPECT_NEAR(later.quarterMileTime, f.quarterMileTime + 1.0f, 1e-5);
  // Sixty to eighty is the difference of two times that both carry the wheelspin, so it stays bit
  // for bit.
  EXPECT_EQ(later.sixtyToEightyTime, f.sixtyToEightyTime);
}

TEST(RoadEstimateTest, TheLawGivesNoTimeOrDistanceToItsTopSpeed) {
  const Estimate estimate = EstimateVehicle(DefaultVehicle(), RoadFixed());
  struct Case {
    FigureId id;
    bool given;
  };
  for (const Case& c : {Case{FigureId::kTopSpeed, true},
                        Case{FigureId::kTopSpeedWindForce, true},
                        Case{FigureId::kTopSpeedTime, false},
                        Case{FigureId::kTopSpeedDistance, false},
                        Case{FigureId::kZeroToHundred, true}}) {
    EXPECT_EQ(FigureValue(estimate, c.id).has_value(), c.given)
        << FigureOf(c.id).column;
    EXPECT_EQ(LawGives(Law::kRoad, c.id), c.given);
    EXPECT_TRUE(LawGives(Law::kClassic, c.id));
  }
}

Mark SpeedMarkTo(SpeedThreshold upper) {
  Mark mark;
  mark.upper = upper;
  return mark;
}

TEST(RoadEstimateTest, MarksAtTheReportsSpeedsAndDistanceAreItsFigures) {
  // 352/3 ft/s is 80 mph. The upper bound carries every shift and the lower bound, at 60 mph,
  // carries half.
  Mark sixtyToEighty = SpeedMarkTo({352.0f / 3.0f, 1.0});
  sixtyToEighty.kind = Mark::Kind::kInterval;
  sixtyToEighty.lower = {88.0f, 0.5};
  Mark quarter;
  quarter.kind = Mark::Kind::kDistance;
  quarter.feet = 1320.0;
  quarter.distanceShare = 1.0;
  const Mark marks[] = {SpeedMarkTo({88.0f, 0.5}), sixtyToEighty, quarter,
                        SpeedMarkTo({400.0f, 1.0})};
  const Estimate estimate =
      EstimateVehicle(DefaultVehicle(), RoadFixed(), marks);
  ASSERT_TRUE(estimate.figures.has_value());
  const QuarterMileFigures& f = estimate.figures->run.figures;
  const auto& m = estimate.figures->marks;
  ASSERT_EQ(m.size(), 4u);
  EXPECT_EQ(m[0].time, f.zeroToSixtyTime);
  // The report leaves one shift out of sixty to eighty; the mark does not.
  ASSERT_GT(DefaultVehicle().quarterMileShifts, 0);
  EXPECT_EQ(m[1].time, f.zeroToEightyTime - f.zeroToSixtyTime);
  EXPECT_NEAR(*m[1].time, f.sixtyToEightyTime + 0.7, 1e-5);
  EXPECT_NEAR(*m[2].time, f.quarterMileTime, 1e-5);
  EXPECT_NEAR(*m[2].speed, f.quarterMileSpeed, 1e-4);
  EXPECT_FALSE(m[3].time.has_value());
}

TEST(RoadEstimateTest, NoSolutionWhenTheQuarterMileTakesTooLong) {
  VehicleSpec weak = DefaultVehicle();
  // At 4.5 hp the run cannot cover the quarter mile within the step limit. The frontal area is
  // still computed, because that happens before the run.
  weak.horsepower = 4.5f;
  const Estimate estimate = EstimateVehicle(weak, RoadFixed());
  EXPECT_FALSE(estimate.figures.has_value());
  EXPECT_EQ(estimate.law, Law::kRoad);
  EXPECT_GT(estimate.frontalArea, 0.0f);
}

}  // namespace
}  // namespace quorvel
