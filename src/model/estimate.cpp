#include "model/estimate.h"

#include "model/frontal_area.h"
#include "model/top_speed.h"

namespace quorvel {

Estimate EstimateVehicle(const VehicleSpec& vehicle, const FixedValues& fixed) {
  Estimate estimate;
  estimate.frontalArea = FrontalArea(vehicle);
  std::optional<QuarterMileRun> run =
      RunQuarterMile(vehicle, estimate.frontalArea, fixed);
  if (run) {
    estimate.figures = VehicleFigures{
        *run, EstimateTopSpeed(vehicle, estimate.frontalArea, fixed)};
  }
  return estimate;
}

}  // namespace quorvel
