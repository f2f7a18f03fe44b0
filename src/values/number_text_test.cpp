/*
 * Tests the number readers, always comparing floats bit for bit, so that -0 differs from 0. Fixed
 * cases pin what is accepted and refused. Random plain texts must match ParseListValue, and random
 * short texts must match std::from_chars, which covers the short reader and one digit past it.
 * Every float's ShortestText, for typical values and random finite bit patterns, must read back to
 * the same bits.
 */
#include "values/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "io/decimal_text.h"
#include "io/list_parser.h"

namespace quorvel::values {
namespace {

// An empty value means ReadFloat must refuse the text.
struct FloatCase {
  std::string text;
  std::optional<float> value;  // empty: rejected
};

TEST(ReadFloatTest, TakesPlainDecimalTextOnly) {
  // 16777217 is 2^24 + 1, a tie that goes to even 16777216. 16777219 ties between 16777218 and
  // 16777220 and takes 16777220, whose mantissa is even. The 32-digit text is too long for the
  // short reader.
  const FloatCase cases[] = {
      {"345", 345.0f},
      {"0.29", 0.29f},
      {".29", 0.29f},
      {"29.", 29.0f},
      {"+3400", 3400.0f},
      {"-1.5", -1.5f},
      {"3.4e3", 3400.0f},
      {"3.4E+3", 3400.0f},
      {"340000e-2", 3400.0f},
      {"0", 0.0f},
      {"00012.5", 12.5f},
      // Ties and many digits round once, to the nearest.
      {"0.2000000000000000000000000000001", 0.2f},
      {"16777217", 16777216.0f},
      {"16777219", 16777220.0f},
      {"", std::nullopt},
      {"12,5", std::nullopt},
      {"1,500", std::nullopt},
      {"12abc", std::nullopt},
      {"nan", std::nullopt},
      {"NaN", std::nullopt},
      {"inf", std::nullopt},
      {"-infinity", std::nullopt},
      {"0x1p8", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"e5", std::nullopt},
      {".", std::nullopt},
      {"+", std::nullopt},
      {"+-1", std::nullopt},
      {" 345", std::nullopt},
      {"345 ", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1d3", std::nullopt},
      {"1e39", std::nullopt},
  };
  for (const FloatCase& c : cases) {
    SCOPED_TRACE(c.text);
    const auto value = ReadFloat(c.text);
    ASSERT_EQ(value.has_value(), c.value.has_value());
    if (c.value) {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(*value),
                std::bit_cast<std::uint32_t>(*c.value));
    }
  }
}

TEST(ReadFloatTest, SaysWhyATextIsRejected) {
  EXPECT_EQ(ReadFloat("12,5").error(), "is not a plain decimal number");
  // 1e39 has the plain form but is above the largest float, about 3.4e38.
  EXPECT_EQ(ReadFloat("1e39").error(),
            "is outside the range of single precision");
}

// 2147483647 is the int32 maximum and one more is refused. '2.0' and '2e0' are whole in value but
// refused by their form.
TEST(ReadIntegerTest, TakesWholeNumbersOnly) {
  const struct {
    std::string text;
    std::optional<std::int32_t> value;
  } cases[] = {
      {"5", 5},
      {"+2", 2},
      {"-3", -3},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"2147483648", std::nullopt},
      {"2.5", std::nullopt},
      {"2.0", std::nullopt},
      {"2e0", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"1,5", std::nullopt},
      {"0x5", std::nullopt},
      {" 5", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto value = ReadInteger(c.text);
    ASSERT_EQ(value.has_value(), c.value.has_value());
    if (c.value) {
      EXPECT_EQ(*value, *c.value);
    }
  }
  EXPECT_EQ(ReadInteger("2.5").error(), "is not a whole number");
  EXPECT_EQ(ReadInteger("9999999999").error(),
            "is outside the range of 32-bit integers");
}

// The dialogue's parser rounds plain texts once too: both must give the
// same float for every plain text a user may type.
TEST(ReadFloatTest, GivesTheDialoguesValueForPlainText) {
  // With a fixed seed, each run tries the same texts.
  std::mt19937 random(11);
  std::uniform_int_distribution<int> digitCount(1, 12);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> pointAt(0, 12);
  std::uniform_int_distribution<int> exponent(-20, 20);
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    const int count = digitCount(random);
    // A point position of count or more gives no point, and 0 gives a leading '.'.
    const int point = pointAt(random);
    for (int d = 0; d < count; ++d) {
      if (d == point) text.push_back('.');
      text.push_back(static_cast<char>('0' + digit(random)));
    }
    // Every third text gets an exponent from -20 to 20.
    if (i % 3 == 0) {
      text.push_back('e');
      text += std::to_string(exponent(random));
    }
    SCOPED_TRACE(text);
    const auto ours = ReadFloat(text);
    const auto dialogue = ParseListValue<float>(text);
    ASSERT_TRUE(ours.has_value());
    // The dialogue's result holds a value inside a value, and both layers must be present.
    ASSERT_TRUE(dialogue.has_value() && dialogue->has_value());
    EXPECT_EQ(std::bit_cast<std::uint32_t>(*ours),
              std::bit_cast<std::uint32_t>(**dialogue));
  }
}

// A cell of a few digits is read by dividing its digits by a power of ten:
// the nearest float, as std::from_chars reads it, at every length and
// place of the point up to the digits that still fit a float's integer,
// and past them.
TEST(ReadFloatTest, ReadsShortTextsAsFromCharsDoes) {
  std::mt19937 random(31);
  // One to eight digits covers the seven-digit short reader and one past it. The loop runs to
  // count inclusive so that a point may also come last, as in '12.'. Half the texts are negative.
  std::uniform_int_distribution<int> digitCount(1, 8);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> pointAt(0, 9);
  for (int i = 0; i < 200000; ++i) {
    std::string text = i % 2 == 0 ? "-" : "";
    const int count = digitCount(random);
    const int point = pointAt(random);
    for (int d = 0; d <= count; ++d) {
      if (d == point) text.push_back('.');
      if (d < count) text.push_back(static_cast<char>('0' + digit(random)));
    }
    SCOPED_TRACE(text);
    float expected = 0.0f;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), expected);
    // from_chars must accept each text as a whole, so that only the values are compared.
    ASSERT_EQ(error, std::errc{});
    ASSERT_EQ(end, text.data() + text.size());
    const auto ours = ReadFloat(text);
    ASSERT_TRUE(ours.has_value());
    EXPECT_EQ(std::bit_cast<std::uint32_t>(*ours),
              std::bit_cast<std::uint32_t>(expected));
  }
  // Malformed texts that the short reader declines must also fail in the full reader.
  for (const std::string text : {"-", ".", "-.", "1-2", "1..2", "--1"}) {
    EXPECT_FALSE(ReadFloat(text).has_value()) << text;
  }
  // The sign survives on zero: the short reader negates a zero quotient, giving -0.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(*ReadFloat("-0")),
            std::bit_cast<std::uint32_t>(-0.0f));
}

TEST(ReadFloatTest, ReadsBackTheShortestTextOfEveryFloat) {
  std::mt19937 random(7);
  std::vector<float> originals;
  // Values of the size of the parameters, and random bit patterns for the
  // exponent forms ("1e-07", "3.4028235e+38") and subnormals.
  std::uniform_real_distribution<float> value(0.0f, 10000.0f);
  for (int i = 0; i < 10000; ++i) originals.push_back(value(random));
  while (originals.size() < 20000) {
    const float original =
        std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    // Infinities and NaNs are skipped, since ReadFloat accepts no text for them.
    if (std::isfinite(original)) originals.push_back(original);
  }
  for (const float original : originals) {
    // The shortest text may take the exponent form, and it must still read back to the exact bits.
    const std::string text = ShortestText(original);
    const auto back = ReadFloat(text);
    ASSERT_TRUE(back.has_value()) << text << " " << back.error();
    ASSERT_EQ(std::bit_cast<std::uint32_t>(*back),
              std::bit_cast<std::uint32_t>(original))
        << text;
  }
}

}  // namespace
}  // namespace quorvel::values
