#include "model/weather.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

Weather AtAltitude(double metres) {
  Weather weather;
  weather.altitudeMetres = metres;
  return weather;
}

// The International Standard Atmosphere's density (kg/m3) at altitudes,
// as its tables give it to four figures, dry air.
TEST(WeatherTest, DryAirAtAltitudeIsTheStandardAtmospheres) {
  const struct {
    double metres;
    double density;
  } table[] = {{0.0, 1.2250},
               {1000.0, 1.1117},
               {2000.0, 1.0066},
               {3000.0, 0.9093},
               {5000.0, 0.7364}};
  for (const auto& row : table) {
    EXPECT_NEAR(AirOf(AtAltitude(row.metres)).density, row.density, 5e-4)
        << row.metres;
  }
}

TEST(WeatherTest, PowerIsUncorrectedInTheReferenceAirAndLessInThinner) {
  // 25 C and 99 kPa of dry air: J1349's reference.
  Weather referenceDay;
  referenceDay.temperatureKelvin = 298.15;
  referenceDay.pressurePascals = 99000.0;
  const Air reference = AirOf(referenceDay);
  EXPECT_NEAR(reference.powerCorrection, 1.0, 1e-3);
  // At 1600 m in the standard atmosphere (83.53 kPa, 277.75 K) the factor
  // is 1.18 x 99 / 83.53 x sqrt(277.75 / 298) - 0.18 = 1.1702: an engine
  // gives 1 / 1.1702 of its rating.
  const Air high = AirOf(AtAltitude(1600.0));
  EXPECT_NEAR(high.powerCorrection, 1.0 / 1.1702, 1e-3);
  // Sea-level standard air is denser and cooler than the reference.
  EXPECT_GT(AirOf({}).powerCorrection, 1.0);
}

TEST(WeatherTest, WaterVapourThinsTheAirAndTheEnginesShare) {
  Weather dry;
  dry.temperatureKelvin = 303.15;
  dry.pressurePascals = 101325.0;
  Weather humid = dry;
  humid.humidity = 1.0;
  // At 30 C saturated air holds 4243 Pa of vapour, which weighs
  // 4243 / 303.15 x (1 / 287.058 - 1 / 461.495) = 0.01843 kg/m3 less than
  // the dry air it takes the place of.
  EXPECT_NEAR(AirOf(dry).density - AirOf(humid).density, 0.01843, 2e-4);
  EXPECT_LT(AirOf(humid).powerCorrection, AirOf(dry).powerCorrection);
}

}  // namespace
}  // namespace quorvel
