/*
 * Evaluates one classic quarter-mile rule: the cube root of weight over power, computed in double,
 * multiplies the time constant and divides the speed constant.
 */
#include "model/classic_formulas.h"

#include <cmath>

namespace quorvel {

ClassicQuarterMile ApplyClassicRule(const ClassicRule& rule, float horsepower,
                                    float weightPounds) {
  const double weightPerPower =
      static_cast<double>(weightPounds) / static_cast<double>(horsepower);
  const double root = std::cbrt(weightPerPower);
  return {static_cast<float>(rule.timeConstant * root),
          static_cast<float>(rule.speedConstant / root)};
}

}  // namespace quorvel
