// Free-format value parsing.
//
// The first value of a text is found by a scan that classifies its first
// character and, for a number, checks the token's shape with two marks: the
// sign mark (the last character was a sign) and the digit mark (a digit is
// still needed). A number is then converted once, straight from its decimal
// digits: they are written out again as a plain "digits e exponent" text and
// handed to the C library's strtof or strtod, which round correctly. A float
// is therefore never rounded twice, as it would be through a double.
//
// Choices for inputs that the dialogue never produces:
// - A value starting with "(" (a complex constant) is error 64: a complex
//   number never converts to a real or integer target, whatever follows.
// - A repeat count must be a decimal integer of at least 1: 0*5 and -3*5
//   are error 64, like any other bad repeat count.
// - An integer target given a real-form value whose truncation lies outside
//   the int32_t range is error 64, as for an integer-form value.
// - The sign-only exponent may follow a mantissa that ends in its point:
//   5.-3 is 0.005.

#include "io/list_parser.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace quorvel {
namespace {

constexpr char kBlank = ' ';
constexpr char kTab = '\t';

// Significant digits kept for the conversion. A value halfway between two
// doubles has at most 768 significant decimal digits (halfway between two
// floats: 113), so 800 digits and one sticky digit for the rest round the
// same way as the full text.
constexpr std::size_t kKeptDigits = 800;
// Decimal exponents beyond this magnitude overflow or underflow even a double
// whatever the kept digits are; larger ones are clamped to it.
constexpr std::int64_t kExponentLimit = 1'000'000'000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSign(char c) { return c == '+' || c == '-'; }
bool IsLogicalLetter(char c) {
  return c == 'T' || c == 't' || c == 'F' || c == 'f';
}
bool IsExponentLetter(char c) {
  return c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q';
}

std::unexpected<IoError> SyntaxError() {
  return Failure(InternalReadError(kErrorSyntax));
}
std::unexpected<IoError> ConversionError() {
  return Failure(InternalReadError(kErrorInputConversion));
}

// The first value of a text, as the scan found it.
struct ListValue {
  enum class Kind { kNull, kLogical, kNumber };
  Kind kind = Kind::kNull;
  bool truth = false;      // kLogical: T or t
  std::string_view token;  // kNumber: the token after any repeat count
  bool realForm = false;   // kNumber: holds a decimal point or exponent
};

// A character constant, starting at its opening quote. It is never a
// number; one whose closing quote is missing is malformed.
std::unexpected<IoError> ScanCharacterConstant(std::string_view text) {
  const char quote = text.front();
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] != quote) continue;
    if (i + 1 < text.size() && text[i + 1] == quote) {
      ++i;  // a doubled quote is one quote character
      continue;
    }
    return ConversionError();
  }
  return SyntaxError();
}

// Checks the characters of a numeric token with the sign and digit marks and
// tells whether it is in real form.
[[nodiscard]] IoResult<bool> CheckTokenShape(std::string_view token) {
  bool signMark = false;
  bool digitMark = true;
  bool point = false;
  bool exponent = false;
  for (const char c : token) {
    if (IsDigit(c)) {
      signMark = false;
      digitMark = false;
    } else if (IsSign(c)) {
      if (signMark) return SyntaxError();
      signMark = true;
      digitMark = true;
    } else if (c == '.') {
      if (point) return SyntaxError();
      point = true;
    } else if (IsExponentLetter(c)) {
      if (exponent || digitMark) return SyntaxError();
      exponent = true;
    } else {
      return SyntaxError();
    }
  }
  if (digitMark) return SyntaxError();
  return point || exponent;
}

// Reads [sign] digits in the int32_t range; false for anything else.
bool ParseInt32(std::string_view token, std::int32_t& value) {
  bool negative = false;
  if (!token.empty() && IsSign(token.front())) {
    negative = token.front() == '-';
    token.remove_prefix(1);
  }
  if (token.empty()) return false;
  constexpr std::int64_t kLargestMagnitude = std::int64_t{1} << 31;
  std::int64_t magnitude = 0;
  for (const char c : token) {
    if (!IsDigit(c)) return false;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > kLargestMagnitude) return false;
  }
  if (!negative && magnitude == kLargestMagnitude) return false;
  value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  return true;
}

// Finds the first value of `text`: skips the leading separators, classifies
// the first character, checks a numeric token's shape and steps over repeat
// counts.
[[nodiscard]] IoResult<ListValue> ScanFirstValue(std::string_view text) {
  ListValue value;
  std::size_t pos = text.find_first_not_of(" \t\n");
  if (pos == std::string_view::npos) {
    return Failure(InternalReadError(kErrorEndOfFile));
  }
  for (;;) {
    const char c = text[pos];
    if (c == ',' || c == '/') {
      value.kind = ListValue::Kind::kNull;
      return value;
    }
    if (c == '\'' || c == '"') return ScanCharacterConstant(text.substr(pos));
    const bool dottedLogical =
        c == '.' && pos + 1 < text.size() && IsLogicalLetter(text[pos + 1]);
    if (IsLogicalLetter(c) || dottedLogical) {
      const char letter = dottedLogical ? text[pos + 1] : c;
      value.kind = ListValue::Kind::kLogical;
      value.truth = letter == 'T' || letter == 't';
      return value;
    }
    if (c == ')') return SyntaxError();
    if (c == '(') return ConversionError();

    const std::size_t end = text.find_first_of(" \t,/)*", pos);
    const std::string_view token = text.substr(pos, end - pos);
    QUORVEL_TRY_ASSIGN(realForm, CheckTokenShape(token));
    if (end == std::string_view::npos || text[end] != '*') {
      value.kind = ListValue::Kind::kNumber;
      value.token = token;
      value.realForm = realForm;
      return value;
    }

    // The token is a repeat count; the value follows the asterisk.
    std::int32_t count = 0;
    if (!ParseInt32(token, count) || count < 1) return ConversionError();
    pos = end + 1;
    if (pos == text.size() || text[pos] == kBlank || text[pos] == kTab) {
      value.kind = ListValue::Kind::kNull;
      return value;
    }
  }
}

// A number in real form, split into its parts. Its value is
// (integerDigits fractionDigits) x 10^(exponent - |fractionDigits|).
struct DecimalNumber {
  bool negative = false;
  std::string_view integerDigits;
  std::string_view fractionDigits;
  std::int64_t exponent = 0;  // clamped to +-kExponentLimit
};

std::string_view TakeDigits(std::string_view token, std::size_t& pos) {
  const std::size_t start = pos;
  while (pos < token.size() && IsDigit(token[pos])) ++pos;
  return token.substr(start, pos - start);
}

// Splits [sign] digits [. digits] [exponent], where the exponent is an
// exponent letter with optional [sign] digits, or a sign and digits; false
// for any other arrangement.
bool SplitDecimal(std::string_view token, DecimalNumber& number) {
  std::size_t pos = 0;
  if (pos < token.size() && IsSign(token[pos])) {
    number.negative = token[pos] == '-';
    ++pos;
  }
  number.integerDigits = TakeDigits(token, pos);
  if (pos < token.size() && token[pos] == '.') {
    ++pos;
    number.fractionDigits = TakeDigits(token, pos);
  }
  if (number.integerDigits.empty() && number.fractionDigits.empty()) {
    return false;
  }
  if (pos == token.size()) return true;
  if (IsExponentLetter(token[pos])) {
    ++pos;
    if (pos == token.size()) return true;  // a bare letter: exponent zero
  } else if (!IsSign(token[pos])) {
    return false;
  }
  bool negativeExponent = false;
  if (IsSign(token[pos])) {
    negativeExponent = token[pos] == '-';
    ++pos;
  }
  const std::string_view digits = TakeDigits(token, pos);
  if (digits.empty() || pos != token.size()) return false;
  std::int64_t magnitude = 0;
  for (const char c : digits) {
    magnitude = std::min(magnitude * 10 + (c - '0'), kExponentLimit);
  }
  number.exponent = negativeExponent ? -magnitude : magnitude;
  return true;
}

// The mantissa digits of a DecimalNumber read as one digit string.
class DigitString {
 public:
  explicit DigitString(const DecimalNumber& number)
      : head_(number.integerDigits), tail_(number.fractionDigits) {}
  std::size_t size() const { return head_.size() + tail_.size(); }
  char operator[](std::size_t i) const {
    return i < head_.size() ? head_[i] : tail_[i - head_.size()];
  }

 private:
  std::string_view head_;
  std::string_view tail_;
};

// "[-]digits e exponent", NUL-terminated: at most kKeptDigits significant
// digits, a sticky digit, a sign, "e" and a clamped exponent.
using DecimalText = std::array<char, kKeptDigits + 32>;

// Writes `number` with its significant digits only. Digits beyond
// kKeptDigits are replaced by one sticky digit 1, which lies strictly between
// the kept digits and the next value of that length, as the full text does.
void WriteDecimalText(const DecimalNumber& number, DecimalText& text) {
  char* out = text.data();
  char* const last = text.data() + text.size() - 1;
  if (number.negative) *out++ = '-';
  const DigitString digits(number);
  std::size_t first = 0;
  while (first < digits.size() && digits[first] == '0') ++first;
  if (first == digits.size()) {
    *out++ = '0';
    *out = '\0';
    return;
  }
  std::size_t end = digits.size();
  while (digits[end - 1] == '0') --end;
  std::int64_t scale = number.exponent -
                       static_cast<std::int64_t>(number.fractionDigits.size()) +
                       static_cast<std::int64_t>(digits.size() - end);
  if (end - first > kKeptDigits) {
    scale += static_cast<std::int64_t>(end - first - kKeptDigits) - 1;
    end = first + kKeptDigits;
    for (std::size_t i = first; i < end; ++i) *out++ = digits[i];
    *out++ = '1';
  } else {
    for (std::size_t i = first; i < end; ++i) *out++ = digits[i];
  }
  *out++ = 'e';
  scale = std::clamp(scale, -kExponentLimit, kExponentLimit);
  out = std::to_chars(out, last, scale).ptr;
  *out = '\0';
}

// Rounds a real-form number once to the nearest float; false above the float
// range. Below it the result is a subnormal or a zero of the number's sign.
bool ToFloat(const DecimalNumber& number, float& value) {
  DecimalText text;
  WriteDecimalText(number, text);
  const float converted = std::strtof(text.data(), nullptr);
  if (std::isinf(converted)) return false;
  value = converted;
  return true;
}

// As ToFloat, for a double.
bool ToDouble(const DecimalNumber& number, double& value) {
  DecimalText text;
  WriteDecimalText(number, text);
  const double converted = std::strtod(text.data(), nullptr);
  if (std::isinf(converted)) return false;
  value = converted;
  return true;
}

}  // namespace

template <>
IoResult<std::optional<float>> ParseListValue<float>(std::string_view text) {
  QUORVEL_TRY_ASSIGN(value, ScanFirstValue(text));
  switch (value.kind) {
    case ListValue::Kind::kNull:
      return std::nullopt;
    case ListValue::Kind::kLogical:
      return value.truth ? -1.0f : 0.0f;
    case ListValue::Kind::kNumber:
      break;
  }
  DecimalNumber number;
  float converted = 0.0f;
  if (!SplitDecimal(value.token, number) || !ToFloat(number, converted)) {
    return ConversionError();
  }
  return converted;
}

template <>
IoResult<std::optional<std::int32_t>> ParseListValue<std::int32_t>(
    std::string_view text) {
  QUORVEL_TRY_ASSIGN(value, ScanFirstValue(text));
  switch (value.kind) {
    case ListValue::Kind::kNull:
      return std::nullopt;
    case ListValue::Kind::kLogical:
      return value.truth ? -1 : 0;
    case ListValue::Kind::kNumber:
      break;
  }
  if (!value.realForm) {
    std::int32_t parsed = 0;
    if (!ParseInt32(value.token, parsed)) return ConversionError();
    return parsed;
  }
  DecimalNumber number;
  double converted = 0.0;
  if (!SplitDecimal(value.token, number) || !ToDouble(number, converted)) {
    return ConversionError();
  }
  const double truncated = std::trunc(converted);
  if (truncated < -2147483648.0 || truncated > 2147483647.0) {
    return ConversionError();
  }
  return static_cast<std::int32_t>(truncated);
}

}  // namespace quorvel
