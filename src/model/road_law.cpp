#include "model/road_law.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace quorvel {
namespace {

constexpr double kHorsepower = 550.0;  // ft*lbf/s
constexpr double kPercent = 100.0;
// Beyond this x, e^-x is below every double's resolution of 1: the speed
// is the top speed to the last bit, and the run goes no further.
constexpr double kLastX = 700.0;
constexpr int kNewtonSteps = 60;

bool FiniteNonNegative(double value) {
  return std::isfinite(value) && value >= 0.0;
}

// The integrands at speed v: dt/dx and, times v, ds/dx.
double TimeRate(const RoadTerms& terms, double v) {
  const double V = terms.topSpeed;
  return terms.mass * v /
         (terms.drag * (v * v + v * V + V * V) + terms.rolling);
}

double SpeedAt(const RoadTerms& terms, double x) {
  return -terms.topSpeed * std::expm1(-x);
}

// Simpson's rule from a to b: the time's and the distance's integrals.
struct Integrals {
  double time;
  double distance;
};
Integrals Simpson(const RoadTerms& terms, double a, double b) {
  const double va = SpeedAt(terms, a);
  const double vm = SpeedAt(terms, 0.5 * (a + b));
  const double vb = SpeedAt(terms, b);
  const double ga = TimeRate(terms, va);
  const double gm = TimeRate(terms, vm);
  const double gb = TimeRate(terms, vb);
  const double w = (b - a) / 6.0;
  return {w * (ga + 4.0 * gm + gb), w * (ga * va + 4.0 * gm * vm + gb * vb)};
}

}  // namespace

double RoadTopSpeed(double power, double drag, double rolling) {
  // c V^3 + r V - P rises and is convex for V > 0: Newton's method from
  // above the root comes down to it without overshooting, and each bound
  // below leaves out a positive term, so both are above it.
  double V = drag > 0.0 ? std::cbrt(power / drag) : power / rolling;
  if (drag > 0.0 && rolling > 0.0) V = std::min(V, power / rolling);
  for (int i = 0; i < kNewtonSteps; ++i) {
    const double next = V - (drag * V * V * V + rolling * V - power) /
                                (3.0 * drag * V * V + rolling);
    if (!(next < V)) break;
    V = next;
  }
  return V;
}

std::optional<RoadTerms> FormRoadTerms(const VehicleSpec& vehicle,
                                       float frontalArea,
                                       const FixedValues& fixed) {
  RoadTerms terms;
  const double weight = vehicle.weightPounds;
  terms.mass = weight / kStandardGravity;
  terms.power = kPowerInGears * fixed.drivetrainEfficiency / kPercent *
                vehicle.horsepower * kHorsepower * fixed.powerCorrection;
  terms.drag = 0.5 * fixed.airDensityFactor * vehicle.dragCoefficient *
               static_cast<double>(frontalArea);
  terms.rolling = static_cast<double>(fixed.rollingResistance) * weight;
  if (!std::isfinite(terms.mass) || !(terms.mass > 0.0) ||
      !std::isfinite(terms.power) || !(terms.power > 0.0) ||
      !FiniteNonNegative(terms.drag) || !FiniteNonNegative(terms.rolling) ||
      (terms.drag == 0.0 && terms.rolling == 0.0)) {
    return std::nullopt;
  }
  terms.topSpeed = RoadTopSpeed(terms.power, terms.drag, terms.rolling);
  if (!std::isfinite(terms.topSpeed) || !(terms.topSpeed > 0.0)) {
    return std::nullopt;
  }
  return terms;
}

RoadRun::RoadRun(const RoadTerms& terms, double feet, double timeLimit)
    : terms_(terms) {
  Panel panel{0.0, 0.0, 0.0};
  panels_.push_back(panel);
  for (std::size_t k = 1;; ++k) {
    const double x = static_cast<double>(k) * kRoadPanel;
    if (x > kLastX) return;
    const Integrals step = Simpson(terms_, panel.x, x);
    const Panel next{x, panel.time + step.time, panel.distance + step.distance};
    if (next.distance >= feet) {
      endX_ = SolveInPanel(panel, Along::kDistance, feet);
      RoadPoint end = PointAt(panel, endX_);
      if (end.time > timeLimit) return;
      end.distance = feet;
      end_ = end;
      return;
    }
    if (next.time > timeLimit) return;
    panels_.push_back(next);
    panel = next;
  }
}

RoadPoint RoadRun::PointAt(const Panel& panel, double x) const {
  const Integrals part = Simpson(terms_, panel.x, x);
  return {panel.time + part.time, panel.distance + part.distance,
          SpeedAt(terms_, x)};
}

double RoadRun::SolveInPanel(const Panel& panel, Along along,
                             double value) const {
  // Newton's method on the rule over [panel.x, x], kept within the panel
  // by halving where a step would leave what is known to hold the root.
  double low = panel.x;
  double high = panel.x + kRoadPanel;
  double x = 0.5 * (low + high);
  for (int i = 0; i < kNewtonSteps; ++i) {
    const RoadPoint point = PointAt(panel, x);
    const double reached = along == Along::kTime ? point.time : point.distance;
    if (reached == value) return x;
    (reached < value ? low : high) = x;
    const double rate = TimeRate(terms_, point.speed) *
                        (along == Along::kTime ? 1.0 : point.speed);
    double next = x + (value - reached) / rate;
    if (!(next > low && next < high)) next = 0.5 * (low + high);
    if (next == x) return x;
    x = next;
  }
  return x;
}

std::optional<RoadPoint> RoadRun::Find(Along along, double value) const {
  if (!end_ || value < 0.0) return std::nullopt;
  if (value == 0.0) return RoadPoint{};  // at rest
  if (value > (along == Along::kTime ? end_->time : end_->distance)) {
    return std::nullopt;
  }
  // The last panel that starts at or before `value`.
  const auto after = std::upper_bound(
      panels_.begin(), panels_.end(), value,
      [along](double v, const Panel& panel) {
        return v < (along == Along::kTime ? panel.time : panel.distance);
      });
  const Panel& panel = *(after - 1);
  return PointAt(panel, SolveInPanel(panel, along, value));
}

std::optional<RoadPoint> RoadRun::AtSpeed(double speed) const {
  if (!end_ || !(speed >= 0.0) || !(speed < terms_.topSpeed)) {
    return std::nullopt;
  }
  const double x = -std::log1p(-speed / terms_.topSpeed);
  if (x > endX_) return std::nullopt;
  const std::size_t index =
      std::min(static_cast<std::size_t>(x / kRoadPanel), panels_.size() - 1);
  return PointAt(panels_[index], x);
}

std::optional<RoadPoint> RoadRun::AtDistance(double feet) const {
  return Find(Along::kDistance, feet);
}

std::optional<RoadPoint> RoadRun::AtTime(double time) const {
  return Find(Along::kTime, time);
}

}  // namespace quorvel
