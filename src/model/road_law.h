// The road law: a car's run from rest under
//
//   m dv/dt = P / v - c v^2 - r,
//
// P the power delivered at the wheels (rated power times the drivetrain
// efficiency times kPowerInGears, times the weather's correction), c half
// the air's density times drag coefficient times frontal area, r the
// rolling resistance times the weight. Unlike the classic law
// (motion_law.h) it is solved exactly, in double precision, and its
// distance, time and speed are one motion.
//
// Near rest the power-limited acceleration P / (m v) is unbounded, so the
// law is not stepped in time. It is integrated over the speed instead,
// where it is regular from rest on: dt = m v dv / F(v) with F(v) = P - c v^3
// - r v, whose value at rest is P. With V the top speed, the one root of
// F, F(v) = (V - v) G(v), G(v) = c (v^2 + v V + V^2) + r > 0, and the
// speed is written v = V (1 - e^-x): then
//
//   dt/dx = m v / G(v),  ds/dx = m v^2 / G(v),
//
// both smooth and bounded for every x >= 0, the top speed reached only as
// x grows without end. Near rest this is the drag-free closed form
// t = m v^2 / (2 P) exactly; no grip limit is applied (the launch
// allowance, the wheelspin time, stands for the launch, as in the classic
// law). The integrals are summed by Simpson's rule on panels of
// kRoadPanel in x; a point within a panel is found by Newton's method on
// the same rule over the part of the panel.

#ifndef QUORVEL_MODEL_ROAD_LAW_H_
#define QUORVEL_MODEL_ROAD_LAW_H_

#include <optional>
#include <vector>

#include "model/vehicle.h"

namespace quorvel {

// The share of rated power a car delivers through its gears, on average
// over a run: the engine runs below its peak after each upshift. Fitted on
// the shared road tests on the trap speed alone on a grid of 0.005
// (scripts/road_tests.py fit), each car left out of its own fit in the
// accuracy table.
inline constexpr double kPowerInGears = 0.855;
// Standard gravity, ft/s^2: the weight in pounds to slugs.
inline constexpr double kStandardGravity = 32.174;
// Sea-level standard air, 1.225 kg/m3, in slug per cubic foot: the road
// law's air density when neither a density nor the weather is given.
inline constexpr float kStandardAirDensity = 0.0023769f;
// The panel of the integration, in x (a power of two: its multiples are
// exact).
inline constexpr double kRoadPanel = 1.0 / 32.0;

// The per-vehicle constants of the road law, in ft, s, slug and lbf.
struct RoadTerms {
  double mass = 0.0;      // slugs
  double power = 0.0;     // ft*lbf/s at the wheels
  double drag = 0.0;      // c: the drag force is c v^2, lbf
  double rolling = 0.0;   // r: the rolling force, lbf
  double topSpeed = 0.0;  // V, ft/s: P = c V^3 + r V
};

// The terms of `vehicle` with `frontalArea` (square feet) under `fixed`
// (air density, drivetrain efficiency, rolling resistance, power
// correction). Empty when they give no motion with a finite top speed:
// a term not finite, mass or power not above 0, drag or rolling below 0,
// or both 0.
[[nodiscard]] std::optional<RoadTerms> FormRoadTerms(const VehicleSpec& vehicle,
                                                     float frontalArea,
                                                     const FixedValues& fixed);

// The root of power = drag + rolling: c V^3 + r V = P, ft/s.
// Precondition: power > 0, drag >= 0, rolling >= 0, not both 0.
double RoadTopSpeed(double power, double drag, double rolling);

// One moment of the run.
struct RoadPoint {
  double time = 0.0;      // s, from rest
  double distance = 0.0;  // ft
  double speed = 0.0;     // ft/s
};

// The run of one vehicle from rest up to a distance, integrated once and
// then asked for the moment it passes a speed, a distance or a time.
class RoadRun {
 public:
  // The run of `terms` until its distance reaches `feet`, unless its time
  // passes `timeLimit` (s) first.
  // Precondition: terms from FormRoadTerms, feet > 0.
  RoadRun(const RoadTerms& terms, double feet, double timeLimit);

  // Whether the run reached `feet` within the time limit.
  bool finished() const { return end_.has_value(); }
  // The moment at `feet`. Precondition: finished().
  const RoadPoint& end() const { return *end_; }

  // The moment the speed reaches `speed` (ft/s); empty when the run ends
  // first (or never reaches it: at or above the top speed).
  [[nodiscard]] std::optional<RoadPoint> AtSpeed(double speed) const;
  // The moment the distance reaches `feet`; empty beyond the run's end.
  [[nodiscard]] std::optional<RoadPoint> AtDistance(double feet) const;
  // The moment at `time` (s); empty beyond the run's end.
  [[nodiscard]] std::optional<RoadPoint> AtTime(double time) const;

 private:
  struct Panel {
    double x;  // where the panel starts
    double time;
    double distance;
  };
  enum class Along { kTime, kDistance };

  RoadPoint PointAt(const Panel& panel, double x) const;
  // The x within `panel` where the time or distance reaches `value`.
  double SolveInPanel(const Panel& panel, Along along, double value) const;
  std::optional<RoadPoint> Find(Along along, double value) const;

  RoadTerms terms_;
  // The starts of the panels walked, the last one holding the end.
  std::vector<Panel> panels_;
  std::optional<RoadPoint> end_;
  double endX_ = 0.0;
};

}  // namespace quorvel

#endif  // QUORVEL_MODEL_ROAD_LAW_H_
