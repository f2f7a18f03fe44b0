#include "model/spec_sheet.h"

#include <charconv>
#include <system_error>

namespace quorvel {

float FrontalAreaFromSize(double widthInches, double heightInches) {
  const double squareFeet =
      kFrontalAreaFactor * widthInches * heightInches / 144.0;
  // Rounded as printf's "%.3f" rounds (the road tests' entry): the double's
  // exact value to the nearest thousandth, which arithmetic on the double
  // would not always give.
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, squareFeet,
                                     std::chars_format::fixed, 3);
  float area = 0.0f;
  std::from_chars(text, written.ptr, area);
  return area;
}

float DragCoefficientByHeight(double heightInches) {
  return heightInches <= kTallHeight ? kLowCarDrag : kTallCarDrag;
}

float WeightFromCurb(float curbWeight, float load) { return curbWeight + load; }

std::int32_t ShiftsFromGears(std::int32_t gears) { return gears - 1; }

}  // namespace quorvel
