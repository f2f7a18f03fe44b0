#include "io/list_parser.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "io/line_input.h"

namespace quorvel {
namespace {

enum class Target { kReal, kInteger };

// What a parse must do: store a value, keep the target, or fail.
struct Outcome {
  enum class Kind { kStores, kKeeps, kFails };
  Kind kind;
  float real = 0.0f;
  std::int32_t integer = 0;
  int error = 0;
};

Outcome StoresReal(float value) {
  return {Outcome::Kind::kStores, value, 0, 0};
}
Outcome StoresInteger(std::int32_t value) {
  return {Outcome::Kind::kStores, 0.0f, value, 0};
}
Outcome Keeps() { return {Outcome::Kind::kKeeps}; }
Outcome Fails(int error) { return {Outcome::Kind::kFails, 0.0f, 0, error}; }

struct ParseCase {
  std::string text;
  Target target;
  Outcome outcome;
};

constexpr float kFloatMax = std::numeric_limits<float>::max();
constexpr float kSmallestSubnormal = std::numeric_limits<float>::denorm_min();
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// 2^128 - 2^103: halfway between the largest float and 2^128.
const std::string kHalfwayAboveFloatMax =
    "340282356779733661637539395458142568448";
// 2^-150 x 10^46: half the smallest subnormal, halfway between it and zero,
// without its exponent e-46.
const std::string kHalfSmallestSubnormal =
    "7.00649232162408535461864791644958065640130970938257885878534141944895541"
    "342930300743319094181060791015625";
// 1 + 2^-24: halfway between 1 and the next float.
const std::string kHalfwayAboveOne = "1.000000059604644775390625";

std::vector<ParseCase> Cases() {
  using enum Target;
  const Outcome e24 = Fails(kErrorEndOfFile);
  const Outcome e59 = Fails(kErrorSyntax);
  const Outcome e64 = Fails(kErrorInputConversion);
  return {
      // Values separated by blanks or commas: only the first counts.
      {"300 400", kReal, StoresReal(300.0f)},
      {"300 400", kInteger, StoresInteger(300)},
      {"300,400", kReal, StoresReal(300.0f)},
      {"300,400", kInteger, StoresInteger(300)},
      {"12 abc", kInteger, StoresInteger(12)},
      {"12,abc", kReal, StoresReal(12.0f)},
      {"12/", kInteger, StoresInteger(12)},
      {"12)x", kInteger, StoresInteger(12)},
      {"   1500", kReal, StoresReal(1500.0f)},
      {"1500   ", kReal, StoresReal(1500.0f)},
      {"\t1500", kReal, StoresReal(1500.0f)},
      {"\n 1500", kInteger, StoresInteger(1500)},
      // Nothing but separators is the end of the text.
      {"\t  ", kReal, e24},
      {"                    ", kInteger, e24},
      {"", kReal, e24},
      // Letters in a number, quoted texts, parentheses.
      {"300abc", kReal, e59},
      {"300abc", kInteger, e59},
      {"abc", kReal, e59},
      {"abc", kInteger, e59},
      {"12abc", kInteger, e59},
      {"'300'", kReal, e64},
      {"'300'", kInteger, e64},
      {"\"300\"", kReal, e64},
      {"'it''s'", kReal, e64},
      {"'300", kReal, e59},
      {"'it''", kInteger, e59},
      {")", kReal, e59},
      {"(1.0,2.0)", kReal, e64},
      {"(1", kInteger, e64},
      {"1\r", kReal, e59},
      {"inf", kReal, e59},
      {"nan", kReal, e59},
      // No value: the target keeps what it held.
      {",", kReal, Keeps()},
      {",", kInteger, Keeps()},
      {", 7", kReal, Keeps()},
      {", 7", kInteger, Keeps()},
      {"/", kReal, Keeps()},
      {"/", kInteger, Keeps()},
      {"3*", kReal, Keeps()},
      {"3*", kInteger, Keeps()},
      {"2* 9", kReal, Keeps()},
      {"2* 9", kInteger, Keeps()},
      {"2*\t9", kInteger, Keeps()},
      {"2*,9", kReal, Keeps()},
      // Repeat counts.
      {"3*7.5", kReal, StoresReal(7.5f)},
      {"3*7", kInteger, StoresInteger(7)},
      {"+3*7", kInteger, StoresInteger(7)},
      {"2*T", kInteger, StoresInteger(-1)},
      {"2*3*4", kInteger, StoresInteger(4)},
      {"*7", kReal, e59},
      {"*7", kInteger, e59},
      {"*", kReal, e59},
      {"3**", kReal, e59},
      {"3a*7", kReal, e59},
      {"3.0*7", kReal, e64},
      {"3.0*7", kInteger, e64},
      {"3-2*7", kReal, e64},
      {"0*5", kReal, e64},
      {"0*5", kInteger, e64},
      {"-3*5", kInteger, e64},
      {"2147483648*5", kInteger, e64},
      {"3*'x'", kReal, e64},
      // The forms of 0.4: every exponent letter, and the sign-only exponent.
      {".4", kReal, StoresReal(0.4f)},
      {"0.40", kReal, StoresReal(0.4f)},
      {"4e-1", kReal, StoresReal(0.4f)},
      {"4E-1", kReal, StoresReal(0.4f)},
      {"4d-1", kReal, StoresReal(0.4f)},
      {"4D-1", kReal, StoresReal(0.4f)},
      {"4q-1", kReal, StoresReal(0.4f)},
      {"4Q-1", kReal, StoresReal(0.4f)},
      {"40-2", kReal, StoresReal(0.4f)},
      {"5-3", kReal, StoresReal(0.005f)},
      {"5.-3", kReal, StoresReal(0.005f)},
      {"-5-3", kReal, StoresReal(-0.005f)},
      {"1.5+2", kReal, StoresReal(150.0f)},
      {"1e", kReal, StoresReal(1.0f)},
      {"2.5D", kReal, StoresReal(2.5f)},
      {"+1.e+1", kReal, StoresReal(10.0f)},
      {"1-3", kReal, StoresReal(0.001f)},
      {"-0", kReal, StoresReal(-0.0f)},
      {"0e99999999999999999999", kReal, StoresReal(0.0f)},
      // Well-formed tokens of the wrong arrangement.
      {"1e5.5", kReal, e64},
      {"1e5+3", kReal, e64},
      {"1-2-3", kReal, e64},
      {"1e.5", kReal, e64},
      {".-5", kReal, e64},
      // Malformed tokens.
      {"1.5.", kReal, e59},
      {"1.5.", kInteger, e59},
      {"1..5", kReal, e59},
      {"1..5", kInteger, e59},
      {"+-5", kReal, e59},
      {"--5", kInteger, e59},
      {"5-", kReal, e59},
      {"5-", kInteger, e59},
      {"1e+", kReal, e59},
      {"1e+", kInteger, e59},
      {"1e5e5", kReal, e59},
      {"e5", kReal, e59},
      {".", kReal, e59},
      {"+", kInteger, e59},
      // Logical constants.
      {"t", kReal, StoresReal(-1.0f)},
      {"T", kReal, StoresReal(-1.0f)},
      {"true", kReal, StoresReal(-1.0f)},
      {".t.", kReal, StoresReal(-1.0f)},
      {"Tango", kReal, StoresReal(-1.0f)},
      {"t", kInteger, StoresInteger(-1)},
      {".T.", kInteger, StoresInteger(-1)},
      {"f", kReal, StoresReal(0.0f)},
      {".F.", kReal, StoresReal(0.0f)},
      {"f", kInteger, StoresInteger(0)},
      {".F.", kInteger, StoresInteger(0)},
      // The float range: overflow is an error, underflow goes to a
      // subnormal or a signed zero.
      {"1e39", kReal, e64},
      {"-1e39", kReal, e64},
      {"1e99999999999999999999", kReal, e64},
      {"1e-50", kReal, StoresReal(0.0f)},
      {"-1e-50", kReal, StoresReal(-0.0f)},
      {"1e-99999999999999999999", kReal, StoresReal(0.0f)},
      {"3.4028235e38", kReal, StoresReal(kFloatMax)},
      {"-3.4028235e38", kReal, StoresReal(-kFloatMax)},
      {"340282356779733661637539395458142568447", kReal, StoresReal(kFloatMax)},
      {kHalfwayAboveFloatMax, kReal, e64},
      {"3.4028236e38", kReal, e64},
      {"1.4e-45", kReal, StoresReal(kSmallestSubnormal)},
      {"8e-46", kReal, StoresReal(kSmallestSubnormal)},
      {"-8e-46", kReal, StoresReal(-kSmallestSubnormal)},
      {"7e-46", kReal, StoresReal(0.0f)},
      {"-7e-46", kReal, StoresReal(-0.0f)},
      {kHalfSmallestSubnormal + "e-46", kReal, StoresReal(0.0f)},
      {kHalfSmallestSubnormal + "1e-46", kReal, StoresReal(kSmallestSubnormal)},
      {"1.1754942e-38", kReal,
       StoresReal(std::bit_cast<float>(std::uint32_t{0x007fffff}))},
      // Halfway between two floats: ties go to the even one, and digits
      // far beyond the halfway point decide as the whole text does.
      {"16777217", kReal, StoresReal(16777216.0f)},
      {"16777219", kReal, StoresReal(16777220.0f)},
      {"16777217.000000001", kReal, StoresReal(16777218.0f)},
      {"16777216.999999999", kReal, StoresReal(16777216.0f)},
      {kHalfwayAboveOne, kReal, StoresReal(1.0f)},
      {kHalfwayAboveOne + "00000001", kReal,
       StoresReal(std::bit_cast<float>(std::uint32_t{0x3f800001}))},
      {std::string("16777217.") + std::string(900, '0') + "1", kReal,
       StoresReal(16777218.0f)},
      {std::string(900, '0') + "16777217", kReal, StoresReal(16777216.0f)},
      // Integer targets, integer form.
      {"+5", kInteger, StoresInteger(5)},
      {"-17", kInteger, StoresInteger(-17)},
      {"2147483647", kInteger, StoresInteger(kInt32Max)},
      {"2147483648", kInteger, e64},
      {"-2147483648", kInteger, StoresInteger(kInt32Min)},
      {"-2147483649", kInteger, e64},
      {"00000000002147483647", kInteger, StoresInteger(kInt32Max)},
      {"99999999999999999999", kInteger, e64},
      {"1-3", kInteger, e64},
      // Integer targets, real form: read as a double, truncated toward zero.
      {"5.5", kInteger, StoresInteger(5)},
      {"5.9", kInteger, StoresInteger(5)},
      {"5e0", kInteger, StoresInteger(5)},
      {"2.", kInteger, StoresInteger(2)},
      {"-5.9", kInteger, StoresInteger(-5)},
      {"0.9", kInteger, StoresInteger(0)},
      {"-0.5", kInteger, StoresInteger(0)},
      {"1e", kInteger, StoresInteger(1)},
      {"2147483647.9", kInteger, StoresInteger(kInt32Max)},
      {"-2147483648.9", kInteger, StoresInteger(kInt32Min)},
      {"2147483648.", kInteger, e64},
      {"-2147483649.", kInteger, e64},
      {"1e10", kInteger, e64},
      {"1e308", kInteger, e64},
      {"1e309", kInteger, e64},
      {"1e-400", kInteger, StoresInteger(0)},
      {"1e5.5", kInteger, e64},
  };
}

// The text in memory of its own exact size, so that a read past its end
// trips the address sanitizer.
std::unique_ptr<char[]> ExactCopy(const std::string& text) {
  auto copy = std::make_unique<char[]>(text.size());
  std::copy(text.begin(), text.end(), copy.get());
  return copy;
}

void CheckParse(std::string_view text, const ParseCase& c) {
  SCOPED_TRACE(::testing::Message()
               << "text \"" << text << "\", "
               << (c.target == Target::kReal ? "real" : "integer"));
  // The outcome as an error number (0 for none) and, when a value was
  // found, its bits or integer.
  int error = 0;
  std::optional<std::uint32_t> realBits;
  std::optional<std::int32_t> integer;
  if (c.target == Target::kReal) {
    const auto parsed = ParseListValue<float>(text);
    if (!parsed) {
      error = parsed.error().number;
      EXPECT_EQ(parsed.error(), InternalReadError(error));
    } else if (*parsed) {
      realBits = std::bit_cast<std::uint32_t>(**parsed);
    }
  } else {
    const auto parsed = ParseListValue<std::int32_t>(text);
    if (!parsed) {
      error = parsed.error().number;
      EXPECT_EQ(parsed.error(), InternalReadError(error));
    } else {
      integer = *parsed;
    }
  }
  switch (c.outcome.kind) {
    case Outcome::Kind::kFails:
      EXPECT_EQ(error, c.outcome.error);
      return;
    case Outcome::Kind::kKeeps:
      EXPECT_EQ(error, 0);
      EXPECT_FALSE(realBits.has_value());
      EXPECT_FALSE(integer.has_value());
      return;
    case Outcome::Kind::kStores:
      EXPECT_EQ(error, 0);
      if (c.target == Target::kReal) {
        EXPECT_EQ(realBits, std::bit_cast<std::uint32_t>(c.outcome.real))
            << "expected " << c.outcome.real;
      } else {
        EXPECT_EQ(integer, c.outcome.integer);
      }
      return;
  }
}

// Each case is parsed as the bare text and, when it fits, as the text
// variable that the 17-column field leaves: the text and blanks up to 20.
TEST(ParseListValueTest, CasesTable) {
  for (const ParseCase& c : Cases()) {
    const auto bare = ExactCopy(c.text);
    CheckParse(std::string_view(bare.get(), c.text.size()), c);
    if (c.text.size() <= 17) {
      std::string padded = c.text;
      padded.resize(kTextLength, ' ');
      const auto field = ExactCopy(padded);
      CheckParse(std::string_view(field.get(), padded.size()), c);
    }
  }
}

}  // namespace
}  // namespace quorvel
