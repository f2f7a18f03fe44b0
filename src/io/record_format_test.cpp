/*
 * Tests the fixed-width formatting of records. FormatReal, FormatInteger and FormatText are
 * checked against tables of exact expected text. FormatReal is also checked against a printf-based
 * reference over many generated floats, and under each floating-point rounding mode.
 * WriteStatement is driven through a CapturingTarget, which keeps each write as one entry, so the
 * expected vectors show how a layout is split into handed-over records and how a failing write
 * ends the statement. RenderStatements is checked for joining records with the line end it is
 * given.
 */
#include "io/record_format.h"

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "io/testing/console_doubles.h"

namespace quorvel {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// One row of the FormatReal table. Width counts every column, including sign, point and leading
// blanks, and expected is the exact text with its padding.
struct RealCase {
  float value;
  int width;
  int decimals;
  std::string expected;
};

TEST(FormatRealTest, FormatsEachCase) {
  // Neighbours of decimal boundaries: 9999.9995 and 0.9995 lie between two
  // floats, one rounding to the last value that fits, the other carrying
  // into a new integer digit that does not.
  const float belowTenThousand = std::nextafter(10000.0f, 0.0f);
  // 0.9995 is no float, so comparing the float literal with the double literal picks whichever
  // neighbouring float lies below 0.9995. That float rounds to .999 at three decimals.
  const float belowPoint9995 =
      0.9995f < 0.9995 ? 0.9995f : std::nextafter(0.9995f, 0.0f);
  // The next float up lies above 0.9995, so at three decimals it carries into a new integer digit
  // and needs 1.000, one column more than .999.
  const float abovePoint9995 = std::nextafter(belowPoint9995, 1.0f);
  // A value that cannot fit fills the whole field with asterisks. For example, 100000.0 at 3
  // decimals is 100000.000, ten columns, so width 9 gives nine asterisks.
  const std::vector<RealCase> cases = {
      {345.0f, 12, 3, "     345.000"},
      {0.29f, 12, 3, "       0.290"},
      {3400.0f, 12, 3, "    3400.000"},
      // Exact halves go to the even digit, up or down.
      {0.0625f, 9, 3, "    0.062"},
      {0.1875f, 9, 3, "    0.188"},
      {2.3125f, 9, 3, "    2.312"},
      {0.25f, 5, 1, "  0.2"},
      {0.75f, 5, 1, "  0.8"},
      {-0.25f, 5, 1, " -0.2"},
      {1320.0f, 9, 3, " 1320.000"},
      {12345.6789f, 9, 3, "12345.679"},
      {100000.0f, 9, 3, "*********"},
      // The float next to 99999.9995 on each side: 99999.9921875 fits,
      // 100000.0 does not.
      {std::nextafter(100000.0f, 0.0f), 9, 3, "99999.992"},
      {belowTenThousand, 8, 3, "9999.999"},
      {10000.0f, 8, 3, "********"},
      {-belowTenThousand, 9, 3, "-9999.999"},
      {-10000.0f, 9, 3, "*********"},
      {belowPoint9995, 4, 3, ".999"},
      {abovePoint9995, 4, 3, "****"},
      {abovePoint9995, 5, 3, "1.000"},
      {-5.5f, 9, 3, "   -5.500"},
      {-0.25f, 9, 3, "   -0.250"},
      // No sign on anything that rounds to zero.
      {-0.0001f, 9, 3, "    0.000"},
      {-0.0f, 9, 3, "    0.000"},
      {0.0f, 9, 3, "    0.000"},
      {-0.0004f, 4, 3, ".000"},
      {-0.0004f, 5, 3, "0.000"},
      {-0.0005f, 5, 3, "-.001"},  // the float is a little above 0.0005
      {-0.05f, 4, 1, "-0.1"},     // the float is a little beyond -0.05
      {-0.04999f, 3, 1, "0.0"},
      // The leading 0 only where a column is left for it.
      {0.29f, 4, 3, ".290"},
      {0.29f, 5, 3, "0.290"},
      {0.29f, 3, 3, "***"},
      {-0.29f, 5, 3, "-.290"},
      {-0.29f, 6, 3, "-0.290"},
      {-0.29f, 4, 3, "****"},
      // Large values and many decimals.
      {3e38f, 12, 3, "************"},
      {FLT_MAX, 45, 3, "  340282346638528859811704183484516925440.000"},
      {-FLT_MAX, 43, 3, "*******************************************"},
      {0.1f, 32, 30, "0.100000001490116119384765625000"},
      {std::numeric_limits<float>::denorm_min(), 52, 50,
       "0.00000000000000000000000000000000000000000000140130"},
      // Not finite: the text with its leading blank, or asterisks.
      {kNaN, 4, 3, " NaN"},
      {kNaN, 12, 3, "         NaN"},
      {-kNaN, 4, 3, " NaN"},
      {kNaN, 3, 3, "***"},
      {kInfinity, 9, 3, " Infinity"},
      {kInfinity, 12, 3, "    Infinity"},
      {kInfinity, 8, 3, "********"},
      {-kInfinity, 10, 3, " -Infinity"},
      {-kInfinity, 12, 3, "   -Infinity"},
      {-kInfinity, 9, 3, "*********"},
  };
  // EXPECT_EQ lets the loop go on, so every failing row is reported with its value, width and
  // decimals.
  for (const RealCase& c : cases) {
    EXPECT_EQ(FormatReal(c.value, c.width, c.decimals), c.expected)
        << "value " << c.value << " (" << c.width << ", " << c.decimals << ")";
  }
}

// glibc's printf rounds the exact binary value correctly, ties to even,
// under the default rounding mode: an independent reference for the digits.
// Wide fields keep the leading 0 and never overflow, so the only difference
// is the sign of a value that rounds to zero.
std::string PrintfReference(float value, int width, int decimals) {
  // Widening float to double is exact, so printf converts the float's own binary value rather than
  // a shorter decimal.
  const double exact = value;
  // The first call, with a null buffer, returns only the length needed, without the terminating
  // NUL.
  const int length = std::snprintf(nullptr, 0, "%.*f", decimals, exact);
  // One extra byte is allocated for the NUL that snprintf writes; the NUL is popped off again
  // afterwards.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%.*f", decimals, exact);
  text.pop_back();
  // printf keeps the minus on a negative value that rounds to zero, for example -0.0001 at 3
  // decimals gives -0.000. A minus with no nonzero digit after it is therefore dropped to match
  // FormatReal's 0.000.
  if (text.front() == '-' &&
      text.find_first_of("123456789") == std::string::npos) {
    text.erase(0, 1);
  }
  // The text is padded on the left to width columns. Width must be at least the text's length;
  // kWidth of 80 covers 39 integer digits, a sign, a point and 30 decimals.
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

TEST(FormatRealTest, DigitsMatchCorrectlyRoundedConversion) {
  constexpr int kWidth = 80;  // room for FLT_MAX with 30 decimals and a sign
  // A fixed seed makes the generated values the same on every run, so a failure can be reproduced.
  std::mt19937 random(20240611);
  std::vector<float> values;
  // Random bit patterns cover every exponent, denormals included.
  for (int i = 0; i < 10000; ++i) {
    // The 32 random bits are reinterpreted as a float. NaN and infinite patterns are dropped,
    // since the reference is meant for finite values only.
    const std::uint32_t bits = random();
    float value;
    static_assert(sizeof(value) == sizeof(bits));
    std::memcpy(&value, &bits, sizeof(value));
    if (std::isfinite(value)) values.push_back(value);
  }
  // Values of the size the program prints.
  std::uniform_real_distribution<float> figures(-2000.0f, 2000.0f);
  // These values are spread uniformly over plus or minus 2000 and exercise ordinary figures at
  // every decimal count below.
  for (int i = 0; i < 20000; ++i) values.push_back(figures(random));
  // Dyadic values k / 2^j are exact halves at j - 1 decimals.
  for (int j = 1; j <= 12; ++j) {
    for (int k = -3000; k <= 3000; k += 7) {
      // ldexp scales by a power of two exactly. For odd k, k / 2^j has exactly j decimals ending
      // in 5, so with j of 2, 4 or 9 these are exact ties at 1, 3 or 8 decimals.
      values.push_back(std::ldexp(static_cast<float>(k), -j));
    }
  }
  for (const float value : values) {
    // ASSERT_EQ ends the test at the first mismatch instead of reporting thousands of them.
    for (const int decimals : {1, 3, 8, 30}) {
      ASSERT_EQ(FormatReal(value, kWidth, decimals),
                PrintfReference(value, kWidth, decimals))
          << "decimals " << decimals;
    }
  }
}

TEST(FormatRealTest, IgnoresTheFloatingPointRoundingMode) {
  // The rounding mode is per-thread state that later tests in the same process would inherit, so
  // it is saved here and set back at the end.
  const int savedMode = std::fegetround();
  for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    ASSERT_EQ(std::fesetround(mode), 0);
    // 0.0625 is an exact tie at three decimals. Rounding that followed FE_UPWARD would give 0.063;
    // the expected 0.062 is the even digit in every mode.
    EXPECT_EQ(FormatReal(0.0625f, 9, 3), "    0.062") << "mode " << mode;
    // -0.1875 rounds away from zero to the even 8, which FE_TOWARDZERO alone would not produce (it
    // would give -0.187).
    EXPECT_EQ(FormatReal(-0.1875f, 9, 3), "   -0.188") << "mode " << mode;
    EXPECT_EQ(FormatReal(0.29f, 12, 3), "       0.290") << "mode " << mode;
  }
  std::fesetround(savedMode);
}

// Integers are right-aligned in width columns with their sign. INT32_MIN needs 11 columns, so
// width 10 fills the field with asterisks, like a positive value one digit too wide.
TEST(FormatIntegerTest, FormatsEachCase) {
  struct IntegerCase {
    std::int32_t value;
    int width;
    std::string expected;
  };
  const std::vector<IntegerCase> cases = {
      {5, 12, "           5"},
      {0, 12, "           0"},
      {-7, 3, " -7"},
      {123, 3, "123"},
      {-12, 3, "-12"},
      {1234, 3, "***"},
      {-123, 3, "***"},
      {INT32_MIN, 12, " -2147483648"},
      {INT32_MIN, 11, "-2147483648"},
      {INT32_MIN, 10, "**********"},
      {INT32_MAX, 10, "2147483647"},
  };
  for (const IntegerCase& c : cases) {
    EXPECT_EQ(FormatInteger(c.value, c.width), c.expected)
        << "value " << c.value << " width " << c.width;
  }
}

TEST(FormatTextTest, FormatsEachCase) {
  struct TextCase {
    std::string_view text;
    int width;
    std::string expected;
  };
  // Shorter text is right-aligned with leading blanks. Longer text keeps only its first width
  // characters. A control character such as form feed takes one column like any other.
  const std::vector<TextCase> cases = {
      {"\f", 4, "   \f"}, {"ABCDEF", 4, "ABCD"}, {"ABCD", 4, "ABCD"},
      {"Y", 1, "Y"},      {"", 3, "   "},        {"a b", 4, " a b"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(FormatText(c.text, c.width), c.expected)
        << "text \"" << c.text << "\" width " << c.width;
  }
}

using testing::CapturingTarget;

// A layout with its values and the writes expected from it: each string in expectedWrites is one
// call to the target's Write, that is, one record.
struct StatementCase {
  std::string name;
  OutputLayout layout;
  std::vector<OutputValue> values;
  std::vector<std::string> expectedWrites;
};

TEST(WriteStatementTest, HandsOverEachRecordInOneWrite) {
  // RecordBreak ends a record, and each record ends in CR LF unless NoLineEnd closes the layout.
  // Skipped columns at the end of a record are dropped. In the last case, 1234 is too wide for
  // IntegerField{3} and prints as asterisks, while -0.0 prints unsigned.
  const std::vector<StatementCase> cases = {
      {"break, skip and literal",
       {RecordBreak{}, SkipColumns{2}, LiteralText{"lit"}},
       {},
       {"\r\n", "  lit\r\n"}},
      {"prompt without line end",
       {SkipColumns{2}, LiteralText{"Horsepower ("}, RealField{9, 3},
        LiteralText{")? "}, NoLineEnd{}},
       {200.0f},
       {"  Horsepower (  200.000)? "}},
      {"skipped columns at the end are not written",
       {LiteralText{"abc"}, SkipColumns{5}},
       {},
       {"abc\r\n"}},
      {"an empty literal after skipping writes nothing",
       {LiteralText{"ab"}, SkipColumns{3}, LiteralText{""}},
       {},
       {"ab\r\n"}},
      {"a trailing blank literal is kept",
       {LiteralText{"x"}, LiteralText{" "}},
       {},
       {"x \r\n"}},
      {"empty layout", {}, {}, {"\r\n"}},
      {"empty record without line end", {NoLineEnd{}}, {}, {""}},
      {"three breaks leave two empty lines",
       {LiteralText{"a"}, RecordBreak{}, RecordBreak{}, RecordBreak{},
        LiteralText{"b"}},
       {},
       {"a\r\n", "\r\n", "\r\n", "b\r\n"}},
      {"break at the end writes an empty line last",
       {LiteralText{"a"}, RecordBreak{}},
       {},
       {"a\r\n", "\r\n"}},
      {"fields take the values in order",
       {SkipColumns{2}, LiteralText{"A"}, SkipColumns{3}, IntegerField{4},
        TextField{4}, RealField{9, 3}, RecordBreak{}, SkipColumns{3},
        IntegerField{3}, RealField{12, 3}},
       {std::int32_t{7}, std::string_view{"\f"}, 1.5f, std::int32_t{1234},
        -0.0f},
       {"  A      7   \f    1.500\r\n", "   ***       0.000\r\n"}},
  };
  for (const StatementCase& c : cases) {
    CapturingTarget target;
    // The layout and its values go in as one Statement. A status with a value means no error was
    // returned.
    const IoStatus status = WriteStatement(target, {c.layout, c.values});
    EXPECT_TRUE(status.has_value()) << c.name;
    EXPECT_EQ(target.writes, c.expectedWrites) << c.name;
  }
}

TEST(RenderStatementsTest, JoinsTheRecordsWithTheChosenLineEnd) {
  // The second statement ends in NoLineEnd, so the rendered text stops at the prompt with no line
  // end after it.
  const std::vector<Statement> statements = {
      {{SkipColumns{2}, LiteralText{"a"}, RecordBreak{}, IntegerField{3}},
       {std::int32_t{7}}},
      {{LiteralText{"prompt "}, NoLineEnd{}}, {}},
  };
  // CR LF is the default line end; the second argument replaces it for every record.
  EXPECT_EQ(RenderStatements(statements), "  a\r\n  7\r\nprompt ");
  EXPECT_EQ(RenderStatements(statements, "\n"), "  a\n  7\nprompt ");
}

TEST(WriteStatementTest, StopsAtTheFirstFailedWrite) {
  const OutputLayout layout = {LiteralText{"one"}, RecordBreak{},
                               LiteralText{"two"}, RecordBreak{},
                               LiteralText{"three"}};
  const IoError error{kErrorDuringWrite, kPrinterUnit, "/dev/lp0"};
  for (std::size_t failing = 0; failing < 3; ++failing) {
    // The target refuses write number failing and every write after it, without keeping any of
    // them.
    CapturingTarget target(failing, error);
    const IoStatus status = WriteStatement(target, {layout, {}});
    ASSERT_FALSE(status.has_value()) << "failing write " << failing;
    // The status carries the target's error unchanged.
    EXPECT_EQ(status.error(), error);
    const std::vector<std::string> all = {"one\r\n", "two\r\n", "three\r\n"};
    // Only the records before the refused write were kept: none for failing 0, one for 1, two for
    // 2.
    EXPECT_EQ(target.writes,
              std::vector<std::string>(all.begin(), all.begin() + failing));
  }
}

}  // namespace
}  // namespace quorvel
