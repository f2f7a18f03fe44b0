/*
 * Runs CheckChartFileName with the option "--plot" on names that must pass and names that must be
 * refused. For each refused name it compares the whole message, with the path in single quotes and
 * the type's name.
 */
#include "charts/chart_file_name.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel::charts {
namespace {

TEST(CheckChartFileNameTest, RefusesNamesOfOtherImageTypesInAnyCase) {
  const struct {
    const char* path;
    const char* type;  // the type the message names; null when accepted
  } cases[] = {
      {"run.svg", nullptr},     {"run", nullptr},
      {"run.SVG", nullptr},     {"png", nullptr},
      {"run.png.svg", nullptr}, {"charts.png/run.svg", nullptr},
      {"run.svgz", nullptr},    {"run.png", "PNG"},
      {"RUN.PNG", "PNG"},       {"a/b.Jpg", "JPEG"},
      {"x.jpeg", "JPEG"},       {"x.gif", "GIF"},
      {"x.webp", "WebP"},       {"x.bmp", "BMP"},
      {"x.tif", "TIFF"},        {"x.TIFF", "TIFF"},
      {"x.pdf", "PDF"},         {"x.eps", "EPS"},
      {".png", "PNG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto checked = CheckChartFileName("--plot", c.path);
    if (c.type == nullptr) {
      // The error is printed only when the expectation fails, which is the one case where the
      // result holds one.
      EXPECT_TRUE(checked.has_value()) << checked.error();
      continue;
    }
    // ASSERT ends the test at a failure, so error() is never read from a result that holds a
    // value.
    ASSERT_FALSE(checked.has_value());
    EXPECT_EQ(checked.error(), "--plot '" + std::string(c.path) + "' names a " +
                                   c.type +
                                   " file, but the chart is written as SVG: "
                                   "give a name ending in .svg");
  }
}

}  // namespace
}  // namespace quorvel::charts
