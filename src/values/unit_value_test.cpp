#include "values/unit_value.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "io/decimal_text.h"

namespace quorvel::values {
namespace {

const Unit& Metric(Quantity quantity) {
  return UnitOf(quantity, UnitSystem::kMetric);
}

std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// The expected floats were worked out with exact rationals, apart from the
// program: the text's value divided by the unit's size, rounded once.
TEST(ReadFloatInTest, RoundsTheExactValueOnce) {
  const struct {
    std::string_view text;
    const Unit& unit;
    float expected;
  } cases[] = {
      {"1542.2140580", Metric(Quantity::kMass), 3400.0f},
      {"1542.214058e0", Metric(Quantity::kMass), 3400.0f},
      {"250", Metric(Quantity::kPower), 0x1.4f416ap+8f},
      {"300", kMetricHorsepower, 0x1.27e562p+8f},
      {"1.225", Metric(Quantity::kDensity), 0x1.378b46p-9f},
      {"2.2", Metric(Quantity::kArea), 0x1.7ae3c0p+4f},
      {"-0", Metric(Quantity::kMass), -0.0f},
      // Just above and just below the midpoint of two floats of pounds:
      // through a double, each lands on the wrong side.
      {"5685.078928733305664062500100", Metric(Quantity::kMass),
       12533.4541015625f},
      {"6752.803474499790039062500100", Metric(Quantity::kMass),
       14887.3837890625f},
      {"7232.454814748549804687499900", Metric(Quantity::kMass),
       15944.8330078125f},
      {"8554.986424727080078125000100", Metric(Quantity::kMass),
       18860.517578125f},
      // Three times the least subnormal float, written in kilograms.
      {"1.9068548745313626750502577727707563652659354453097131087610030014242"
       "094680010364271538492175750434398651123046875e-45",
       Metric(Quantity::kMass), 3 * std::ldexp(1.0f, -149)},
  };
  for (const auto& c : cases) {
    const auto value = ReadFloatIn(c.text, c.unit);
    ASSERT_TRUE(value.has_value()) << c.text << ": " << value.error();
    EXPECT_EQ(Bits(*value), Bits(c.expected)) << c.text << " " << c.unit.symbol;
  }
}

TEST(ReadFloatInTest, RefusesWhatIsNoFloat) {
  const struct {
    std::string_view text;
    const Unit& unit;
  } cases[] = {
      {"12abc", Metric(Quantity::kMass)},
      {"", Metric(Quantity::kMass)},
      {"1e39", Metric(Quantity::kMass)},
      // In range as written, beyond the float range in horsepower.
      {"3e38", Metric(Quantity::kPower)},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(ReadFloatIn(c.text, c.unit).has_value()) << c.text;
  }
  EXPECT_EQ(ReadFloatIn("3e38", Metric(Quantity::kPower)).error(),
            "is outside the range of single precision");
}

TEST(ReadFloatInTest, InTheProgramsUnitReadsAsReadFloat) {
  for (const std::string_view text : {"0.29", "3400", "1e-7", "-0", "7.5e3"}) {
    EXPECT_EQ(Bits(*ReadFloatIn(text, UnitOf(Quantity::kMass))),
              Bits(*ReadFloat(text)))
        << text;
  }
}

// Every float of every metric unit, written as ShortestTextIn writes it,
// reads back as itself.
TEST(ShortestTextInTest, ReadsBack) {
  std::mt19937 random(20261214);
  std::uniform_real_distribution<float> magnitude(-20.0f, 20.0f);
  const Unit* units[] = {
      &Metric(Quantity::kPower), &kMetricHorsepower,
      &Metric(Quantity::kMass),  &Metric(Quantity::kArea),
      &Metric(Quantity::kSpeed), &Metric(Quantity::kDistance),
      &Metric(Quantity::kForce), &Metric(Quantity::kDensity)};
  for (const Unit* unit : units) {
    for (int i = 0; i < 2000; ++i) {
      const float value = std::exp2(magnitude(random)) * (i % 7 == 0 ? -1 : 1);
      const std::string text = ShortestTextIn(value, *unit);
      const auto back = ReadFloatIn(text, *unit);
      ASSERT_TRUE(back.has_value()) << text;
      ASSERT_EQ(Bits(*back), Bits(value)) << text << " " << unit->symbol;
    }
  }
  // 1542.214 kg is 3399.99987 lb, nearer the float below 3400.
  EXPECT_EQ(ShortestTextIn(3400.0f, Metric(Quantity::kMass)), "1542.2141");
  EXPECT_EQ(ShortestTextIn(1.0f, Metric(Quantity::kSpeed)), "1.609344");
  EXPECT_EQ(ShortestTextIn(100.0f, Metric(Quantity::kPower)), "74.56999");
  EXPECT_EQ(ShortestTextIn(0.29f, Metric(Quantity::kDragCoefficient)), "0.29");
}

// A unit whose size is 1 written as a ratio takes the exact path; it must
// write what the program's shortest text writes, in the same form. (Above
// 2^24 the program's text gives a float's exact integer digits, which a
// value of another unit does not have: that range is left out.)
TEST(ShortestTextInTest, WritesNumbersAsShortestTextDoes) {
  const Unit same = {Quantity::kMass, "lb", "_lb", "weight", "2", "2", 1.0};
  std::mt19937 random(7);
  std::uniform_real_distribution<float> magnitude(-40.0f, 24.0f);
  for (int i = 0; i < 5000; ++i) {
    const float value = std::exp2(magnitude(random)) * (i % 3 == 0 ? -1 : 1);
    ASSERT_EQ(ShortestTextIn(value, same), ShortestText(value));
  }
  for (const float value : {1e-07f, 3400.0f, 1e-20f, 0.0001f, 1234567.0f}) {
    EXPECT_EQ(ShortestTextIn(value, same), ShortestText(value));
  }
}

// The double paths decide most values; where they do, they must decide as
// the exact ones do. Random floats, and texts of random length, including
// the long ones that land near a midpoint.
TEST(UnitValueTest, DoubleAndExactPathsAgree) {
  using unit_value_internal::ExactReadFloatIn;
  using unit_value_internal::ExactShortestTextIn;
  std::mt19937 random(42);
  std::uniform_real_distribution<float> magnitude(-30.0f, 30.0f);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> length(1, 30);
  const Unit* units[] = {&Metric(Quantity::kPower), &kMetricHorsepower,
                         &Metric(Quantity::kMass), &Metric(Quantity::kArea),
                         &Metric(Quantity::kDensity)};
  for (const Unit* unit : units) {
    // Short inputs, whose exact values in a unit of an exact decimal size
    // are often short decimals themselves (2.5 sq ft is 0.2322576 m²).
    for (int i = 1; i < 3000; ++i) {
      for (const float value :
           {static_cast<float>(i) / 4, *ReadFloat(std::to_string(i) + "e-2")}) {
        ASSERT_EQ(ShortestTextIn(value, *unit),
                  ExactShortestTextIn(value, *unit))
            << value << " " << unit->symbol;
      }
    }
    for (int i = 0; i < 3000; ++i) {
      const float value = std::exp2(magnitude(random));
      ASSERT_EQ(ShortestTextIn(value, *unit), ExactShortestTextIn(value, *unit))
          << value << " " << unit->symbol;
      std::string text = std::to_string(1 + digit(random) % 9) + ".";
      for (int d = length(random); d > 0; --d) {
        text += static_cast<char>('0' + digit(random));
      }
      text += 'e';
      text += std::to_string(static_cast<int>(magnitude(random) / 3));
      ASSERT_EQ(Bits(*ReadFloatIn(text, *unit)),
                Bits(*ExactReadFloatIn(text, *unit)))
          << text << " " << unit->symbol;
    }
  }
}

}  // namespace
}  // namespace quorvel::values
