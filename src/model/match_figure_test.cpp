#include "model/match_figure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <string>
#include <utility>

#include "model/command_line_parameters.h"
#include "model/parameters.h"
#include "model/testing/sample_vehicles.h"

namespace quorvel {
namespace {

using testing::SlowestVehicle;

// glibc's printf rounds the exact binary value, ties to even: the report's
// rounding.
std::string PrintfThousandths(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
  std::string digits;
  for (const char c : std::string(text)) {
    if (c != '.') digits += c;
  }
  return digits == "-0000" ? "0000" : digits;
}

std::string ThousandthsText(std::int64_t thousandths) {
  char text[64];
  std::snprintf(text, sizeof text, "%s%04lld", thousandths < 0 ? "-" : "",
                static_cast<long long>(std::llabs(thousandths)));
  return text;
}

TEST(PrintedThousandthsTest, RoundsTheExactValueTiesToEven) {
  struct Case {
    float value;
    std::int64_t thousandths;
  };
  const Case cases[] = {
      {13.21f, 13210},
      {13.2105f, 13210},  // 13.21049976...
      {2.0625f, 2062},    // a tie, to the even neighbour
      {2.1875f, 2188},    // a tie, to the even neighbour
      {-2.0625f, -2062},
      {0.0004f, 0},
      {-0.0004f, 0},
      {0.0005f, 1},  // 0.000500000024...
      {16777216.0f, 16777216000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(PrintedThousandths(c.value), c.thousandths);
  }
}

TEST(PrintedThousandthsTest, AgreesWithPrintfOverManyBinades) {
  // Every 4099th bit pattern from 2^-12 to 2^40: all exponents, the ties
  // among them included.
  const std::uint32_t first = std::bit_cast<std::uint32_t>(0x1p-12f);
  const std::uint32_t last = std::bit_cast<std::uint32_t>(0x1p40f);
  for (std::uint32_t bits = first; bits < last; bits += 4099) {
    for (const float value :
         {std::bit_cast<float>(bits), -std::bit_cast<float>(bits)}) {
      const std::optional<std::int64_t> printed = PrintedThousandths(value);
      ASSERT_TRUE(printed.has_value());
      ASSERT_EQ(ThousandthsText(*printed), PrintfThousandths(value)) << value;
    }
  }
}

TEST(PrintedThousandthsTest, NothingForValuesNoFigureTakes) {
  const float inf = std::numeric_limits<float>::infinity();
  for (const float value :
       {std::numeric_limits<float>::quiet_NaN(), inf, -inf, 0x1p52f}) {
    EXPECT_FALSE(PrintedThousandths(value).has_value()) << value;
  }
  EXPECT_TRUE(PrintedThousandths(std::nextafter(0x1p52f, 0.0f)).has_value());
}

// Where PrintedThousandths has a value, the same; beyond it, every finite
// float still has its thousandths, exactly, far past the 64-bit range.
TEST(ExactThousandthsTest, EveryFiniteFloatHasItsThousandthsExactly) {
  const float largest = std::numeric_limits<float>::max();
  const struct {
    float value;
    std::optional<double> thousandths;
  } cases[] = {
      {13.2105f, 13210.0},
      {-2.0625f, -2062.0},
      {std::nextafter(0x1p52f, 0.0f), 0x1p52 * 1000.0 - 0x1p28 * 1000.0},
      {0x1p52f, 0x1p52 * 1000.0},
      {3.4e38f, 3.4e38f * 1000.0},
      {largest, (0x1p128 - 0x1p104) * 1000.0},
      {-largest, -(0x1p128 - 0x1p104) * 1000.0},
      {std::numeric_limits<float>::infinity(), std::nullopt},
      {std::numeric_limits<float>::quiet_NaN(), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ExactThousandths(c.value), c.thousandths);
  }
  // Exact: it gives the float back, from far past a 64-bit integer's range.
  const double largestThousandths = *ExactThousandths(largest);
  EXPECT_EQ(largestThousandths / 1000.0, static_cast<double>(largest));
  EXPECT_GT(largestThousandths, 0x1p63);
}

TEST(TargetFigureTest, SolvableParametersAndWhatTheyMove) {
  using enum ParameterId;
  const ParameterId solvable[] = {kHorsepower, kDragCoefficient,
                                  kWeight,     kWheelspinTime,
                                  kShiftTime,  kDrivetrainEfficiency};
  // The matchable figures a solvable parameter leaves alone: the top speed
  // is power against drag, and the trap speed is read on the run's steps,
  // before the wheelspin and the shifts are added to its times.
  const std::pair<FigureId, ParameterId> independent[] = {
      {FigureId::kTopSpeed, kWeight},
      {FigureId::kTopSpeed, kWheelspinTime},
      {FigureId::kTopSpeed, kShiftTime},
      {FigureId::kQuarterMileSpeed, kWheelspinTime},
      {FigureId::kQuarterMileSpeed, kShiftTime},
  };
  for (const Parameter& parameter : kCommandLineParameters) {
    const bool isSolvable =
        std::ranges::find(solvable, parameter.id) != std::end(solvable);
    EXPECT_EQ(IsSolvable(parameter.id), isSolvable) << parameter.column;
    for (const Figure& figure : kFigures) {
      if (!figure.matchable) continue;
      const bool depends =
          isSolvable &&
          std::ranges::find(independent, std::pair{figure.id, parameter.id}) ==
              std::end(independent);
      EXPECT_EQ(DependsOn(figure.id, parameter.id), depends)
          << parameter.column << " " << figure.column;
    }
  }
}

// The one independence the table declares holds in the model's arithmetic
// too: the printed top speed stays the same across the weights.
TEST(TargetFigureTest, TopSpeedDoesNotMoveWithTheWeight) {
  EXPECT_FALSE(DependsOn(FigureId::kTopSpeed, ParameterId::kWeight));
  VehicleSpec vehicle = DefaultVehicle();
  const std::optional<float> reference =
      FigureValue(EstimateVehicle(vehicle), FigureId::kTopSpeed);
  ASSERT_TRUE(reference.has_value());
  for (float weight = 1500.0f; weight <= 4500.0f; weight += 7.3f) {
    vehicle.weightPounds = weight;
    const std::optional<float> topSpeed =
        FigureValue(EstimateVehicle(vehicle), FigureId::kTopSpeed);
    ASSERT_TRUE(topSpeed.has_value());
    EXPECT_EQ(PrintedThousandths(*topSpeed), PrintedThousandths(*reference))
        << weight;
  }
}

TEST(FigureValueTest, AMarkNotPassedIsEmptyNotZero) {
  const Estimate estimate = EstimateVehicle(SlowestVehicle());
  EXPECT_TRUE(FigureValue(estimate, FigureId::kZeroToSixty).has_value());
  for (const FigureId figure :
       {FigureId::kZeroToEighty, FigureId::kZeroToHundred,
        FigureId::kSixtyToEighty}) {
    EXPECT_FALSE(FigureValue(estimate, figure).has_value());
    EXPECT_FALSE(FigureStep(estimate, figure).has_value());
  }
}

TEST(FigureValueTest, ReadsEachFigureAndItsStep) {
  const Estimate estimate = EstimateVehicle(DefaultVehicle());
  ASSERT_TRUE(estimate.figures.has_value());
  const QuarterMileRun& run = estimate.figures->run;
  struct Case {
    FigureId figure;
    float value;
    std::optional<std::int32_t> step;
  };
  const Case cases[] = {
      {FigureId::kQuarterMileTime, run.figures.quarterMileTime,
       run.steps.lastStep},
      {FigureId::kQuarterMileSpeed, run.figures.quarterMileSpeed,
       run.steps.lastStep},
      {FigureId::kZeroToSixty, run.figures.zeroToSixtyTime,
       run.steps.markSteps[0]},
      {FigureId::kZeroToEighty, run.figures.zeroToEightyTime,
       run.steps.markSteps[1]},
      {FigureId::kZeroToHundred, run.figures.zeroToHundredTime,
       run.steps.markSteps[2]},
      {FigureId::kTopSpeed, estimate.figures->topSpeed.topSpeed, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FigureValue(estimate, c.figure), c.value);
    EXPECT_EQ(FigureStep(estimate, c.figure), c.step);
  }
}

TEST(FigureValueTest, NoSolutionHasNoFigures) {
  VehicleSpec weak = DefaultVehicle();
  weak.horsepower = 4.5f;
  const Estimate estimate = EstimateVehicle(weak);
  for (const Figure& figure : kFigures) {
    // The frontal area needs no run.
    EXPECT_EQ(FigureValue(estimate, figure.id).has_value(),
              figure.id == FigureId::kFrontalArea)
        << figure.column;
  }
}

}  // namespace
}  // namespace quorvel
