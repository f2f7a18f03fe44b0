// The air of a day's weather: its density, and the SAE J1349 factor that
// corrects an engine's rated power to it.
//
// Density: moist air as an ideal mixture of dry air and water vapour,
//   rho = pd / (Rd T) + pv / (Rv T),  pd = p - pv,
// Rd = 287.058 and Rv = 461.495 J/(kg K), T in kelvin, p the station
// pressure, pv = humidity x the saturation pressure of water at T
// (Tetens: 610.78 exp(17.27 t / (t + 237.3)) Pa, t in degrees Celsius).
// Without a pressure it is the International Standard Atmosphere's at the
// altitude, p = 101325 (1 - 2.25577e-5 h)^5.25588 Pa (h in m, up to
// 11 000 m); without a temperature, the standard atmosphere's there,
// 288.15 - 0.0065 h K.
//
// Power: SAE J1349 corrects a power measured in the day's air to its
// reference air (25 C, 99 kPa of dry air) by
//   CF = 1.18 (99 / pd) sqrt(T / 298) - 0.18,  pd in kPa;
// an engine rated in the reference air gives its rating / CF in the day's.
// The formula is for engines that breathe the air as it is; a
// turbocharged engine, whose boost makes up for thin air, loses less than
// it says, and the program does not tell the two apart.

#ifndef QUORVEL_MODEL_WEATHER_H_
#define QUORVEL_MODEL_WEATHER_H_

#include <optional>

namespace quorvel {

// A day's weather; a value not given is the standard atmosphere's at the
// altitude (0: sea level), the humidity 0.
struct Weather {
  double altitudeMetres = 0.0;
  std::optional<double> temperatureKelvin;
  std::optional<double> pressurePascals;
  double humidity = 0.0;  // relative, 0 to 1
};

struct Air {
  double density = 0.0;          // kg/m3
  double powerCorrection = 1.0;  // the rated power's factor, 1 / CF
};

// The air of `weather`. Precondition: altitude below 11 000 m, a
// temperature above 0 K, a pressure above the water's vapour pressure.
Air AirOf(const Weather& weather);

// kg/m3 in slug per cubic foot.
inline constexpr double kKilogramsPerCubicMetrePerSlugPerCubicFoot = 515.379;

}  // namespace quorvel

#endif  // QUORVEL_MODEL_WEATHER_H_
