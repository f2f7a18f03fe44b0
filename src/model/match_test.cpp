/*
 * Tests MatchFigure against checks that do not use its search. One is a bit-pattern scan with the
 * located run around each answer's range; the other, near each end, is a reference that steps
 * through the run one step at a time. Most cases set the target to the figure the vehicle's own
 * value prints, so the answer must be an exact range that holds that value. Further cases cover
 * the two-tooth trap speed, a target no float prints, targets beyond the physical range, marks the
 * run never passes, the error messages, and mark targets, including marks placed at the report's
 * own speeds and distance, which must answer exactly as those figures do.
 */
#include "model/match.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "model/frontal_area.h"
#include "model/motion_law.h"
#include "model/parameters.h"
#include "model/quarter_mile.h"
#include "model/testing/sample_vehicles.h"
#include "model/top_speed.h"

namespace quorvel {
namespace {

using testing::LightVehicle;
using testing::SlowestVehicle;

// How far beyond a range the checks look: with the located run, and with
// the stepping reference at each end.
constexpr std::int64_t kScanMargin = 1000;
// Smaller than kScanMargin: ExpectReferenceAgrees runs the stepped reference for 101 floats around
// each of the two ends.
constexpr std::int64_t kReferenceMargin = 50;

// A fourth sample vehicle, with three of four available shifts used in the quarter mile. It serves
// the 0-100, wheelspin, shift-time and efficiency cases.
VehicleSpec MiddleVehicle() {
  return {.horsepower = 520.0f,
          .dragCoefficient = 0.33f,
          .weightPounds = 2750.0f,
          .grillArea = 6.5f,
          .windshieldArea = 11.0f,
          .windshieldAngle = 31.0f,
          .wheelspinTime = 1.6f,
          .availableShifts = 4,
          .quarterMileShifts = 3};
}

// A trace label such as "horsepower for quarter_mile_time_s".
std::string Name(ParameterId solve, FigureId figure) {
  return std::string(ParameterOf(solve).column) + " for " +
         std::string(FigureOf(figure).column);
}

// The vehicle with the dialogue's fixed values, as the tables below were
// chosen with.
VehicleInput Dialogue(const VehicleSpec& vehicle) { return {vehicle, {}}; }

// Takes the input by value, so SetValue changes only the copy returned.
VehicleInput With(VehicleInput vehicle, ParameterId solve, float value) {
  SetValue(vehicle, solve, value);
  return vehicle;
}

// Estimate has no equality of its own.
bool SameEstimate(const Estimate& a, const Estimate& b) {
  // The frontal area, the run's steps and figures, and the top speed are compared; the marks are
  // not, since no comparison below needs them.
  if (a.frontalArea != b.frontalArea) return false;
  // When either estimate has no figures, they match only if both have none.
  if (!a.figures || !b.figures) return !a.figures && !b.figures;
  return a.figures->run.steps == b.figures->run.steps &&
         a.figures->run.figures == b.figures->run.figures &&
         a.figures->topSpeed == b.figures->topSpeed;
}

// Empty when the estimate lacks the figure or the float is too large to print.
std::optional<std::int64_t> Printed(const Estimate& estimate,
                                    const TargetFigure& figure) {
  const std::optional<float> value = TargetValue(estimate, figure);
  return value ? PrintedThousandths(*value) : std::nullopt;
}

// Builds the figure the way the search does, through EstimateForTarget, so a mark target is
// measured too.
std::optional<std::int64_t> LocatedFigure(const MatchRequest& request,
                                          float value) {
  const VehicleInput vehicle = With(request.vehicle, request.solve, value);
  return Printed(EstimateForTarget(vehicle, request.figure), request.figure);
}

// The same figure with the run stepped through one step at a time.
std::optional<std::int64_t> SteppedFigure(const MatchRequest& request,
                                          float value) {
  // The reference skips the run locator, stepping through the run and filling the estimate by
  // hand.
  const VehicleInput input = With(request.vehicle, request.solve, value);
  const VehicleSpec& vehicle = input.spec;
  const FixedValues& fixed = input.fixed;
  Estimate estimate;
  estimate.frontalArea = FrontalArea(vehicle);
  // Figures are set only when StepThroughRun finds a run. Otherwise they stay empty, as they do
  // without a solution.
  if (const auto run = StepThroughRun(
          FormLawTerms(vehicle, estimate.frontalArea, fixed), vehicle, fixed)) {
    // The marks are left empty, so the reference can only read figures-table targets; each call
    // below passes one.
    estimate.figures = VehicleFigures{
        *run, EstimateTopSpeed(vehicle, estimate.frontalArea, fixed), {}};
  }
  return Printed(estimate, request.figure);
}

// The float `offset` bit patterns away from `value`, when it lies within
// the solved parameter's accepted range.
std::optional<float> Neighbour(ParameterId solve, float value,
                               std::int64_t offset) {
  const Parameter& parameter = ParameterOf(solve);
  // The sum is computed in 64 bits and then cast back to 32 bits. For positive floats, bit
  // patterns run in the same order as values, so an offset of +1 is the next larger float.
  const float neighbour = std::bit_cast<float>(static_cast<std::uint32_t>(
      std::int64_t{std::bit_cast<std::uint32_t>(value)} + offset));
  // Floats outside the physical range, including any negative or non-finite pattern an offset
  // reaches, give nothing.
  if (!InRange(parameter, neighbour, RangeSet::kPhysical)) return std::nullopt;
  return neighbour;
}

// The first and last floats that print the target, scanning from `margin`
// floats below `low` to `margin` floats above `high`.
struct ScannedRange {
  // Empty when no float scanned prints the target.
  std::optional<float> first;
  std::optional<float> last;
};
ScannedRange Scan(const MatchRequest& request, float low, float high,
                  std::int64_t margin) {
  ScannedRange range;
  // The number of bit-pattern steps from low to high, so high is offset span from low.
  const std::int64_t span = std::bit_cast<std::uint32_t>(high) -
                            std::int64_t{std::bit_cast<std::uint32_t>(low)};
  // Covers margin floats outside each end, so a range that ends too early or too late fails the
  // comparison of first and last.
  for (std::int64_t offset = -margin; offset <= span + margin; ++offset) {
    const std::optional<float> value = Neighbour(request.solve, low, offset);
    if (!value) continue;
    // An empty figure never equals the target.
    if (LocatedFigure(request, *value) == request.targetThousandths) {
      // Only the outermost matches are kept, so a gap between two teeth inside the range passes
      // unnoticed, as intended.
      if (!range.first) range.first = *value;
      range.last = *value;
    }
  }
  return range;
}

// Near each end of an exact range, the stepping reference prints the same
// as the located run, and the target inside the range's end only.
void ExpectReferenceAgrees(const MatchRequest& request,
                           const MatchAnswer& answer) {
  // outward is -1 at low and +1 at high, and marks which side of each end lies outside the range.
  for (const auto& [end, outward] :
       {std::pair{answer.low, -1}, std::pair{answer.high, 1}}) {
    for (std::int64_t offset = -kReferenceMargin; offset <= kReferenceMargin;
         ++offset) {
      const std::optional<float> value = Neighbour(request.solve, end, offset);
      if (!value) continue;
      const std::optional<std::int64_t> stepped =
          SteppedFigure(request, *value);
      // The located run and the stepping reference must print the same at every float checked.
      EXPECT_EQ(stepped, LocatedFigure(request, *value)) << *value;
      // The end itself prints the target, and every float beyond it must not. Floats inward are
      // left unchecked, because between two teeth they may print other speeds.
      if (offset == 0) {
        EXPECT_EQ(stepped, request.targetThousandths);
      } else if (offset * outward > 0) {
        EXPECT_NE(stepped, request.targetThousandths) << *value;
      }
    }
  }
}

struct ExactCase {
  const char* vehicleName;
  VehicleSpec vehicle;
  ParameterId solve;
  FigureId figure;
};

// The target is each vehicle's own printed figure, so the answer must be an
// exact range that holds the vehicle's own value.
TEST(MatchFigureTest, ExactRangesAgreeWithAScanAndTheReference) {
  constexpr ParameterId kPower = ParameterId::kHorsepower;
  constexpr ParameterId kWeight = ParameterId::kWeight;
  constexpr ParameterId kDrag = ParameterId::kDragCoefficient;
  constexpr ParameterId kWheelspin = ParameterId::kWheelspinTime;
  constexpr ParameterId kShift = ParameterId::kShiftTime;
  constexpr ParameterId kEfficiency = ParameterId::kDrivetrainEfficiency;
  constexpr FigureId kTime = FigureId::kQuarterMileTime;
  constexpr FigureId kTrap = FigureId::kQuarterMileSpeed;
  constexpr FigureId kSixty = FigureId::kZeroToSixty;
  constexpr FigureId kHundred = FigureId::kZeroToHundred;
  constexpr FigureId kTop = FigureId::kTopSpeed;
  const ExactCase cases[] = {
      {"default", DefaultVehicle(), kPower, kTime},
      {"default", DefaultVehicle(), kPower, kTrap},
      {"default", DefaultVehicle(), kPower, kSixty},
      {"default", DefaultVehicle(), kPower, kTop},
      {"default", DefaultVehicle(), kWeight, kTime},
      {"default", DefaultVehicle(), kWeight, kTrap},
      {"default", DefaultVehicle(), kWeight, kHundred},
      {"default", DefaultVehicle(), kDrag, kTime},
      {"default", DefaultVehicle(), kDrag, kTrap},
      {"default", DefaultVehicle(), kDrag, kTop},
      {"light", LightVehicle(2), kPower, kTime},
      {"light", LightVehicle(2), kPower, kTrap},
      {"light", LightVehicle(2), kWeight, kTrap},
      {"light", LightVehicle(2), kWeight, kSixty},
      {"light", LightVehicle(2), kDrag, kTrap},
      {"light", LightVehicle(2), kDrag, kTop},
      {"slowest", SlowestVehicle(), kPower, kTime},
      {"slowest", SlowestVehicle(), kPower, kTrap},
      {"slowest", SlowestVehicle(), kWeight, kTime},
      {"slowest", SlowestVehicle(), kDrag, kTrap},
      {"middle", MiddleVehicle(), kPower, kHundred},
      {"middle", MiddleVehicle(), kPower, kTrap},
      {"middle", MiddleVehicle(), kWeight, kTime},
      {"middle", MiddleVehicle(), kDrag, kTime},
      {"middle", MiddleVehicle(), kDrag, kTop},
      {"default", DefaultVehicle(), kWheelspin, kSixty},
      {"middle", MiddleVehicle(), kWheelspin, kTime},
      {"default", DefaultVehicle(), kShift, kTime},
      {"middle", MiddleVehicle(), kShift, kSixty},
      {"default", DefaultVehicle(), kEfficiency, kTrap},
      {"light", LightVehicle(2), kEfficiency, kTop},
      {"middle", MiddleVehicle(), kEfficiency, kTime},
  };
  for (const ExactCase& c : cases) {
    SCOPED_TRACE(c.vehicleName + (" vehicle, " + Name(c.solve, c.figure)));
    // Every solvable parameter is held as a float, so get<float> holds for all the cases listed.
    const float own = std::get<float>(GetValue(Dialogue(c.vehicle), c.solve));
    // The target starts at 0 as a placeholder; LocatedFigure does not read it, and it is replaced
    // right below.
    MatchRequest request{.vehicle = Dialogue(c.vehicle),
                         .solve = c.solve,
                         .figure = c.figure,
                         .targetThousandths = 0};
    // The target is the figure the vehicle's own value prints, so a correct answer is exact and
    // holds own.
    const std::optional<std::int64_t> target = LocatedFigure(request, own);
    ASSERT_TRUE(target.has_value());
    request.targetThousandths = *target;

    const auto answer = MatchFigure(request);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->status, MatchStatus::kExact);
    EXPECT_LE(answer->low, own);
    EXPECT_GE(answer->high, own);
    // With 1000 floats scanned outside each end, the scan must find the same two ends the search
    // returned.
    const ScannedRange scanned =
        Scan(request, answer->low, answer->high, kScanMargin);
    EXPECT_EQ(scanned.first, answer->low);
    EXPECT_EQ(scanned.last, answer->high);
    ExpectReferenceAgrees(request, *answer);

    // The value is the float nearest the middle, and the figures are its.
    const double middle =
        (static_cast<double>(answer->low) + answer->high) / 2.0;
    // Matches MatchAnswer's rule that the value is the float nearest the midpoint of low and high.
    EXPECT_EQ(answer->value, static_cast<float>(middle));
    const VehicleInput atValue =
        With(Dialogue(c.vehicle), c.solve, answer->value);
    // The answer's estimate must equal a fresh one made at the value with the vehicle's fixed
    // values.
    EXPECT_TRUE(SameEstimate(answer->estimate,
                             EstimateVehicle(atValue.spec, atValue.fixed)));
  }
}

// 13.210 s is the default vehicle's printed elapsed time, so the range must contain its own 345
// hp.
TEST(MatchFigureTest, DefaultElapsedTimeGivesTheDefaultPower) {
  const auto answer = MatchFigure({.vehicle = Dialogue(DefaultVehicle()),
                                   .solve = ParameterId::kHorsepower,
                                   .figure = FigureId::kQuarterMileTime,
                                   .targetThousandths = 13210});
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->status, MatchStatus::kExact);
  EXPECT_LE(answer->low, 345.0f);
  EXPECT_GE(answer->high, 345.0f);
}

// The trap speed grows while the run keeps its last step and drops back
// when it loses one, so a speed can be printed on two neighbouring teeth;
// the range covers both, and the values between them print other speeds.
TEST(MatchFigureTest, TrapSpeedRangeSpansBothTeeth) {
  // 107.588 mph, a trap speed printed on two neighbouring teeth of the default vehicle's power.
  const MatchRequest request{.vehicle = Dialogue(DefaultVehicle()),
                             .solve = ParameterId::kHorsepower,
                             .figure = FigureId::kQuarterMileSpeed,
                             .targetThousandths = 107588};
  const auto answer = MatchFigure(request);
  ASSERT_TRUE(answer.has_value());
  ASSERT_EQ(answer->status, MatchStatus::kExact);
  const VehicleSpec atLow =
      With(request.vehicle, request.solve, answer->low).spec;
  const VehicleSpec atHigh =
      With(request.vehicle, request.solve, answer->high).spec;
  // The low end's run takes one step more than the high end's, so the ends lie on neighbouring
  // teeth.
  EXPECT_EQ(EstimateVehicle(atLow).figures->run.steps.lastStep,
            EstimateVehicle(atHigh).figures->run.steps.lastStep + 1);
  const ScannedRange scanned =
      Scan(request, answer->low, answer->high, kScanMargin);
  EXPECT_EQ(scanned.first, answer->low);
  EXPECT_EQ(scanned.last, answer->high);
}

// With 10 000 s per shift the elapsed time is near 20 000 s, where floats
// lie about 2 ms apart: 20011.810 is printed by no value.
TEST(MatchFigureTest, AFigureNoValuePrintsLiesBetweenTwoNeighbours) {
  MatchRequest request{.vehicle = Dialogue(DefaultVehicle()),
                       .solve = ParameterId::kHorsepower,
                       .figure = FigureId::kQuarterMileTime,
                       .targetThousandths = 20011810};
  // A 10 000 s shift time pushes the elapsed time near 20 000 s, where consecutive floats print
  // about 2 ms apart.
  request.vehicle.fixed.shiftTime = 10000.0f;
  const auto answer = MatchFigure(request);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->status, MatchStatus::kBetween);
  // The two ends are consecutive floats, one on each side of the target.
  EXPECT_EQ(Neighbour(request.solve, answer->low, 1), answer->high);
  const std::optional<std::int64_t> atLow = LocatedFigure(request, answer->low);
  const std::optional<std::int64_t> atHigh =
      LocatedFigure(request, answer->high);
  ASSERT_TRUE(atLow && atHigh);
  // More power, a shorter time: the target lies strictly between.
  EXPECT_GT(*atLow, request.targetThousandths);
  EXPECT_LT(*atHigh, request.targetThousandths);
  // Both are 1 ms away: the tie goes to the lower value.
  EXPECT_EQ(answer->value, answer->low);
  // The estimate belongs to the chosen value, so it prints low's figure and not the target.
  EXPECT_EQ(Printed(answer->estimate, request.figure), atLow);
  const ScannedRange scanned =
      Scan(request, answer->low, answer->high, kScanMargin);
  // No float near the pair prints the target, which confirms kBetween.
  EXPECT_FALSE(scanned.first.has_value());
}

struct OutOfReachCase {
  const char* name;
  VehicleSpec vehicle;
  ParameterId solve;
  FigureId figure;
  double targetThousandths;
  float limit;
};

TEST(MatchFigureTest, TargetsBeyondTheRangeAnswerItsLimit) {
  // Each limit is the end of the physical range on the target's side: most power or least weight
  // for a quicker car, and least power or most drag for a slower one.
  const OutOfReachCase cases[] = {
      {"too quick for 5000 hp", DefaultVehicle(), ParameterId::kHorsepower,
       FigureId::kQuarterMileTime, 3000, 5000.0f},
      {"too slow for 1 hp", DefaultVehicle(), ParameterId::kHorsepower,
       FigureId::kQuarterMileTime, 300000, 1.0f},
      {"too fast a trap for 200 lb", DefaultVehicle(), ParameterId::kWeight,
       FigureId::kQuarterMileSpeed, 500000, 200.0f},
      {"too low a top speed for drag 1.5", LightVehicle(2),
       ParameterId::kDragCoefficient, FigureId::kTopSpeed, 50000, 1.5f},
      // The largest floats' thousandths, held as they are.
      {"the slowest time a float holds", DefaultVehicle(),
       ParameterId::kHorsepower, FigureId::kQuarterMileTime,
       static_cast<double>(std::numeric_limits<float>::max()) * 1000.0, 1.0f},
      {"the quickest time a float holds", DefaultVehicle(),
       ParameterId::kHorsepower, FigureId::kQuarterMileTime,
       static_cast<double>(-std::numeric_limits<float>::max()) * 1000.0,
       5000.0f},
      {"the fastest trap a float holds", DefaultVehicle(), ParameterId::kWeight,
       FigureId::kQuarterMileSpeed,
       static_cast<double>(std::numeric_limits<float>::max()) * 1000.0, 200.0f},
  };
  for (const OutOfReachCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The command line's run: 1 hp takes longer than the dialogue's 45 s.
    const VehicleInput vehicle{c.vehicle, kCommandLineFixedValues};
    // countShifts keeps its default false, so the vehicle's own quarter-mile shift count is used.
    const auto answer =
        MatchFigure({vehicle, c.solve, c.figure, c.targetThousandths});
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->status, MatchStatus::kOutOfReach);
    // Out of reach collapses the range onto the limit itself.
    EXPECT_EQ(answer->low, c.limit);
    EXPECT_EQ(answer->high, c.limit);
    EXPECT_EQ(answer->value, c.limit);
    const VehicleInput atLimit = With(vehicle, c.solve, c.limit);
    EXPECT_TRUE(SameEstimate(answer->estimate,
                             EstimateVehicle(atLimit.spec, atLimit.fixed)));
  }
}

// The default car passes 100 mph within the quarter mile only above about
// 277 hp: a 30 s time to 100 mph is beyond every value, and the answer is
// the last value at which the mark is still passed, never an empty figure
// read as 0.
TEST(MatchFigureTest, AnUnreachedMarkIsBeyondReach) {
  const MatchRequest request{.vehicle = Dialogue(DefaultVehicle()),
                             .solve = ParameterId::kHorsepower,
                             .figure = FigureId::kZeroToHundred,
                             .targetThousandths = 30000};
  const auto answer = MatchFigure(request);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->status, MatchStatus::kOutOfReach);
  // For kOutOfReach the value is always low.
  EXPECT_EQ(answer->low, answer->value);
  const std::optional<std::int64_t> reached =
      Printed(answer->estimate, request.figure);
  ASSERT_TRUE(reached.has_value());
  // Even at the weakest power that still passes 100 mph, the time is under 30 s, so no value
  // reaches the target.
  EXPECT_LT(*reached, request.targetThousandths);
  // One float less power no longer passes the mark in either run, so the answer is the very edge
  // and not a value whose figure is empty.
  const std::optional<float> weaker =
      Neighbour(request.solve, answer->value, -1);
  ASSERT_TRUE(weaker.has_value());
  EXPECT_FALSE(LocatedFigure(request, *weaker).has_value());
  EXPECT_FALSE(SteppedFigure(request, *weaker).has_value());
}

// The slowest car at 40 hp passes 80 mph at no drag coefficient: the answer
// is the limit towards a faster car, with the figure left empty.
TEST(MatchFigureTest, AMarkNeverReachedAnswersTheFastLimitEmpty) {
  VehicleSpec weak = SlowestVehicle();
  weak.horsepower = 40.0f;
  const MatchRequest request{.vehicle = Dialogue(weak),
                             .solve = ParameterId::kDragCoefficient,
                             .figure = FigureId::kZeroToEighty,
                             .targetThousandths = 20000};
  const auto answer = MatchFigure(request);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->status, MatchStatus::kOutOfReach);
  // 0.05, the lowest drag coefficient, is the limit towards a faster car; the car still never
  // reaches 80 mph there.
  EXPECT_EQ(answer->value, 0.05f);
  EXPECT_FALSE(TargetValue(answer->estimate, request.figure).has_value());
}

struct ErrorCase {
  const char* name;
  VehicleSpec vehicle;
  ParameterId solve;
  FigureId figure;
  std::string error;
};

TEST(MatchFigureTest, RequestsThatCannotBeSolvedAreErrors) {
  // The accepted list is SolvableColumns: the six solvable columns in the command line's order.
  const std::string kNotSolvable =
      "the parameter cannot be solved for (accepted: horsepower, "
      "drag_coefficient, weight_lb, wheelspin_time_s, shift_time_s, "
      "drivetrain_efficiency_pct)";
  const std::string kTopSpeedIndependent =
      "top_speed_mph does not depend on weight_lb, so it cannot be solved "
      "from it";
  const std::string kTrapIndependent =
      "quarter_mile_speed_mph does not depend on shift_time_s, so it cannot "
      "be solved from it";
  const std::string kNoShift =
      "with no quarter-mile shift, quarter_mile_time_s does not depend on "
      "shift_time_s";
  const std::string kVehicleNotAccepted = "the vehicle is not accepted";
  VehicleSpec hugeGrill = DefaultVehicle();
  hugeGrill.grillArea = 150.0f;
  VehicleSpec badShifts = DefaultVehicle();
  badShifts.quarterMileShifts = 6;
  VehicleSpec unusedWeight = DefaultVehicle();
  unusedWeight.weightPounds = 99999.0f;  // ignored: it is the solved one
  const ErrorCase cases[] = {
      {"grill area", DefaultVehicle(), ParameterId::kGrillArea,
       FigureId::kQuarterMileTime, kNotSolvable},
      {"shifts", DefaultVehicle(), ParameterId::kQuarterMileShifts,
       FigureId::kQuarterMileTime, kNotSolvable},
      {"top speed by weight", DefaultVehicle(), ParameterId::kWeight,
       FigureId::kTopSpeed, kTopSpeedIndependent},
      {"trap speed by shift time", DefaultVehicle(), ParameterId::kShiftTime,
       FigureId::kQuarterMileSpeed, kTrapIndependent},
      {"no quarter-mile shift", LightVehicle(0), ParameterId::kShiftTime,
       FigureId::kQuarterMileTime, kNoShift},
      {"grill out of range", hugeGrill, ParameterId::kHorsepower,
       FigureId::kQuarterMileTime, kVehicleNotAccepted},
      {"shifts that do not fit", badShifts, ParameterId::kHorsepower,
       FigureId::kQuarterMileTime, kVehicleNotAccepted},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The target 13210 only fills the request; each error is expected whatever its value.
    const auto answer =
        MatchFigure({Dialogue(c.vehicle), c.solve, c.figure, 13210});
    ASSERT_FALSE(answer.has_value());
    EXPECT_EQ(answer.error(), c.error);
  }
  // A weight far out of range is accepted because the weight is the parameter being solved, whose
  // given value is ignored.
  EXPECT_TRUE(MatchFigure({Dialogue(unusedWeight), ParameterId::kWeight,
                           FigureId::kQuarterMileTime, 13210})
                  .has_value());
}

// Marks as --marks forms them: the threshold or distance, the share of the
// shift time and the columns.
Mark SpeedMarkAt(float feetPerSecond, double mph, std::string stem) {
  Mark mark;
  mark.kind = Mark::Kind::kSpeed;
  // The threshold is paired with the shift share for its speed in mph. Only a distance mark gets a
  // speed column, since only there can the speed be read.
  mark.upper = {feetPerSecond, SpeedShiftShare(mph)};
  mark.timeColumn = "time_to_" + stem + "_s";
  return mark;
}

Mark DistanceMarkAt(double feet, std::string stem) {
  Mark mark;
  mark.kind = Mark::Kind::kDistance;
  mark.feet = feet;
  // The shift share is computed from the distance in feet, as --marks does.
  mark.distanceShare = DistanceShiftShare(feet);
  mark.timeColumn = "time_to_" + stem + "_s";
  mark.speedColumn = "speed_at_" + stem + "_mph";
  return mark;
}

MarkReading TimeAt(Mark mark) { return {std::move(mark), false}; }
MarkReading SpeedAt(Mark mark) { return {std::move(mark), true}; }

// 100 km/h in ft/s: 100 * 3125 / 3429, rounded to float.
constexpr float kHundredKmh = 91.1344452f;

struct SameAsFigureCase {
  const char* vehicleName;
  VehicleSpec vehicle;
  ParameterId solve;
  FigureId figure;
  MarkReading mark;
};

// The marks at the report's own speeds and at the quarter mile print the
// report's figures bit for bit, at the same steps: solving from them must
// give the very answer the figure gives.
TEST(MatchFigureTest, MarksAtTheReportsMarksAnswerAsItsFigures) {
  const Mark hundred =
      SpeedMarkAt(SpeedMarkOf(SpeedMark::kHundred).threshold, 100.0, "100_mph");
  const Mark sixty =
      SpeedMarkAt(SpeedMarkOf(SpeedMark::kSixty).threshold, 60.0, "60_mph");
  const Mark quarter = DistanceMarkAt(1320.0, "1320_ft");
  const SameAsFigureCase cases[] = {
      {"default", DefaultVehicle(), ParameterId::kHorsepower,
       FigureId::kZeroToHundred, TimeAt(hundred)},
      {"default", DefaultVehicle(), ParameterId::kHorsepower,
       FigureId::kQuarterMileTime, TimeAt(quarter)},
      {"default", DefaultVehicle(), ParameterId::kHorsepower,
       FigureId::kQuarterMileSpeed, SpeedAt(quarter)},
      {"light", LightVehicle(2), ParameterId::kWeight,
       FigureId::kQuarterMileSpeed, SpeedAt(quarter)},
      {"middle", MiddleVehicle(), ParameterId::kShiftTime,
       FigureId::kZeroToSixty, TimeAt(sixty)},
      {"middle", MiddleVehicle(), ParameterId::kWheelspinTime,
       FigureId::kQuarterMileTime, TimeAt(quarter)},
      {"slowest", SlowestVehicle(), ParameterId::kDragCoefficient,
       FigureId::kQuarterMileTime, TimeAt(quarter)},
  };
  for (const SameAsFigureCase& c : cases) {
    SCOPED_TRACE(c.vehicleName + (" vehicle, " + Name(c.solve, c.figure)));
    const float own = std::get<float>(GetValue(Dialogue(c.vehicle), c.solve));
    MatchRequest byFigure{.vehicle = Dialogue(c.vehicle),
                          .solve = c.solve,
                          .figure = c.figure,
                          .targetThousandths = 0};
    const std::optional<std::int64_t> target = LocatedFigure(byFigure, own);
    ASSERT_TRUE(target.has_value());
    byFigure.targetThousandths = static_cast<double>(*target);
    MatchRequest byMark = byFigure;
    byMark.figure = c.mark;
    // At the vehicle's own value, the mark must print the same thousandths as the report's figure
    // before the answers are compared.
    ASSERT_EQ(LocatedFigure(byMark, own), target);

    const auto expected = MatchFigure(byFigure);
    const auto answer = MatchFigure(byMark);
    ASSERT_TRUE(expected.has_value());
    ASSERT_TRUE(answer.has_value()) << answer.error();
    // Every part of the answer must match bit for bit: status, both ends, the value, and the
    // printed figure of the estimate.
    EXPECT_EQ(answer->status, expected->status);
    EXPECT_EQ(answer->low, expected->low);
    EXPECT_EQ(answer->high, expected->high);
    EXPECT_EQ(answer->value, expected->value);
    EXPECT_EQ(Printed(answer->estimate, byMark.figure),
              Printed(expected->estimate, byFigure.figure));
  }
}

struct MarkCase {
  const char* name;
  VehicleSpec vehicle;
  ParameterId solve;
  MarkReading mark;
};

// Marks the report has no figure of: each vehicle's own mark figure as the
// target gives an exact range that holds its own value, and a scan around
// the range finds the same ends.
TEST(MatchFigureTest, MarkTargetsGiveTheRangeAScanFinds) {
  const Mark eighth = DistanceMarkAt(660.0, "660_ft");
  const Mark sixtyFeet = DistanceMarkAt(60.0, "60_ft");
  // The mark's speed is passed in ft/s and its mph equivalent sets the shift share.
  const Mark hundredKmh = SpeedMarkAt(kHundredKmh, 100.0 / 1.609344, "100_kmh");
  const MarkCase cases[] = {
      {"eighth time by power", DefaultVehicle(), ParameterId::kHorsepower,
       TimeAt(eighth)},
      {"eighth speed by power", DefaultVehicle(), ParameterId::kHorsepower,
       SpeedAt(eighth)},
      {"eighth speed by weight", LightVehicle(2), ParameterId::kWeight,
       SpeedAt(eighth)},
      {"eighth time by shift time", MiddleVehicle(), ParameterId::kShiftTime,
       TimeAt(eighth)},
      {"60 ft by wheelspin", DefaultVehicle(), ParameterId::kWheelspinTime,
       TimeAt(sixtyFeet)},
      {"0-100 km/h by weight", DefaultVehicle(), ParameterId::kWeight,
       TimeAt(hundredKmh)},
      {"0-100 km/h by drag", MiddleVehicle(), ParameterId::kDragCoefficient,
       TimeAt(hundredKmh)},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.name);
    const float own = std::get<float>(GetValue(Dialogue(c.vehicle), c.solve));
    MatchRequest request{.vehicle = Dialogue(c.vehicle),
                         .solve = c.solve,
                         .figure = c.mark,
                         .targetThousandths = 0};
    const std::optional<std::int64_t> target = LocatedFigure(request, own);
    ASSERT_TRUE(target.has_value());
    request.targetThousandths = static_cast<double>(*target);

    const auto answer = MatchFigure(request);
    ASSERT_TRUE(answer.has_value()) << answer.error();
    EXPECT_EQ(answer->status, MatchStatus::kExact);
    EXPECT_LE(answer->low, own);
    EXPECT_GE(answer->high, own);
    // Both ends print it; the value between them may lie between two teeth
    // of a speed.
    EXPECT_EQ(LocatedFigure(request, answer->low), *target);
    EXPECT_EQ(LocatedFigure(request, answer->high), *target);
    const ScannedRange scanned =
        Scan(request, answer->low, answer->high, kScanMargin);
    EXPECT_EQ(scanned.first, answer->low);
    EXPECT_EQ(scanned.last, answer->high);
  }
}

// The slowest car at 40 hp passes 200 km/h at no drag coefficient: out of
// reach at the limit towards a faster car, the mark's time left empty.
TEST(MatchFigureTest, AMarkTheCarNeverReachesIsOutOfReach) {
  VehicleSpec weak = SlowestVehicle();
  weak.horsepower = 40.0f;
  // 200 km/h: 200 * 3125 / 3429 ft/s, rounded to float.
  const MatchRequest request{
      .vehicle = Dialogue(weak),
      .solve = ParameterId::kDragCoefficient,
      .figure = TimeAt(SpeedMarkAt(182.26889f, 200.0 / 1.609344, "200_kmh")),
      .targetThousandths = 20000};
  // Even at the lowest drag the car never reaches 200 km/h, so no value gives a figure.
  const auto answer = MatchFigure(request);
  ASSERT_TRUE(answer.has_value()) << answer.error();
  EXPECT_EQ(answer->status, MatchStatus::kOutOfReach);
  // With no value giving a figure, the answer is the limit towards a faster car, and the mark's
  // time stays empty.
  EXPECT_EQ(answer->value, 0.05f);
  EXPECT_FALSE(TargetValue(answer->estimate, request.figure).has_value());
}

struct MarkErrorCase {
  const char* name;
  VehicleSpec vehicle;
  ParameterId solve;
  MarkReading mark;
  std::string error;
};

TEST(MatchFigureTest, MarkTargetsThatCannotBeSolvedAreErrors) {
  // An interval mark built from a 100 km/h speed mark with a lower threshold added; it is not
  // matchable.
  Mark interval = SpeedMarkAt(kHundredKmh, 100.0 / 1.609344, "");
  interval.kind = Mark::Kind::kInterval;
  interval.lower = {72.9075546f, SpeedShiftShare(80.0 / 1.609344)};
  interval.timeColumn = "time_80_to_100_kmh_s";
  const Mark eighth = DistanceMarkAt(660.0, "660_ft");
  const MarkErrorCase cases[] = {
      {"an interval", DefaultVehicle(), ParameterId::kHorsepower,
       TimeAt(interval), "time_80_to_100_kmh_s is not a figure to match"},
      {"a distance's speed by shift time", DefaultVehicle(),
       ParameterId::kShiftTime, SpeedAt(eighth),
       "speed_at_660_ft_mph does not depend on shift_time_s, so it cannot "
       "be solved from it"},
      {"no quarter-mile shift", LightVehicle(0), ParameterId::kShiftTime,
       TimeAt(eighth),
       "with no quarter-mile shift, time_to_660_ft_s does not depend on "
       "shift_time_s"},
  };
  for (const MarkErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The target 8000 only fills the request; each error is expected whatever its value.
    const auto answer =
        MatchFigure({Dialogue(c.vehicle), c.solve, c.mark, 8000});
    ASSERT_FALSE(answer.has_value());
    EXPECT_EQ(answer.error(), c.error);
  }
}

// The display names MatchStatusName gives each status.
TEST(MatchFigureTest, StatusNames) {
  EXPECT_EQ(MatchStatusName(MatchStatus::kExact), "exact");
  EXPECT_EQ(MatchStatusName(MatchStatus::kBetween), "between");
  EXPECT_EQ(MatchStatusName(MatchStatus::kOutOfReach), "out of reach");
}

}  // namespace
}  // namespace quorvel
