// The name of a file a chart is written to: charts are SVG, so a name that
// says another image type would hold text its viewers cannot open.

#ifndef QUORVEL_CHARTS_CHART_FILE_NAME_H_
#define QUORVEL_CHARTS_CHART_FILE_NAME_H_

#include <expected>
#include <string>
#include <string_view>

namespace quorvel::charts {

// Nothing when `path` may hold an SVG chart; otherwise the message, naming
// `option` and the path: a name ending (in any case) in the extension of
// another image or print type (.png .jpg .jpeg .gif .webp .bmp .tif .tiff
// .pdf .eps). Other names, .svg and none, are left to the writer.
[[nodiscard]] std::expected<void, std::string> CheckChartFileName(
    std::string_view option, std::string_view path);

}  // namespace quorvel::charts

#endif  // QUORVEL_CHARTS_CHART_FILE_NAME_H_
