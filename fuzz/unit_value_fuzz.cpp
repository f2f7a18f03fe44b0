// Feeds arbitrary bytes, as the text of a value, to the reader of values in
// a unit, and checks it against the exact arithmetic it shortcuts: for
// every metric unit, the double path reads what the exact path reads (or
// refuses what it refuses), and the float read is written back as a text
// that reads as the same float, on both paths alike.

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/units.h"
#include "values/unit_value.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace quorvel;
  using namespace quorvel::values;
  // Long texts only slow the exact path down; they hold no other case.
  if (size > 200) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const Unit& unit : kMetricUnits) {
    const auto value = ReadFloatIn(text, unit);
    const auto exact = unit_value_internal::ExactReadFloatIn(text, unit);
    Check(value.has_value() == exact.has_value());
    if (!value) continue;
    Check(Bits(*value) == Bits(*exact));
    if (!std::isfinite(*value)) continue;
    const std::string written = ShortestTextIn(*value, unit);
    Check(written == unit_value_internal::ExactShortestTextIn(*value, unit));
    const auto back = ReadFloatIn(written, unit);
    Check(back.has_value() && Bits(*back) == Bits(*value));
  }
  return 0;
}
