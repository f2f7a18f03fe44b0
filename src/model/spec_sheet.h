// The README's "Your car" rules, which turn a maker's spec sheet into the
// model's inputs: the frontal area from the width and height, the drag
// coefficient by the height when the maker gives none, the running weight
// from the curb weight and what is carried, and the available shifts from
// the number of gears. The road tests of data/road-tests.csv were entered by
// these rules (scripts/road_tests.py), and the README's accuracy table holds
// for cars entered by them.

#ifndef QUORVEL_MODEL_SPEC_SHEET_H_
#define QUORVEL_MODEL_SPEC_SHEET_H_

#include <cstdint>

namespace quorvel {

// The driver, added to the curb weight when nothing else is said, lb.
inline constexpr float kDriverLoad = 180.0f;

// The share of the width x height box that the car's face fills.
inline constexpr double kFrontalAreaFactor = 0.84;

// Cars up to this height, in inches, take the lower drag coefficient.
inline constexpr double kTallHeight = 60.0;
inline constexpr float kLowCarDrag = 0.30f;
inline constexpr float kTallCarDrag = 0.35f;

// One inch in millimetres, exactly.
inline constexpr double kMillimetresPerInch = 25.4;

// 0.84 x width x height, the widths in inches, in square feet rounded to
// three decimals (as the road tests were entered, so that the accuracy
// table holds bit for bit), then to the nearest float. Computed in double
// from the inches as given. Precondition: both finite and positive.
float FrontalAreaFromSize(double widthInches, double heightInches);

// 0.30 up to kTallHeight inches tall, 0.35 above.
float DragCoefficientByHeight(double heightInches);

// The running weight: the curb weight plus the load, lb, one float sum.
float WeightFromCurb(float curbWeight, float load);

// The shifts from first to top gear: gears - 1. Precondition: gears >= 1.
std::int32_t ShiftsFromGears(std::int32_t gears);

}  // namespace quorvel

#endif  // QUORVEL_MODEL_SPEC_SHEET_H_
