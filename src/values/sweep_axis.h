// The values one vehicle option takes in a sweep: a single value, a list
// "a,b,c" or a range "start:stop:step", with an optional unit at its end
// that applies to all of it ("1000:2000:100kg"). Range values are formed
// exactly in decimal (start + i*step) in the unit written and converted
// once, so 0.20:0.40:0.01 gives the 21 floats that typing 0.20, 0.21, ...
// 0.40 gives, and 500:1000:250kg those of 500kg, 750kg and 1000kg.

#ifndef QUORVEL_VALUES_SWEEP_AXIS_H_
#define QUORVEL_VALUES_SWEEP_AXIS_H_

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "model/parameters.h"

namespace quorvel::values {

class SweepAxis {
 public:
  ParameterId id() const { return id_; }
  // At least 1.
  std::int64_t count() const { return count_; }
  // Precondition: 0 <= index < count().
  ParameterValue At(std::int64_t index) const;
  // The least and the greatest of the values.
  ParameterValue Lowest() const;
  ParameterValue Highest() const;

 private:
  friend std::expected<SweepAxis, std::string> ReadSweepAxis(
      const Parameter& parameter, std::string_view text);

  ParameterId id_ = ParameterId::kHorsepower;
  // The unit a range's values are written in, each converted once from it.
  const Unit* unit_ = nullptr;
  std::int64_t count_ = 0;
  std::vector<ParameterValue> values_;  // a value or a list
  // A range: value i is (start_ + i * step_) * 10^exponent_.
  __int128 start_ = 0;
  __int128 step_ = 0;
  int exponent_ = 0;
};

// The values of `text` for `parameter`, each read as the option's value
// would be and within the accepted range. Errors name the option and the
// value: a value that is no number, out of range (in the unit written), an
// empty list item, a unit that does not fit or is written on an item
// before the last, a range whose step is not positive, whose stop lies
// below its start, or whose texts carry too many digits to be added
// exactly.
[[nodiscard]] std::expected<SweepAxis, std::string> ReadSweepAxis(
    const Parameter& parameter, std::string_view text);

}  // namespace quorvel::values

#endif  // QUORVEL_VALUES_SWEEP_AXIS_H_
