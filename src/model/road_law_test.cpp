#include "model/road_law.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace quorvel {
namespace {

// A reference integration of the same law, independent of the one under
// test: classical Runge-Kutta on (distance, speed) in time, started from
// the drag-free closed form at 1e-9 s (v = sqrt(2 P t / m)), the step
// growing with the time near rest (where the acceleration is unbounded)
// and 20 microseconds beyond; crossings are interpolated linearly within
// a step.
struct Reference {
  double sixtyTime = 0.0;  // to 88 ft/s; 0 when not reached
  double quarterTime = 0.0;
  double quarterSpeed = 0.0;
};

Reference Integrate(const RoadTerms& terms) {
  const auto accel = [&](double v) {
    return (terms.power / v - terms.drag * v * v - terms.rolling) / terms.mass;
  };
  double t = 1e-9;
  double v = std::sqrt(2.0 * terms.power * t / terms.mass);
  double s = 2.0 / 3.0 * v * t;
  Reference reference;
  while (s < 1320.0) {
    const double dt = std::min(2e-5, t * 0.002);
    const double k1v = accel(v), k1s = v;
    const double k2v = accel(v + 0.5 * dt * k1v), k2s = v + 0.5 * dt * k1v;
    const double k3v = accel(v + 0.5 * dt * k2v), k3s = v + 0.5 * dt * k2v;
    const double k4v = accel(v + dt * k3v), k4s = v + dt * k3v;
    const double nextV = v + dt / 6.0 * (k1v + 2.0 * k2v + 2.0 * k3v + k4v);
    const double nextS = s + dt / 6.0 * (k1s + 2.0 * k2s + 2.0 * k3s + k4s);
    if (reference.sixtyTime == 0.0 && nextV >= 88.0) {
      reference.sixtyTime = t + dt * (88.0 - v) / (nextV - v);
    }
    if (nextS >= 1320.0) {
      const double share = (1320.0 - s) / (nextS - s);
      reference.quarterTime = t + dt * share;
      reference.quarterSpeed = v + (nextV - v) * share;
    }
    t += dt;
    v = nextV;
    s = nextS;
  }
  return reference;
}

struct LawCase {
  std::string name;
  double horsepower;
  double weight;
  double dragArea;  // Cd A, square feet
  double rolling;   // Crr
};

// Ordinary cars, the weakest and strongest corners, no rolling resistance,
// a car that does not reach 60 mph within the quarter mile.
const LawCase kLawCases[] = {
    {"family_car", 150.0, 3000.0, 7.0, 0.015},
    {"sports_car", 450.0, 3600.0, 7.5, 0.015},
    {"hypercar", 1000.0, 3300.0, 9.0, 0.012},
    {"light_and_weak", 125.0, 1500.0, 6.0, 0.02},
    {"no_rolling", 300.0, 3500.0, 8.0, 0.0},
    {"tractor", 15.0, 4500.0, 20.0, 0.03},
};

RoadTerms TermsOf(const LawCase& c) {
  FixedValues fixed{.airDensityFactor = kStandardAirDensity,
                    .law = Law::kRoad,
                    .rollingResistance = static_cast<float>(c.rolling)};
  const VehicleSpec vehicle{.horsepower = static_cast<float>(c.horsepower),
                            .dragCoefficient = 1.0f,
                            .weightPounds = static_cast<float>(c.weight)};
  return FormRoadTerms(vehicle, static_cast<float>(c.dragArea), fixed).value();
}

class RoadLawCaseTest : public ::testing::TestWithParam<LawCase> {};

// Within 1e-6 s of the reference's times and 1e-5 ft/s of its speeds
// (some 1e-8 of them): the two integrations differ by about a fifth of
// that.
TEST_P(RoadLawCaseTest, AgreesWithAFineStepIntegration) {
  const RoadTerms terms = TermsOf(GetParam());
  const Reference reference = Integrate(terms);
  const RoadRun run(terms, 1320.0, 1000.0);
  ASSERT_TRUE(run.finished());
  EXPECT_NEAR(run.end().time, reference.quarterTime, 1e-6);
  EXPECT_NEAR(run.end().speed, reference.quarterSpeed, 1e-5);
  EXPECT_EQ(run.end().distance, 1320.0);
  const std::optional<RoadPoint> sixty = run.AtSpeed(88.0);
  EXPECT_EQ(sixty.has_value(), reference.sixtyTime != 0.0);
  if (sixty) {
    EXPECT_NEAR(sixty->time, reference.sixtyTime, 1e-6);
  }
}

// Speed and distance rise with time, the speed below the top speed; the
// kinetic energy at the end is the work of the power less the drag's and
// the rolling's, so it lies between P t less the largest losses over the
// distance and P t itself.
TEST_P(RoadLawCaseTest, RisesTowardsTheTopSpeedWithinTheEnergyBalance) {
  const RoadTerms terms = TermsOf(GetParam());
  const RoadRun run(terms, 1320.0, 1000.0);
  ASSERT_TRUE(run.finished());
  RoadPoint previous;
  for (int i = 1; i < 200; ++i) {
    const double t = run.end().time * i / 200.0;
    const std::optional<RoadPoint> point = run.AtTime(t);
    ASSERT_TRUE(point.has_value()) << t;
    EXPECT_NEAR(point->time, t, 1e-9 * t);
    EXPECT_GT(point->speed, previous.speed) << t;
    EXPECT_GT(point->distance, previous.distance) << t;
    EXPECT_LT(point->speed, terms.topSpeed) << t;
    previous = *point;
  }
  const RoadPoint& end = run.end();
  EXPECT_GT(end.speed, previous.speed);
  const double kinetic = 0.5 * terms.mass * end.speed * end.speed;
  const double work = terms.power * end.time;
  const double mostLost =
      (terms.drag * end.speed * end.speed + terms.rolling) * end.distance;
  EXPECT_LT(kinetic, work);
  EXPECT_GT(kinetic, work - mostLost);
}

INSTANTIATE_TEST_SUITE_P(Cars, RoadLawCaseTest, ::testing::ValuesIn(kLawCases),
                         [](const auto& info) { return info.param.name; });

TEST(RoadLawTest, TopSpeedIsTheRootOfPowerEqualsDragPlusRolling) {
  struct Case {
    double power, drag, rolling, expected;
  };
  const Case cases[] = {
      {1000.0, 1.0, 0.0, 10.0},   // cube root
      {1000.0, 0.0, 50.0, 20.0},  // rolling alone
      {1000.0, 1.0, 900.0, 1000.0 / 901.0},
      {2.0e5, 0.004, 45.0, 0.0},  // a car: checked by its residual
  };
  for (const Case& c : cases) {
    const double V = RoadTopSpeed(c.power, c.drag, c.rolling);
    EXPECT_NEAR(c.drag * V * V * V + c.rolling * V, c.power, 1e-12 * c.power);
    if (c.expected > 0.0) {
      // 1000 / 901 is below the bound from rolling alone, near 1.11.
      EXPECT_NEAR(V, c.expected, 0.002 * c.expected);
    }
  }
}

TEST(RoadLawTest, ApproachesTheTopSpeedWithoutReachingIt) {
  // A weak car whose top speed is far below the speed a quarter mile would
  // take: it creeps to within a hair of it over 5000 ft.
  const RoadTerms terms = TermsOf({"crawler", 2.0, 4000.0, 10.0, 0.015});
  const RoadRun run(terms, 5000.0, 10000.0);
  ASSERT_TRUE(run.finished());
  EXPECT_LT(run.end().speed, terms.topSpeed);
  EXPECT_GT(run.end().speed, 0.999 * terms.topSpeed);
  EXPECT_FALSE(run.AtSpeed(terms.topSpeed).has_value());
}

TEST(RoadLawTest, TimeLimitAndOutOfRunQuestionsGiveNothing) {
  const RoadTerms terms = TermsOf(kLawCases[0]);
  EXPECT_FALSE(RoadRun(terms, 1320.0, 5.0).finished());
  const RoadRun run(terms, 1320.0, 100.0);
  ASSERT_TRUE(run.finished());
  EXPECT_FALSE(run.AtDistance(1320.5).has_value());
  EXPECT_FALSE(run.AtTime(run.end().time + 0.01).has_value());
  EXPECT_FALSE(run.AtSpeed(run.end().speed + 0.01).has_value());
  EXPECT_FALSE(run.AtSpeed(-1.0).has_value());
  // The moment at a distance and at its time are one moment.
  const RoadPoint at = run.AtDistance(660.0).value();
  EXPECT_NEAR(run.AtTime(at.time).value().distance, 660.0, 1e-9);
  EXPECT_NEAR(run.AtSpeed(at.speed).value().distance, 660.0, 1e-9);
}

TEST(RoadLawTest, TermsWithoutAFiniteTopSpeedGiveNoTerms) {
  const VehicleSpec car{
      .horsepower = 200.0f, .dragCoefficient = 0.3f, .weightPounds = 3000.0f};
  FixedValues still{.law = Law::kRoad, .rollingResistance = 0.0f};
  const VehicleSpec noDrag{.horsepower = 200.0f, .weightPounds = 3000.0f};
  EXPECT_FALSE(FormRoadTerms(noDrag, 20.0f, still).has_value());
  VehicleSpec noPower = car;
  noPower.horsepower = 0.0f;
  EXPECT_FALSE(FormRoadTerms(noPower, 20.0f, FixedValues{}).has_value());
  VehicleSpec notANumber = car;
  notANumber.weightPounds = NAN;
  EXPECT_FALSE(FormRoadTerms(notANumber, 20.0f, FixedValues{}).has_value());
  EXPECT_TRUE(FormRoadTerms(car, 20.0f, still).has_value());
}

}  // namespace
}  // namespace quorvel
