#include "io/decimal_text.h"

#include <algorithm>
#include <bit>
#include <cfenv>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace quorvel {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// glibc's printf converts the exact binary value, correctly rounded, ties to
// even under the default rounding mode: an independent reference.
std::string Printed(const char* format, auto... values) {
  const int length = std::snprintf(nullptr, 0, format, values...);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, values...);
  text.pop_back();
  return text;
}

float FloatOfBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

TEST(ShortestTextTest, WritesTheShortestTextOfEachCase) {
  const struct {
    float value;
    std::string text;
  } cases[] = {
      {0.29f, "0.29"},
      {13.21f, "13.21"},
      {3400.0f, "3400"},
      {1.0f, "1"},
      {0.0f, "0"},
      {-0.0f, "-0"},
      {-2.5f, "-2.5"},
      {1e-7f, "1e-07"},
      {4.8320003f, "4.8320003"},
      {166.56192f, "166.56192"},
      {FLT_MAX, "3.4028235e+38"},
      {FLT_TRUE_MIN, "1e-45"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShortestText(c.value), c.text);
  }
  const struct {
    std::int32_t value;
    std::string text;
  } integers[] = {{0, "0"},
                  {5, "5"},
                  {-12, "-12"},
                  {INT32_MAX, "2147483647"},
                  {INT32_MIN, "-2147483648"}};
  for (const auto& c : integers) {
    EXPECT_EQ(ShortestText(c.value), c.text);
  }
}

TEST(ShortestTextTest, AppendsAfterWhatIsThere) {
  std::string out = "a,";
  AppendShortest(out, 0.29f);
  out += ',';
  AppendShortest(out, std::int32_t{-7});
  EXPECT_EQ(out, "a,0.29,-7");
}

TEST(ShortestTextTest, ReadsBackAsTheSameFloat) {
  std::mt19937 random(7);
  std::vector<float> values;
  // Random bit patterns reach every exponent, subnormals included.
  while (values.size() < 20000) {
    const float value = FloatOfBits(random());
    if (std::isfinite(value)) values.push_back(value);
  }
  std::uniform_real_distribution<float> figures(0.0f, 10000.0f);
  for (int i = 0; i < 20000; ++i) values.push_back(figures(random));
  for (const float value : values) {
    const std::string text = ShortestText(value);
    float back = 0.0f;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(error, std::errc{}) << text;
    ASSERT_EQ(end, text.data() + text.size()) << text;
    ASSERT_EQ(std::bit_cast<std::uint32_t>(back),
              std::bit_cast<std::uint32_t>(value))
        << text;
  }
}

// A cell typed as AppendShortest writes its float may be copied as typed;
// any other is formed again from its float.
TEST(IsShortestFloatTextTest, TellsEachCase) {
  const struct {
    std::string text;
    bool shortest;
  } cases[] = {
      {"0.29", true},      {"3400", true},   {"-1.5", true},
      {"0", true},         {"-0", true},     {"345", true},
      {"123456", true},    {"0.001", true},  {"1234.56", true},
      {"100000", false},    // 1e+05
      {"0.0001", false},    // 1e-04
      {"1234567", false},   // seven digits may share a float with six
      {"93083300", false},  // the float is 93083296
      {"41.0", false},     {"12.50", false}, {"007", false},
      {"00.5", false},     {".5", false},    {"5.", false},
      {"+5", false},       {"1e5", false},   {"", false},
      {"-", false},        {"1.2.3", false}, {"345hp", false},
      {"3,5", false},      {" 5", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsShortestFloatText(c.text), c.shortest) << c.text;
  }
}

// Over texts of every length, place of the point and run of zeros: each
// that is said to be shortest is the text of its float, as the writer
// would form it.
TEST(IsShortestFloatTextTest, HoldsOnlyForTheTextOfItsFloat) {
  std::mt19937 random(12);
  std::uniform_int_distribution<int> wholeDigits(0, 8);
  std::uniform_int_distribution<int> fractionDigits(-1, 8);
  std::uniform_int_distribution<int> digit(0, 9);
  int shortest = 0;
  for (int i = 0; i < 300000; ++i) {
    std::string text = i % 5 == 0 ? "-" : "";
    // Zeros are drawn often, so that leading and trailing ones are common.
    const auto draw = [&] {
      return static_cast<char>('0' + (digit(random) < 4 ? 0 : digit(random)));
    };
    const int whole = wholeDigits(random);
    for (int d = 0; d < std::max(whole, 1); ++d) text.push_back(draw());
    const int fraction = fractionDigits(random);
    if (fraction >= 0) text.push_back('.');
    for (int d = 0; d < fraction; ++d) text.push_back(draw());
    if (!IsShortestFloatText(text)) continue;
    ++shortest;
    float value = 0.0f;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value);
    ASSERT_EQ(error, std::errc{}) << text;
    ASSERT_EQ(end, text.data() + text.size()) << text;
    ASSERT_EQ(ShortestText(value), text);
  }
  // The draw reaches the texts that are shortest, not only the others.
  EXPECT_GT(shortest, 10000);
}

TEST(FixedTextTest, RoundsEachCase) {
  const struct {
    double value;
    int decimals;
    std::string text;
  } cases[] = {
      {13.21f, 3, "13.210"},
      {3400.0, 3, "3400.000"},
      // Exact halves go to the even digit, up or down.
      {0.0625, 3, "0.062"},
      {0.1875, 3, "0.188"},
      {2.5, 0, "2"},
      {3.5, 0, "4"},
      {-0.25, 1, "-0.2"},
      // The float nearest 0.9995 lies below it, its neighbour above.
      {0.9995f, 3, "0.999"},
      {std::nextafter(0.9995f, 1.0f), 3, "1.000"},
      // A minus on every negative value, zero or not.
      {-0.0, 3, "-0.000"},
      {-0.0001, 3, "-0.000"},
      {0.0, 2, "0.00"},
      {12.5, 2, "12.50"},
      // The exact binary value, digit for digit.
      {0.1f, 30, "0.100000001490116119384765625000"},
      {FLT_MAX, 3, "340282346638528859811704183484516925440.000"},
      {std::ldexp(1.0, 100), 0, "1267650600228229401496703205376"},
      {kInfinity, 3, "inf"},
      {-kInfinity, 3, "-inf"},
      {kNaN, 3, "nan"},
      {-kNaN, 3, "-nan"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FixedText(c.value, c.decimals), c.text)
        << c.value << " at " << c.decimals;
  }
}

TEST(FixedTextTest, HoldsTheLargestDoubleWithManyDecimals) {
  const std::string text = FixedText(-DBL_MAX, 40);
  EXPECT_EQ(text, Printed("%.40f", -DBL_MAX));
  EXPECT_EQ(text.size(), 1u + 309u + 1u + 40u);
  EXPECT_EQ(FixedText(DBL_TRUE_MIN, 1074), Printed("%.1074f", DBL_TRUE_MIN));
}

TEST(FixedTextTest, DigitsMatchPrintf) {
  std::mt19937_64 random(20240611);
  std::vector<double> values = {kNaN, -kNaN, kInfinity, -kInfinity, 0.0, -0.0};
  // Floats of every exponent, as the report and the trace print them.
  for (int i = 0; i < 10000; ++i) {
    values.push_back(FloatOfBits(static_cast<std::uint32_t>(random())));
  }
  // Doubles of the size of chart coordinates and ticks.
  std::uniform_real_distribution<double> coordinates(-2000.0, 2000.0);
  for (int i = 0; i < 10000; ++i) values.push_back(coordinates(random));
  // Dyadic values k / 2^j are exact halves at j - 1 decimals.
  for (int j = 1; j <= 12; ++j) {
    for (int k = -3000; k <= 3000; k += 7) {
      values.push_back(std::ldexp(static_cast<double>(k), -j));
    }
  }
  for (const double value : values) {
    for (const int decimals : {0, 1, 2, 3, 8, 30}) {
      ASSERT_EQ(FixedText(value, decimals), Printed("%.*f", decimals, value))
          << "decimals " << decimals;
    }
  }
}

// AppendRounded as FixedText gives it, the minus of a zero dropped.
std::string RoundedByFixedText(double value, int decimals) {
  std::string text = FixedText(value, decimals);
  if (text.front() == '-' &&
      text.find_first_of("123456789") == std::string::npos) {
    text.erase(0, 1);
  }
  return text;
}

std::string Rounded(float value, int decimals) {
  std::string text;
  AppendRounded(text, value, decimals);
  return text;
}

TEST(AppendRoundedTest, RoundsEachCase) {
  const struct {
    float value;
    int decimals;
    std::string text;
  } cases[] = {
      {13.21f, 3, "13.210"},
      {3400.0f, 3, "3400.000"},
      // Exact halves go to the even digit, up or down.
      {0.0625f, 3, "0.062"},
      {0.1875f, 3, "0.188"},
      {-0.0625f, 3, "-0.062"},
      // The float nearest 0.9995 lies below it, its neighbour above.
      {0.9995f, 3, "0.999"},
      {std::nextafter(0.9995f, 1.0f), 3, "1.000"},
      // No minus on a value that rounds to zero.
      {-0.0f, 3, "0.000"},
      {-0.0004f, 3, "0.000"},
      {-0.0006f, 3, "-0.001"},
      {FLT_TRUE_MIN, 3, "0.000"},
      // The largest values the integers hold, and the first beyond them.
      {std::ldexp(16777215.0f, 10), 9, "17179868160.000000000"},
      {std::ldexp(1.0f, 34), 9, "17179869184.000000000"},
      {FLT_MAX, 3, "340282346638528859811704183484516925440.000"},
      {0.1f, 10, "0.1000000015"},
      {0.1f, 30, "0.100000001490116119384765625000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Rounded(c.value, c.decimals), c.text)
        << c.value << " at " << c.decimals;
  }
}

TEST(AppendRoundedTest, AppendsAfterWhatIsThere) {
  std::string out = "a,";
  AppendRounded(out, 12.6900005f, 3);
  out += ',';
  AppendRounded(out, -0.0001f, 3);
  EXPECT_EQ(out, "a,12.690,0.000");
}

TEST(AppendRoundedTest, GivesFixedTextsDigits) {
  std::mt19937 random(20261214);
  std::vector<float> values;
  // Random bit patterns reach every exponent, subnormals included.
  while (values.size() < 20000) {
    const float value = FloatOfBits(random());
    if (std::isfinite(value)) values.push_back(value);
  }
  std::uniform_real_distribution<float> figures(-10000.0f, 10000.0f);
  for (int i = 0; i < 20000; ++i) values.push_back(figures(random));
  // Dyadic values k / 2^j are exact halves at j - 1 decimals; and the
  // neighbours of 2^n, where the integers' reach ends.
  for (int j = 1; j <= 12; ++j) {
    for (int k = -3000; k <= 3000; k += 7) {
      values.push_back(std::ldexp(static_cast<float>(k), -j));
    }
  }
  for (int n = -150; n <= 127; ++n) {
    const float power = std::ldexp(1.0f, n);
    values.push_back(power);
    values.push_back(std::nextafter(power, 0.0f));
    values.push_back(std::nextafter(power, kInfinity));
  }
  for (const float value : values) {
    if (!std::isfinite(value)) continue;
    for (int decimals = 1; decimals <= 10; ++decimals) {
      ASSERT_EQ(Rounded(value, decimals), RoundedByFixedText(value, decimals))
          << std::hexfloat << value << " at " << decimals;
    }
  }
}

// The doubles metric figures are: a float times a unit's size, and every
// other double, exact halves and the ends of the integers' reach included.
TEST(AppendRoundedTest, GivesFixedTextsDigitsOfDoubles) {
  std::mt19937_64 random(20261214);
  std::vector<double> values;
  while (values.size() < 20000) {
    const double value = std::bit_cast<double>(random());
    if (std::isfinite(value)) values.push_back(value);
  }
  std::uniform_real_distribution<float> figures(0.0f, 10000.0f);
  for (const double size :
       {1.609344, 0.3048, 4.4482216152605, 0.7456998715822702, 0.09290304}) {
    for (int i = 0; i < 5000; ++i) {
      values.push_back(static_cast<double>(figures(random)) * size);
    }
  }
  // Exact halves, and their neighbours, which lie nearer a half than the
  // rounding of a product in double can tell.
  for (int j = 1; j <= 12; ++j) {
    for (int k = -3000; k <= 3000; k += 7) {
      const double half = std::ldexp(static_cast<double>(k), -j);
      values.push_back(half);
      values.push_back(std::nextafter(half, -HUGE_VAL));
      values.push_back(std::nextafter(half, HUGE_VAL));
    }
  }
  for (int n = -1075; n <= 80; ++n) {
    const double power = std::ldexp(1.0, n);
    values.push_back(power);
    values.push_back(std::nextafter(power, 0.0));
    values.push_back(std::nextafter(power, HUGE_VAL));
  }
  for (const double value : values) {
    for (int decimals = 1; decimals <= 10; ++decimals) {
      std::string text;
      AppendRounded(text, value, decimals);
      ASSERT_EQ(text, RoundedByFixedText(value, decimals))
          << std::hexfloat << value << " at " << decimals;
    }
  }
}

TEST(DecimalTextTest, IgnoresTheFloatingPointRoundingMode) {
  const int savedMode = std::fegetround();
  for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    ASSERT_EQ(std::fesetround(mode), 0);
    EXPECT_EQ(FixedText(0.0625, 3), "0.062") << "mode " << mode;
    EXPECT_EQ(FixedText(-0.1875, 3), "-0.188") << "mode " << mode;
    EXPECT_EQ(FixedText(0.29f, 3), "0.290") << "mode " << mode;
    EXPECT_EQ(ShortestText(0.29f), "0.29") << "mode " << mode;
    EXPECT_EQ(ShortestText(4.8320003f), "4.8320003") << "mode " << mode;
    std::string rounded;
    AppendRounded(rounded, std::nextafter(0.0625, 1.0), 3);
    rounded += ',';
    AppendRounded(rounded, std::nextafter(0.0625, 0.0), 3);
    rounded += ',';
    AppendRounded(rounded, 1.609344 * 100, 3);
    EXPECT_EQ(rounded, "0.063,0.062,160.934") << "mode " << mode;
  }
  std::fesetround(savedMode);
}

// Every power of ten and its neighbours below, where the digit count
// changes, up to the largest 64-bit value.
TEST(DecimalDigitCountTest, CountsAtEveryPowerOfTen) {
  EXPECT_EQ(DecimalDigitCount(0), 1);
  std::uint64_t power = 1;
  for (int digits = 1; digits <= 20; ++digits) {
    EXPECT_EQ(DecimalDigitCount(power), digits) << power;
    if (power > 1) {
      EXPECT_EQ(DecimalDigitCount(power - 1), digits - 1) << power;
    }
    if (digits < 20) power *= 10;
  }
  EXPECT_EQ(DecimalDigitCount(UINT64_MAX), 20);
}

TEST(WriteDecimalBackwardsTest, WritesTheLengthItPromises) {
  const struct {
    std::uint64_t digits;
    int decimals;
    std::string text;
  } cases[] = {
      {15422141, 4, "1542.2141"},
      {5, 3, "0.005"},
      {0, 2, "0.00"},
      {7, 0, "7"},
      {1234, 0, "1234"},
      {12, 1, "1.2"},
      {UINT64_MAX, 0, "18446744073709551615"},
      {UINT64_MAX, 20, "0.18446744073709551615"},
  };
  for (const auto& c : cases) {
    char buffer[48];
    char* const end = buffer + sizeof buffer;
    char* const start = WriteDecimalBackwards(end, c.digits, c.decimals);
    EXPECT_EQ(std::string(start, end), c.text);
    const int whole = std::max(1, DecimalDigitCount(c.digits) - c.decimals);
    EXPECT_EQ(end - start, whole + (c.decimals > 0 ? c.decimals + 1 : 0))
        << c.text;
  }
}

TEST(ScaledTextTest, PlacesThePointInEachCase) {
  const struct {
    std::int64_t scaled;
    int decimals;
    std::string text;
  } cases[] = {
      {13210, 3, "13.210"},
      {-5, 3, "-0.005"},
      {0, 3, "0.000"},
      {999, 3, "0.999"},
      {1000, 3, "1.000"},
      {-1000, 3, "-1.000"},
      {5, 1, "0.5"},
      {7, 20, "0.00000000000000000007"},
      {std::int64_t{1} << 62, 3, "4611686018427387.904"},
      {INT64_MAX, 3, "9223372036854775.807"},
      {INT64_MIN, 3, "-9223372036854775.808"},
      {INT64_MIN, 19, "-0.9223372036854775808"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScaledText(c.scaled, c.decimals), c.text)
        << c.scaled << " at " << c.decimals;
  }
}

TEST(ScaledTextTest, ThousandthsMatchPrintf) {
  std::mt19937_64 random(11);
  for (int i = 0; i < 20000; ++i) {
    // Magnitudes of every size, from a few thousandths to the whole range.
    const auto scaled = static_cast<std::int64_t>(random()) >> (random() % 64);
    const std::uint64_t magnitude = scaled < 0
                                        ? 0 - static_cast<std::uint64_t>(scaled)
                                        : static_cast<std::uint64_t>(scaled);
    ASSERT_EQ(ScaledText(scaled, 3),
              Printed("%s%llu.%03llu", scaled < 0 ? "-" : "",
                      static_cast<unsigned long long>(magnitude / 1000),
                      static_cast<unsigned long long>(magnitude % 1000)));
  }
}

}  // namespace
}  // namespace quorvel
