// The check of the report's fixed-point fields over every float, run by
// hand once when their formatting changed, not by CI (it takes hours):
//
//   nice format_real_check [THREADS] [FIRST LAST]
//
// FormatReal now stands on FixedText. Before, it worked out the digits
// itself, with decimal big-integer arithmetic on the exact binary value;
// that code is kept below as the reference. For every float (both signs of
// the magnitudes FIRST to LAST, by default all 2^31 of them, NaNs and
// infinities included) the check compares the two with three decimals at
// the report's widths 9 and 12, at 45 columns, which hold every float's
// digits, and at 4 and 5, narrow enough to drop the 0 before the point. It also
// compares FixedText(value, 3) with printf's "%.3f", which the classic rules'
// block used before it took FixedText.
//
// Prints the counts compared and the first differences; exits 1 on any.

#include <algorithm>
#include <atomic>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "io/decimal_text.h"
#include "io/record_format.h"

namespace reference {

// FormatReal before it stood on FixedText, as it was, but for one memo:
// FormatReal asks for the digits of one magnitude ten times in a row (two
// signs, five widths), and ScaledAndRounded depends on |value| alone, so
// the check computes them once per magnitude. The arithmetic is unchanged.

// A non-negative decimal integer, least significant digit first.
using DecimalDigits = std::vector<std::uint8_t>;

void MultiplyBy(DecimalDigits& digits, int factor) {
  int carry = 0;
  for (std::uint8_t& digit : digits) {
    const int product = digit * factor + carry;
    digit = static_cast<std::uint8_t>(product % 10);
    carry = product / 10;
  }
  for (; carry > 0; carry /= 10) {
    digits.push_back(static_cast<std::uint8_t>(carry % 10));
  }
}

void AddOne(DecimalDigits& digits) {
  for (std::uint8_t& digit : digits) {
    if (digit < 9) {
      ++digit;
      return;
    }
    digit = 0;
  }
  digits.push_back(1);
}

// round(|value| * 10^decimals) with ties to even, for a finite `value`.
DecimalDigits ExactScaledAndRounded(float value, int decimals) {
  // |value| = mantissa * 2^exponent, mantissa a 24-bit integer.
  int exponent = 0;
  const float fraction = std::frexp(std::fabs(value), &exponent);
  auto mantissa = static_cast<std::uint32_t>(std::ldexp(fraction, 24));
  exponent -= 24;
  while (mantissa != 0 && mantissa % 2 == 0 && exponent < 0) {
    mantissa /= 2;
    ++exponent;
  }

  DecimalDigits digits;
  for (; mantissa > 0; mantissa /= 10) {
    digits.push_back(static_cast<std::uint8_t>(mantissa % 10));
  }
  // With a negative exponent, mantissa * 2^exponent is
  // mantissa * 5^-exponent / 10^-exponent: the digits of the product with
  // -exponent of them after the point.
  const int factor = exponent < 0 ? 5 : 2;
  for (int i = 0; i < std::abs(exponent); ++i) MultiplyBy(digits, factor);
  const int fractionDigits = exponent < 0 ? -exponent : 0;

  if (fractionDigits <= decimals) {
    digits.insert(digits.begin(), decimals - fractionDigits, 0);
    return digits;
  }
  // Drop the excess fraction digits, rounding on what they held.
  const auto dropped = static_cast<std::size_t>(fractionDigits - decimals);
  const int firstDropped = dropped <= digits.size() ? digits[dropped - 1] : 0;
  bool restNonzero = false;
  for (std::size_t i = 0; i + 1 < dropped && i < digits.size(); ++i) {
    restNonzero = restNonzero || digits[i] != 0;
  }
  DecimalDigits kept;
  if (dropped < digits.size()) {
    kept.assign(digits.begin() + static_cast<std::ptrdiff_t>(dropped),
                digits.end());
  }
  const bool keptOdd = !kept.empty() && kept.front() % 2 == 1;
  if (firstDropped > 5 || (firstDropped == 5 && (restNonzero || keptOdd))) {
    AddOne(kept);
  }
  return kept;
}

// The memo: the last magnitude's digits, per thread.
DecimalDigits ScaledAndRounded(float value, int decimals) {
  struct Memo {
    std::uint32_t magnitudeBits = 0;
    int decimals = -1;
    DecimalDigits digits;
  };
  thread_local Memo memo;
  const auto magnitudeBits = std::bit_cast<std::uint32_t>(std::fabs(value));
  if (memo.magnitudeBits != magnitudeBits || memo.decimals != decimals) {
    memo = {magnitudeBits, decimals, ExactScaledAndRounded(value, decimals)};
  }
  return memo.digits;
}

std::string Asterisks(int width) { return std::string(width, '*'); }

std::string RightAligned(std::string text, int width) {
  if (static_cast<int>(text.size()) > width) return Asterisks(width);
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

std::string FormatReal(float value, int width, int decimals) {
  assert(width >= 0 && decimals >= 0);
  if (std::isnan(value)) return RightAligned(" NaN", width);
  if (std::isinf(value)) {
    return RightAligned(value > 0 ? " Infinity" : " -Infinity", width);
  }

  const DecimalDigits scaled = ScaledAndRounded(value, decimals);
  bool zero = true;
  for (std::uint8_t digit : scaled) zero = zero && digit == 0;

  std::string text;
  if (std::signbit(value) && !zero) text += '-';
  const auto fractionDigits = static_cast<std::size_t>(decimals);
  bool integerPartZero = true;
  for (std::size_t i = scaled.size(); i > fractionDigits; --i) {
    integerPartZero = integerPartZero && scaled[i - 1] == 0;
    if (!integerPartZero) text += static_cast<char>('0' + scaled[i - 1]);
  }
  // The 0 before the point only stands where a column is left for it.
  const int lengthWithoutZero = static_cast<int>(text.size()) + 1 + decimals;
  if (lengthWithoutZero > width) return Asterisks(width);
  if (integerPartZero && lengthWithoutZero < width) text += '0';
  text += '.';
  for (std::size_t i = fractionDigits; i > 0; --i) {
    text +=
        static_cast<char>('0' + (i - 1 < scaled.size() ? scaled[i - 1] : 0));
  }
  return RightAligned(std::move(text), width);
}

// The classic rules' block before it took FixedText.
std::string ThreeDecimals(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
  return text;
}

}  // namespace reference

namespace {

constexpr int kDecimals = 3;
constexpr int kWidths[] = {4, 5, 9, 12, 45};
constexpr std::uint32_t kBlock = 1u << 16;  // magnitudes per unit of work
constexpr int kDifferencesShown = 20;

struct Tally {
  std::uint64_t floats = 0;
  std::uint64_t fieldsCompared = 0;
  std::uint64_t fieldDifferences = 0;
  std::uint64_t fixedCompared = 0;
  std::uint64_t fixedDifferences = 0;
};

std::mutex outputMutex;
int differencesShown = 0;

void ShowDifference(const char* what, float value, int width,
                    const std::string& before, const std::string& after) {
  const std::lock_guard lock(outputMutex);
  if (differencesShown++ >= kDifferencesShown) return;
  std::printf("%s differs for %a (bits %08x) width %d: was '%s', now '%s'\n",
              what, static_cast<double>(value),
              std::bit_cast<std::uint32_t>(value), width, before.c_str(),
              after.c_str());
}

void CompareFloat(float value, Tally& tally) {
  ++tally.floats;
  for (const int width : kWidths) {
    const std::string before = reference::FormatReal(value, width, kDecimals);
    const std::string after = quorvel::FormatReal(value, width, kDecimals);
    ++tally.fieldsCompared;
    if (before != after) {
      ++tally.fieldDifferences;
      ShowDifference("FormatReal", value, width, before, after);
    }
  }
  const std::string before = reference::ThreeDecimals(value);
  const std::string after = quorvel::FixedText(value, kDecimals);
  ++tally.fixedCompared;
  if (before != after) {
    ++tally.fixedDifferences;
    ShowDifference("FixedText", value, 0, before, after);
  }
}

void CompareMagnitudes(std::uint32_t first, std::uint32_t last, Tally& tally) {
  for (std::uint32_t bits = first;; ++bits) {
    CompareFloat(std::bit_cast<float>(bits), tally);
    CompareFloat(std::bit_cast<float>(bits | 0x80000000u), tally);
    if (bits == last) break;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const unsigned threads =
      argc > 1 ? static_cast<unsigned>(std::strtoul(argv[1], nullptr, 0)) : 2;
  const std::uint32_t first =
      argc > 3 ? static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 0))
               : 0;
  const std::uint32_t last =
      argc > 3 ? static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 0))
               : 0x7fffffffu;
  if (threads == 0 || first > last || last > 0x7fffffffu) {
    std::fprintf(stderr,
                 "usage: format_real_check [THREADS] [FIRST LAST] "
                 "(magnitudes 0 to 0x7fffffff)\n");
    return 2;
  }

  // The cheap magnitudes first, those near 1, where the fields' digits and
  // rules vary; the tiny and huge ones, whose exact digits are long, last.
  std::vector<std::uint32_t> blocks;
  for (std::uint64_t low = first; low <= last; low += kBlock) {
    blocks.push_back(static_cast<std::uint32_t>(low));
  }
  const auto distanceFromOne = [](std::uint32_t bits) {
    const std::uint32_t one = std::bit_cast<std::uint32_t>(1.0f);
    return bits > one ? bits - one : one - bits;
  };
  std::ranges::stable_sort(blocks, {}, distanceFromOne);

  std::atomic<std::size_t> nextBlock{0};
  std::atomic<std::size_t> blocksDone{0};
  std::vector<Tally> tallies(threads);
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      for (std::size_t block; (block = nextBlock++) < blocks.size();) {
        const std::uint32_t low = blocks[block];
        const std::uint32_t high =
            std::min<std::uint64_t>(std::uint64_t{low} + kBlock - 1, last);
        CompareMagnitudes(low, high, tallies[t]);
        const std::size_t done = ++blocksDone;
        if (done % 256 == 0) {
          const std::lock_guard lock(outputMutex);
          std::fprintf(stderr, "%zu of %zu blocks, the last %#x to %#x\n", done,
                       blocks.size(), low, high);
        }
      }
    });
  }
  for (std::thread& worker : workers) worker.join();

  Tally total;
  for (const Tally& tally : tallies) {
    total.floats += tally.floats;
    total.fieldsCompared += tally.fieldsCompared;
    total.fieldDifferences += tally.fieldDifferences;
    total.fixedCompared += tally.fixedCompared;
    total.fixedDifferences += tally.fixedDifferences;
  }
  std::printf(
      "floats %llu (magnitudes %#x to %#x, both signs)\n"
      "FormatReal(value, 4|5|9|12|45, 3): %llu compared, %llu differ\n"
      "FixedText(value, 3) against %%.3f: %llu compared, %llu differ\n",
      static_cast<unsigned long long>(total.floats), first, last,
      static_cast<unsigned long long>(total.fieldsCompared),
      static_cast<unsigned long long>(total.fieldDifferences),
      static_cast<unsigned long long>(total.fixedCompared),
      static_cast<unsigned long long>(total.fixedDifferences));
  return total.fieldDifferences + total.fixedDifferences == 0 ? 0 : 1;
}
