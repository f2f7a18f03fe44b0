// A car drawn at random as the members of a request to /api/v1/, its
// values JSON numbers in the units of its system, and the same car as the
// command line is told it: each value a text with its unit where the
// system's unit is not the program's (--weight '1540 kg'), so that a test
// compares an answer under /api/v1/ with the command line's for the same
// car.

#ifndef QUORVEL_SERVER_TESTING_RANDOM_CAR_H_
#define QUORVEL_SERVER_TESTING_RANDOM_CAR_H_

#include <cmath>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

namespace quorvel::testing {

struct RandomCar {
  nlohmann::json numbers;  // "weight": 1540 with "units": "metric"
  nlohmann::json texts;    // "weight": "1540 kg"
};

// Within the accepted ranges, often outside the model's.
inline RandomCar DrawCar(std::mt19937& random, bool metric) {
  const auto uniform = [&random](double low, double high, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(
               std::uniform_real_distribution<double>(low, high)(random) *
               scale) /
           scale;
  };
  RandomCar car;
  const auto set = [&car](const char* member, double value, const char* unit) {
    car.numbers[member] = value;
    nlohmann::json text = value;
    car.texts[member] =
        *unit == 0 ? text : nlohmann::json(text.dump() + " " + unit);
  };
  set("horsepower", metric ? uniform(40, 800, 1) : uniform(60, 1100, 1),
      metric ? "kW" : "");
  set("weight", metric ? uniform(600, 3000, 0) : uniform(1300, 6500, 0),
      metric ? "kg" : "");
  set("drag-coefficient", uniform(0.2, 0.6, 3), "");
  if (random() % 2 == 0) {
    set("frontal-area", metric ? uniform(1.5, 3.0, 2) : uniform(16, 32, 1),
        metric ? "m2" : "");
  }
  if (random() % 3 == 0) {
    set("air-density",
        metric ? uniform(0.9, 1.3, 3) : uniform(0.0018, 0.0025, 4),
        metric ? "kg/m3" : "");
  }
  if (random() % 2 == 0) {
    car.numbers["available-shifts"] = car.texts["available-shifts"] =
        3 + static_cast<int>(random() % 5);
  }
  if (metric) car.numbers["units"] = car.texts["units"] = "metric";
  return car;
}

}  // namespace quorvel::testing

#endif  // QUORVEL_SERVER_TESTING_RANDOM_CAR_H_
