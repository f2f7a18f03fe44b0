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

// In a unit of another size a figure is its float converted in double and
// rounded once: rounding the converted value to a float first would move
// some figures by a thousandth. In a unit of the program's size it is the
// float's own digits, and an input is echoed as its unit's shortest text.
TEST(AppendFigureTest, InAnotherUnitConvertsTheFloatInDouble) {
  const Unit& kmh = UnitOf(Quantity::kSpeed, UnitSystem::kMetric);
  const struct {
    float value;
    const Unit& unit;
    const char* figure;
    const char* input;
  } cases[] = {
      // 314.6905010... km/h; its float, 314.69049, would print 314.690.
      {195.53961181640625f, kmh, "314.691", "314.6905"},
      {100.0f, kmh, "160.934", "160.9344"},
      {0.0f, kmh, "0.000", "0"},
      {3400.0f, UnitOf(Quantity::kMass, UnitSystem::kMetric), "1542.214",
       "1542.2141"},
      {13.21f, UnitOf(Quantity::kTime, UnitSystem::kMetric), "13.210", "13.21"},
      {107.583f, UnitOf(Quantity::kSpeed), "107.583", "107.583"},
  };
  for (const auto& c : cases) {
    std::string figure;
    AppendFigure(figure, c.value, NumberStyle::kReport, c.unit);
    EXPECT_EQ(figure, c.figure) << c.value;
    EXPECT_EQ(FigureText(c.value, c.unit), c.figure) << c.value;
    std::string input;
    AppendInput(input, c.value, c.unit);
    EXPECT_EQ(input, c.input) << c.value;
  }
}

}  // namespace
}  // namespace quorvel::formats
