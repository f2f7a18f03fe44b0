/*
 * Works out a day's air density and its SAE J1349 power factor. Any temperature or pressure not
 * given is filled in from the standard atmosphere at the altitude.
 */
#include "model/weather.h"

#include <cmath>

namespace quorvel {
namespace {

constexpr double kDryAirConstant = 287.058;  // J/(kg K)
constexpr double kWaterVapourConstant = 461.495;
constexpr double kSeaLevelPressure = 101325.0;   // Pa
constexpr double kSeaLevelTemperature = 288.15;  // K
constexpr double kLapseRate = 0.0065;            // K/m
constexpr double kCelsiusZero = 273.15;

// Tetens' formula in pascals, taking kelvin and working in Celsius.
double SaturationPressure(double kelvin) {
  const double celsius = kelvin - kCelsiusZero;
  return 610.78 * std::exp(17.27 * celsius / (celsius + 237.3));
}

}  // namespace

Air AirOf(const Weather& weather) {
  const double h = weather.altitudeMetres;
  const double T =
      weather.temperatureKelvin.value_or(kSeaLevelTemperature - kLapseRate * h);
  const double p = weather.pressurePascals.value_or(
      kSeaLevelPressure * std::pow(1.0 - 2.25577e-5 * h, 5.25588));
  // The humidity scales the saturation pressure to give the vapour pressure. Dry air takes the
  // rest of the station pressure.
  const double vapour = weather.humidity * SaturationPressure(T);
  const double dry = p - vapour;
  Air air;
  air.density =
      dry / (kDryAirConstant * T) + vapour / (kWaterVapourConstant * T);
  // J1349 takes the dry-air pressure in kPa, so pascals are divided by 1000.
  const double factor =
      1.18 * (99.0 / (dry / 1000.0)) * std::sqrt(T / 298.0) - 0.18;
  // The factor is inverted, so an engine rated in reference air gives rating / CF.
  air.powerCorrection = 1.0 / factor;
  return air;
}

}  // namespace quorvel
