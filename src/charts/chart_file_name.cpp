/*
 * Refuses chart file names that end in the extension of another image or print type, so an SVG
 * chart is not written under a name such as run.png. CheckChartFileName goes through
 * kOtherImageTypes in order and stops at the first extension the path ends with. Its message names
 * the option, the quoted path and that type.
 */
#include "charts/chart_file_name.h"

#include <algorithm>
#include <cctype>

#include "values/parameter_text.h"

namespace quorvel::charts {
namespace {

// The extensions of the image types people ask for instead of SVG, and the
// name each type goes by.
struct ImageType {
  std::string_view extension;
  std::string_view name;
};
constexpr ImageType kOtherImageTypes[] = {
    {".png", "PNG"},   {".jpg", "JPEG"}, {".jpeg", "JPEG"}, {".gif", "GIF"},
    {".webp", "WebP"}, {".bmp", "BMP"},  {".tif", "TIFF"},  {".tiff", "TIFF"},
    {".pdf", "PDF"},   {".eps", "EPS"},
};

bool EndsWithIgnoringCase(std::string_view text, std::string_view ending) {
  // The length test comes first, so "png" is accepted rather than cut into.
  return text.size() >= ending.size() &&
         std::ranges::equal(
             text.substr(text.size() - ending.size()), ending,
             [](char a, char b) {
               // Only the path's character is lowered, so the lower-case table matches "RUN.PNG".
               return std::tolower(static_cast<unsigned char>(a)) == b;
             });
}

}  // namespace

std::expected<void, std::string> CheckChartFileName(std::string_view option,
                                                    std::string_view path) {
  for (const ImageType& type : kOtherImageTypes) {
    if (EndsWithIgnoringCase(path, type.extension)) {
      return std::unexpected(
          std::string(option) + " " + values::Quoted(path) + " names a " +
          std::string(type.name) +
          " file, but the chart is written as SVG: give a name ending in "
          ".svg");
    }
  }
  return {};
}

}  // namespace quorvel::charts
