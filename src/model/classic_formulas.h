// The classic rules of thumb for the quarter mile, set beside the model's
// figures: each takes the elapsed time as a constant times the cube root of
// weight over power, and the trap speed as a constant times the cube root
// of power over weight (W in pounds, P in horsepower). They replace no
// figure of the model.
//
// Arithmetic: the float inputs are widened to double, each rule is formed
// in double (one division, std::cbrt, one multiplication or division by
// the constant) and the result is rounded to float once, for output like
// every other figure. The rules are closed forms outside the model, so
// nothing ties them to the model's float-by-float rounding; double carries
// some sixteen significant digits where a printed figure shows six or
// seven, so the printed decimals are the formula's own whatever the order
// of its few operations.

#ifndef QUORVEL_MODEL_CLASSIC_FORMULAS_H_
#define QUORVEL_MODEL_CLASSIC_FORMULAS_H_

#include <array>
#include <string_view>

namespace quorvel {

struct ClassicRule {
  // Prefix of the rule's output columns, e.g. "hale" for
  // hale_quarter_mile_time_s and hale_quarter_mile_speed_mph.
  std::string_view name;
  double timeConstant;   // s
  double speedConstant;  // mph
};

// Huntington (1958), Fox (1973) and Hale, in that order; doc/
// working_backwards.md gives the sources.
inline constexpr std::array<ClassicRule, 3> kClassicRules = {{
    {"huntington", 6.290, 224.0},
    {"fox", 6.269, 230.0},
    {"hale", 5.825, 234.0},
}};

struct ClassicQuarterMile {
  float time = 0.0f;   // s
  float speed = 0.0f;  // mph
};

// The rule's quarter-mile time and trap speed for `horsepower` and
// `weightPounds` (total race weight). Every accepted vehicle gives finite
// values; a power or weight of 0 gives infinities or 0, negative or NaN
// inputs NaN.
ClassicQuarterMile ApplyClassicRule(const ClassicRule& rule, float horsepower,
                                    float weightPounds);

}  // namespace quorvel

#endif  // QUORVEL_MODEL_CLASSIC_FORMULAS_H_
