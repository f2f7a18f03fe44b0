// The records the calculations share: a vehicle's nine parameters (or its
// frontal area given instead of three of them), the
// fixed values the calculations receive, and the figures they return.
//
// Units: feet, seconds, pounds (weight and force), miles per hour for the
// reported speeds. Every real is single precision: the figures depend on
// which intermediates are rounded to float, so keep these types as they are.

#ifndef QUORVEL_MODEL_VEHICLE_H_
#define QUORVEL_MODEL_VEHICLE_H_

#include <cstdint>
#include <optional>

namespace quorvel {

struct VehicleSpec {
  float horsepower = 0.0f;       // hp
  float dragCoefficient = 0.0f;  // dimensionless
  float weightPounds = 0.0f;     // lb
  float grillArea = 0.0f;        // square feet
  float windshieldArea = 0.0f;   // square feet
  float windshieldAngle = 0.0f;  // degrees
  float wheelspinTime = 0.0f;    // seconds
  std::int32_t availableShifts = 0;
  std::int32_t quarterMileShifts = 0;
  // Square feet, given directly instead of grill, windshield and angle,
  // which are then not read (the command line's --frontal-area).
  std::optional<float> frontalArea = std::nullopt;

  friend bool operator==(const VehicleSpec&, const VehicleSpec&) = default;
};

// The law of motion an estimate follows: the classic drag-corrected law
// (quarter_mile.h, top_speed.h), the program's own since its first
// figures, or the road law (road_law.h), integrated exactly with rolling
// resistance and a fitted share of the rated power.
enum class Law : std::uint8_t { kClassic, kRoad };

// The values every estimate uses; tests vary them to reach runs that no
// accepted vehicle reaches.
struct FixedValues {
  float airDensityFactor = 0.002f;     // slug per cubic foot
  float drivetrainEfficiency = 90.0f;  // percent
  float shiftTime = 0.7f;              // seconds lost per gear shift
  std::int32_t stepLimit = 45000;      // steps of the acceleration run
  // The road law's alone; the classic law reads none of these.
  Law law = Law::kClassic;
  float rollingResistance = 0.015f;  // rolling force per unit of weight
  float powerCorrection = 1.0f;      // the weather's factor on rated power
};

// The eight figures of the quarter-mile run. A crossing time whose speed
// mark is not passed within the quarter mile is 0.
struct QuarterMileFigures {
  float zeroToSixtyTime = 0.0f;       // s
  float zeroToEightyTime = 0.0f;      // s
  float sixtyToEightyTime = 0.0f;     // s
  float zeroToHundredTime = 0.0f;     // s
  float quarterMileTime = 0.0f;       // s
  float quarterMileSpeed = 0.0f;      // mph
  float quarterMileWindForce = 0.0f;  // lb
  float simulationDistance = 0.0f;    // ft

  friend bool operator==(const QuarterMileFigures&,
                         const QuarterMileFigures&) = default;
};

// The four figures of the top-speed estimate.
struct TopSpeedFigures {
  float topSpeed = 0.0f;           // mph
  float topSpeedTime = 0.0f;       // s
  float topSpeedDistance = 0.0f;   // ft
  float topSpeedWindForce = 0.0f;  // lb

  friend bool operator==(const TopSpeedFigures&,
                         const TopSpeedFigures&) = default;
};

}  // namespace quorvel

#endif  // QUORVEL_MODEL_VEHICLE_H_
