#include "formats/number_style.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel::formats {
namespace {

// By default a figure is written as the report prints it, without the
// report's field: three decimals of the exact float, no sign on a zero, a
// number too wide for the field in full. Exact, it is the float's shortest
// text.
TEST(AppendFigureTest, ReportDigitsOrShortestText) {
  const struct {
    float value;
    const char* report;
    const char* exact;
  } cases[] = {
      {12.690001f, "12.690", "12.690001"},
      {7.2700005f, "7.270", "7.2700005"},
      {4.8320003f, "4.832", "4.8320003"},
      // Two top speeds a sweep wrote apart that the report prints alike.
      {175.34416f, "175.344", "175.34416"},
      {175.34418f, "175.344", "175.34418"},
      // The exact binary value rounds: 0.0625 is a tie, to even.
      {0.0625f, "0.062", "0.0625"},
      {0.0f, "0.000", "0"},
      {-0.0001f, "0.000", "-1e-04"},
      {-2.5f, "-2.500", "-2.5"},
      // The report's nine columns would hold asterisks.
      {123456789.0f, "123456792.000", "123456792"},
  };
  for (const auto& c : cases) {
    std::string report;
    AppendFigure(report, c.value, NumberStyle::kReport);
    EXPECT_EQ(report, c.report) << c.exact;
    std::string exact = "x";
    AppendFigure(exact, c.value, NumberStyle::kExact);
    EXPECT_EQ(exact, std::string("x") + c.exact);
  }
}

}  // namespace
}  // namespace quorvel::formats
