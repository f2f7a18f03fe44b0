// The check of the report's fixed-point fields over every float, run by
// hand when their formatting changes, not by CI:
//
//   nice format_real_check exact|old [THREADS] [FIRST LAST]
//
// FormatReal now stands on FixedText. Before, it worked out the digits
// itself, with decimal big-integer arithmetic on the exact binary value;
// that code is kept below as the reference. For every float (both signs of
// the magnitudes FIRST to LAST, by default all 2^31 of them, NaNs and
// infinities included) the check compares the two with three decimals at
// the report's widths 9 and 12, at 45 columns, which hold every float's
// digits, and at 4 and 5, narrow enough to drop the 0 before the point.
//
// "old" runs the old code as it was, big-integer digits and all, and also
// compares FixedText(value, 3) with printf's "%.3f", which the classic
// rules' block used before it took FixedText. Its digits cost some 7 us a
// magnitude on average, tens of them for the tiny and the huge: several CPU
// hours for all. "exact" feeds the old layout code with the same rounded
// value worked out in 128-bit integers, and compares FixedText(value, 3)
// with that value's text: about 1.3 us a float, 90 CPU minutes for all.
//
// Both go outward from 1, where the report's values lie, and print on
// standard error how far every float has been compared and the counts so
// far; at the end the totals. Exits 1 on any difference.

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
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "io/decimal_text.h"
#include "io/record_format.h"

namespace reference {

// FormatReal before it stood on FixedText, as it was, but for where its
// digits come from (ScaledAndRounded below).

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

// round(|value| * 1000), ties to even, from the float's fields in 128-bit
// integers: the integer part and the thousandths.
DecimalDigits IntegerThousandths(float value) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value) & 0x7fffffffu;
  const auto biased = static_cast<int>(bits >> 23);
  const std::uint32_t mantissa =
      (bits & 0x7fffffu) | (biased != 0 ? 0x800000u : 0u);
  // |value| = mantissa * 2^exponent.
  const int exponent = (biased != 0 ? biased : 1) - 150;
  unsigned __int128 whole = 0;
  std::uint64_t thousandths = 0;
  if (exponent >= 0) {
    whole = static_cast<unsigned __int128>(mantissa) << exponent;
  } else {
    const int shift = -exponent;
    whole = shift < 32 ? mantissa >> shift : 0;
    const std::uint64_t fraction =
        shift < 32 ? mantissa & ((std::uint64_t{1} << shift) - 1) : mantissa;
    // fraction * 1000 / 2^shift, rounded; fraction * 1000 < 2^34, so from
    // a shift of 128 on it is below one half.
    if (shift < 128) {
      const unsigned __int128 scaled =
          static_cast<unsigned __int128>(fraction) * 1000;
      thousandths = static_cast<std::uint64_t>(scaled >> shift);
      const unsigned __int128 rest =
          scaled - (static_cast<unsigned __int128>(thousandths) << shift);
      const unsigned __int128 half = static_cast<unsigned __int128>(1)
                                     << (shift - 1);
      if (rest > half || (rest == half && thousandths % 2 == 1)) {
        ++thousandths;
      }
    }
    if (thousandths == 1000) {
      thousandths = 0;
      ++whole;
    }
  }
  DecimalDigits digits;
  for (int i = 0; i < 3; ++i, thousandths /= 10) {
    digits.push_back(static_cast<std::uint8_t>(thousandths % 10));
  }
  for (; whole > 0; whole /= 10) {
    digits.push_back(static_cast<std::uint8_t>(whole % 10));
  }
  return digits;
}

enum class DigitSource { kBigInteger, kInteger128 };
DigitSource digitSource = DigitSource::kBigInteger;

// The big-integer digits are remembered for the last magnitude: FormatReal
// asks for them ten times in a row (two signs, five widths), and they
// depend on |value| alone.
DecimalDigits ScaledAndRounded(float value, int decimals) {
  if (digitSource == DigitSource::kInteger128) {
    if (decimals != 3) std::abort();
    return IntegerThousandths(value);
  }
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
std::string PrintedThreeDecimals(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
  return text;
}

// The text "%.3f" gives, from IntegerThousandths: a minus on every
// negative value, the 0 before the point kept. For finite values.
std::string IntegerThreeDecimals(float value) {
  const DecimalDigits digits = IntegerThousandths(value);
  std::string text = std::signbit(value) ? "-" : "";
  for (std::size_t i = digits.size(); i > 3; --i) {
    text += static_cast<char>('0' + digits[i - 1]);
  }
  if (digits.size() == 3) text += '0';
  text += '.';
  for (std::size_t i = 3; i > 0; --i)
    text += static_cast<char>('0' + digits[i - 1]);
  return text;
}

}  // namespace reference

namespace {

constexpr int kDecimals = 3;
constexpr int kWidths[] = {4, 5, 9, 12, 45};
constexpr std::uint32_t kBlock = 1u << 16;  // magnitudes per unit of work
constexpr int kDifferencesShown = 20;

struct Tally {
  std::atomic<std::uint64_t> floats{0};
  std::atomic<std::uint64_t> fieldsCompared{0};
  std::atomic<std::uint64_t> fieldDifferences{0};
  std::atomic<std::uint64_t> fixedCompared{0};
  std::atomic<std::uint64_t> fixedDifferences{0};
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
  std::fflush(stdout);
}

std::string FixedReference(float value) {
  if (reference::digitSource == reference::DigitSource::kBigInteger ||
      !std::isfinite(value)) {
    return reference::PrintedThreeDecimals(value);
  }
  return reference::IntegerThreeDecimals(value);
}

void CompareFloat(float value, Tally& tally) {
  for (const int width : kWidths) {
    const std::string before = reference::FormatReal(value, width, kDecimals);
    const std::string after = quorvel::FormatReal(value, width, kDecimals);
    if (before != after) {
      ++tally.fieldDifferences;
      ShowDifference("FormatReal", value, width, before, after);
    }
  }
  const std::string before = FixedReference(value);
  const std::string after = quorvel::FixedText(value, kDecimals);
  if (before != after) {
    ++tally.fixedDifferences;
    ShowDifference("FixedText", value, 0, before, after);
  }
}

void CompareMagnitudes(std::uint32_t first, std::uint32_t last, Tally& tally) {
  std::uint64_t floats = 0;
  for (std::uint32_t bits = first;; ++bits) {
    CompareFloat(std::bit_cast<float>(bits), tally);
    CompareFloat(std::bit_cast<float>(bits | 0x80000000u), tally);
    floats += 2;
    if (bits == last) break;
  }
  tally.floats += floats;
  tally.fieldsCompared += floats * std::size(kWidths);
  tally.fixedCompared += floats;
}

void PrintCounts(const char* prefix, const Tally& tally) {
  std::fprintf(stderr,
               "%sfloats %llu; FormatReal(value, 4|5|9|12|45, 3): %llu "
               "compared, %llu differ; FixedText(value, 3): %llu compared, "
               "%llu differ\n",
               prefix, static_cast<unsigned long long>(tally.floats),
               static_cast<unsigned long long>(tally.fieldsCompared),
               static_cast<unsigned long long>(tally.fieldDifferences),
               static_cast<unsigned long long>(tally.fixedCompared),
               static_cast<unsigned long long>(tally.fixedDifferences));
}

// The blocks in the order they are compared, and how far from the start
// every block is done: the magnitudes done without a gap.
class Progress {
 public:
  Progress(std::vector<std::uint32_t> blocks, std::uint32_t last)
      : blocks_(std::move(blocks)), done_(blocks_.size(), false), last_(last) {}

  const std::vector<std::uint32_t>& blocks() const { return blocks_; }

  void Done(std::size_t block, const Tally& tally) {
    const std::lock_guard lock(outputMutex);
    done_[block] = true;
    const std::size_t before = prefix_;
    while (prefix_ < done_.size() && done_[prefix_]) {
      low_ = std::min(low_, blocks_[prefix_]);
      high_ = std::max(high_, std::min(blocks_[prefix_] + (kBlock - 1), last_));
      ++prefix_;
    }
    if (prefix_ / 256 == before / 256 && prefix_ != done_.size()) return;
    std::fprintf(stderr,
                 "%zu of %zu blocks: every magnitude from %#x (%a) to %#x "
                 "(%a) compared\n",
                 prefix_, done_.size(), low_,
                 static_cast<double>(std::bit_cast<float>(low_)), high_,
                 static_cast<double>(std::bit_cast<float>(high_)));
    PrintCounts("  ", tally);
  }

 private:
  std::vector<std::uint32_t> blocks_;
  std::vector<bool> done_;
  std::uint32_t last_;
  std::size_t prefix_ = 0;
  std::uint32_t low_ = 0xffffffffu;
  std::uint32_t high_ = 0;
};

// The blocks of kBlock magnitudes from `first` to `last`, outward from 1.
std::vector<std::uint32_t> BlocksOutwardFromOne(std::uint32_t first,
                                                std::uint32_t last) {
  std::vector<std::uint32_t> blocks;
  for (std::uint64_t low = first; low <= last; low += kBlock) {
    blocks.push_back(static_cast<std::uint32_t>(low));
  }
  const auto distanceFromOne = [](std::uint32_t bits) {
    const std::uint32_t one = std::bit_cast<std::uint32_t>(1.0f);
    return bits > one ? bits - one : one - bits;
  };
  std::ranges::stable_sort(blocks, {}, distanceFromOne);
  return blocks;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  const unsigned threads =
      argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 0)) : 2;
  const std::uint32_t first =
      argc > 4 ? static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 0))
               : 0;
  const std::uint32_t last =
      argc > 4 ? static_cast<std::uint32_t>(std::strtoul(argv[4], nullptr, 0))
               : 0x7fffffffu;
  if ((mode != "exact" && mode != "old") || threads == 0 || first > last ||
      last > 0x7fffffffu) {
    std::fprintf(stderr,
                 "usage: format_real_check exact|old [THREADS] [FIRST LAST] "
                 "(magnitudes 0 to 0x7fffffff)\n");
    return 2;
  }
  reference::digitSource = mode == "exact"
                               ? reference::DigitSource::kInteger128
                               : reference::DigitSource::kBigInteger;

  Progress progress(BlocksOutwardFromOne(first, last), last);
  Tally tally;
  std::atomic<std::size_t> nextBlock{0};
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&] {
      const std::vector<std::uint32_t>& blocks = progress.blocks();
      for (std::size_t block; (block = nextBlock++) < blocks.size();) {
        const std::uint32_t low = blocks[block];
        const auto high = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(std::uint64_t{low} + kBlock - 1, last));
        CompareMagnitudes(low, high, tally);
        progress.Done(block, tally);
      }
    });
  }
  for (std::thread& worker : workers) worker.join();

  std::printf("%s: magnitudes %#x to %#x, both signs\n", argv[1], first, last);
  std::fflush(stdout);
  PrintCounts("", tally);
  return tally.fieldDifferences + tally.fixedDifferences == 0 ? 0 : 1;
}
