/*
 * Checks the marks of marks.h through EstimateVehicle. The shift shares must equal the report's at
 * its own marks and never fall. Asking for the report's marks must give its figures bit for bit
 * over thousands of vehicles. The located steps must agree with a plain step-by-step walk. Times
 * must grow with the mark, an interval must be the difference of its two times, and unreached
 * marks must be empty. Helpers build marks with the shares marks.h defines, and random vehicles
 * come from fixed seeds so every run repeats.
 */
#include "model/marks.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <vector>

#include "model/estimate.h"
#include "model/frontal_area.h"
#include "model/testing/precision_vehicles.h"
#include "model/testing/sample_vehicles.h"

namespace quorvel {
namespace {

// The threshold comes in ft/s as the float the step is compared with, while the share is formed
// from mph, so both are passed and must describe the same speed.
Mark SpeedMarkAt(float feetPerSecond, double mph) {
  Mark mark;
  mark.kind = Mark::Kind::kSpeed;
  mark.upper = {feetPerSecond, SpeedShiftShare(mph)};
  return mark;
}

Mark DistanceMarkAt(double feet) {
  Mark mark;
  mark.kind = Mark::Kind::kDistance;
  mark.feet = feet;
  mark.distanceShare = DistanceShiftShare(feet);
  return mark;
}

// The report's own marks, as marks: its speed marks (0-60, 0-80 and 0-100
// mph), in their order, then 1320 ft.
std::vector<Mark> ReportMarks() {
  std::vector<Mark> marks;
  // Each standard mark's threshold is already the float the report compares against, so the
  // measured step is the report's own.
  for (const StandardSpeedMark& mark : kSpeedMarks) {
    marks.push_back(SpeedMarkAt(mark.threshold, mark.mph));
  }
  marks.push_back(DistanceMarkAt(1320.0));
  return marks;
}

// A vehicle drawn from the physical ranges, its shift pair fitting.
VehicleSpec RandomVehicle(std::mt19937& random) {
  const auto uniform = [&](float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
  };
  VehicleSpec vehicle{uniform(1.0f, 5000.0f),
                      uniform(0.05f, 1.5f),
                      uniform(200.0f, 20000.0f),
                      uniform(1.0f, 100.0f),
                      uniform(0.0f, 100.0f),
                      uniform(0.0f, 90.0f),
                      uniform(0.0f, 10.0f),
                      0,
                      0};
  // The quarter-mile shift count is drawn from 0 to the available count, so it never exceeds it:
  // this is the fitting shift pair.
  vehicle.availableShifts = std::uniform_int_distribution<>(0, 12)(random);
  vehicle.quarterMileShifts =
      std::uniform_int_distribution<>(0, vehicle.availableShifts)(random);
  return vehicle;
}

// The precision-sensitive vehicles (testing/precision_vehicles.h), the
// slowest and the lightest, then a random sample.
std::vector<VehicleSpec> Vehicles() {
  std::vector<VehicleSpec> vehicles = {testing::SlowestVehicle(),
                                       testing::LightVehicle(0),
                                       testing::LightVehicle(3)};
  for (const testing::PrecisionCase& c : testing::kPrecisionCases) {
    vehicles.push_back(c.vehicle);
  }
  // A fixed seed keeps the 3000 random vehicles the same on every run.
  std::mt19937 random(20);
  for (int i = 0; i < 3000; ++i) vehicles.push_back(RandomVehicle(random));
  return vehicles;
}

TEST(MarksTest, SharesAreTheReportsAtItsMarksAndGrow) {
  EXPECT_EQ(SpeedShiftShare(60.0), 0.5);
  EXPECT_EQ(SpeedShiftShare(80.0), 1.0);
  EXPECT_EQ(SpeedShiftShare(100.0), 1.0);
  for (const StandardSpeedMark& mark : kSpeedMarks) {
    EXPECT_EQ(SpeedShiftShare(mark.mph), mark.shiftShare) << mark.mph;
  }
  EXPECT_EQ(DistanceShiftShare(1320.0), 1.0);
  // 30 / 120 = 0.25 below 60 mph, and 0.5 + (70 - 60) / 40 = 0.75 between 60 and 80.
  EXPECT_EQ(SpeedShiftShare(30.0), 0.25);
  EXPECT_EQ(SpeedShiftShare(70.0), 0.75);
  EXPECT_EQ(DistanceShiftShare(660.0), 0.5);
  // Near the start almost no shift time is carried: 1 / 120 ≈ 0.0083 at 1 mph and 6 / 1320 ≈
  // 0.0045 at 6 ft.
  EXPECT_LT(SpeedShiftShare(1.0), 0.01);
  EXPECT_LT(DistanceShiftShare(6.0), 0.01);
  double previous = 0.0;
  // Half-mph steps up to 199.5 cross both bends, at 60 and 80, and check the share never decreases
  // there.
  for (double mph = 0.5; mph < 200.0; mph += 0.5) {
    EXPECT_GE(SpeedShiftShare(mph), previous) << mph;
    previous = SpeedShiftShare(mph);
  }
}

// The report's marks asked for as marks give its figures, bit for bit.
TEST(MarksTest, TheReportsMarksGiveItsFigures) {
  const std::vector<Mark> marks = ReportMarks();
  int solved = 0;
  for (const VehicleSpec& vehicle : Vehicles()) {
    const Estimate estimate =
        EstimateVehicle(vehicle, kCommandLineFixedValues, marks);
    // Vehicles with no solution have no figures and are skipped; the count below keeps this from
    // passing vacuously.
    if (!estimate.figures) continue;
    ++solved;
    const QuarterMileFigures& report = estimate.figures->run.figures;
    const std::vector<MarkFigures>& measured = estimate.figures->marks;
    ASSERT_EQ(measured.size(), marks.size());
    for (std::size_t i = 0; i < kSpeedMarkCount; ++i) {
      const float reportTime = report.*kSpeedMarks[i].time;
      // The report's 0 stands for a mark not passed.
      if (reportTime == 0.0f) {
        EXPECT_FALSE(measured[i].time.has_value()) << i;
      } else {
        ASSERT_TRUE(measured[i].time.has_value()) << i;
        // Comparing bit patterns demands bit-for-bit equality, stricter than float ==.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(*measured[i].time),
                  std::bit_cast<std::uint32_t>(reportTime))
            << i << " of " << vehicle.horsepower << " hp";
      }
      // Speed marks never carry a speed; only distance marks do.
      EXPECT_FALSE(measured[i].speed.has_value());
    }
    // ReportMarks appends the quarter mile after the speed marks, so it sits at index
    // kSpeedMarkCount.
    const MarkFigures& quarterMile = measured[kSpeedMarkCount];
    ASSERT_TRUE(quarterMile.time && quarterMile.speed);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(*quarterMile.time),
              std::bit_cast<std::uint32_t>(report.quarterMileTime));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(*quarterMile.speed),
              std::bit_cast<std::uint32_t>(report.quarterMileSpeed));
  }
  // More than 2000 of the 3003 vehicles must solve.
  EXPECT_GT(solved, 2000);
}

// The distance's step is the last before the mark, as a walk along the
// search's distance finds it, and a speed's the first past its threshold.
TEST(MarksTest, StepsAreThoseAWalkFinds) {
  std::mt19937 random(7);
  for (int i = 0; i < 40; ++i) {
    const VehicleSpec vehicle = RandomVehicle(random);
    const FixedValues fixed = kCommandLineFixedValues;
    const LawTerms terms = FormLawTerms(vehicle, FrontalArea(vehicle), fixed);
    const auto run = RunQuarterMile(RunLocator(terms), vehicle, fixed);
    // Runs past 50000 steps are skipped to bound the cost of the linear walks below.
    if (!run || run->steps.lastStep > 50000) continue;
    for (const double feet : {0.5, 60.0, 330.0, 1000.0, 1312.3359580052493}) {
      std::int32_t walked = 1;
      while (SearchDistance(terms, GridTime(walked)) <= feet) ++walked;
      EXPECT_EQ(RunLocator(terms).DistanceStep(feet, run->steps.lastStep + 1),
                walked)
          << feet;
    }
    for (const float threshold : {1.0f, 44.0f, 91.13444f, 200.0f}) {
      std::optional<std::int32_t> walked;
      // The walk looks for the first step from 1 to lastStep whose speed strictly exceeds the
      // threshold, and stays empty if none does, as a high threshold like 200 may be.
      for (std::int32_t step = 1; step <= run->steps.lastStep; ++step) {
        if (ReplaySpeed(terms, GridTime(step)) > threshold) {
          walked = step;
          break;
        }
      }
      EXPECT_EQ(RunLocator(terms).SpeedStep(threshold, run->steps.lastStep),
                walked)
          << threshold;
    }
  }
}

// A higher speed or a longer distance is never reached earlier (the speed
// at a distance may fall: past its peak, drag slows the car); an interval
// is the difference of its two times.
TEST(MarksTest, MarksAreMonotone) {
  std::vector<Mark> speeds;
  for (int mph = 5; mph <= 250; mph += 5) {
    // mph × 22 / 15 gives ft/s; for example, 60 mph gives 88.
    speeds.push_back(SpeedMarkAt(static_cast<float>(mph * 22.0 / 15.0), mph));
  }
  std::vector<Mark> distances;
  for (int feet = 10; feet <= 1320; feet += 10) {
    distances.push_back(DistanceMarkAt(feet));
  }
  Mark interval;
  interval.kind = Mark::Kind::kInterval;
  // Speeds start at 5 mph and rise by 5, so index 9 is 50 mph and index 13 is 70 mph.
  interval.lower = speeds[9].upper;   // 50 mph
  interval.upper = speeds[13].upper;  // 70 mph
  std::mt19937 random(11);
  int checked = 0;
  for (int i = 0; i < 500; ++i) {
    const VehicleSpec vehicle = RandomVehicle(random);
    const Estimate bySpeed =
        EstimateVehicle(vehicle, kCommandLineFixedValues, speeds);
    if (!bySpeed.figures) continue;
    ++checked;
    const auto& speedTimes = bySpeed.figures->marks;
    for (std::size_t j = 1; j < speedTimes.size(); ++j) {
      // An unreached higher speed is skipped, but once it is reached the lower one must have been
      // reached too.
      if (!speedTimes[j].time) continue;
      ASSERT_TRUE(speedTimes[j - 1].time) << j;
      EXPECT_LE(*speedTimes[j - 1].time, *speedTimes[j].time) << j;
    }
    const Estimate byDistance =
        EstimateVehicle(vehicle, kCommandLineFixedValues, distances);
    // The same vehicle solved for speeds is reused, and every distance up to the quarter mile has
    // a time, so no check is needed.
    const auto& distanceTimes = byDistance.figures->marks;
    for (std::size_t j = 1; j < distanceTimes.size(); ++j) {
      EXPECT_LE(*distanceTimes[j - 1].time, *distanceTimes[j].time) << j;
    }
    const Mark both[] = {interval};
    const Estimate byInterval =
        EstimateVehicle(vehicle, kCommandLineFixedValues, both);
    const MarkFigures between = byInterval.figures->marks[0];
    if (speedTimes[13].time) {
      ASSERT_TRUE(between.time);
      // Exact float equality holds because MeasureMarks subtracts the same two float times.
      EXPECT_EQ(*between.time, *speedTimes[13].time - *speedTimes[9].time);
    } else {
      EXPECT_FALSE(between.time);
    }
  }
  EXPECT_GT(checked, 300);
}

// A run without a solution has no marks; a speed not reached within the
// quarter mile is empty, never 0.
TEST(MarksTest, UnreachedMarksAreEmpty) {
  // 2000 ft/s is out of the slowest vehicle's reach, while 60 ft is always passed.
  const Mark marks[] = {SpeedMarkAt(2000.0f, 1363.6), DistanceMarkAt(60.0)};
  const Estimate estimate = EstimateVehicle(testing::SlowestVehicle(),
                                            kCommandLineFixedValues, marks);
  ASSERT_TRUE(estimate.figures);
  EXPECT_EQ(estimate.figures->marks[0], MarkFigures{});
  EXPECT_TRUE(estimate.figures->marks[1].time);
  VehicleSpec hopeless = testing::SlowestVehicle();
  // At 1 hp with default FixedValues no run solves, so the estimate carries no figures and hence
  // no marks.
  hopeless.horsepower = 1.0f;
  EXPECT_FALSE(
      EstimateVehicle(hopeless, FixedValues{}, marks).figures.has_value());
}

}  // namespace
}  // namespace quorvel
