// A writer of standalone SVG 1.1 documents: the few shapes a chart needs,
// with every text and attribute value escaped, so that no name, however
// odd, can break the file. No scripts, no external files; text names the
// charts' font family (kChartFontFamily), whose widths the layout measures
// with, then the generic sans-serif that any renderer has.

#ifndef QUORVEL_CHARTS_SVG_WRITER_H_
#define QUORVEL_CHARTS_SVG_WRITER_H_

#include <span>
#include <string>
#include <string_view>

namespace quorvel::charts {

struct SvgPoint {
  double x = 0.0;
  double y = 0.0;
};

// How a line or an outline is drawn. Colours are SVG colour values
// ("#1f4e9c", "none"); the dash pattern is a dasharray ("6 3"), empty for
// a solid line.
struct SvgStroke {
  std::string_view colour = "#000000";
  double width = 1.0;
  std::string_view dashes;
};

enum class SvgTextAnchor { kStart, kMiddle, kEnd };

struct SvgTextStyle {
  double size = 12.0;  // px
  SvgTextAnchor anchor = SvgTextAnchor::kStart;
  bool bold = false;
  std::string_view colour = "#000000";
  // Degrees, clockwise about the text's anchor point; 0 for none.
  double rotation = 0.0;
};

// Text for XML character data and attribute values: & < > " ' as entities,
// bytes that are not well-formed UTF-8 and characters that XML 1.0 does
// not allow as U+FFFD.
std::string EscapeXml(std::string_view text);

// Builds one document of the given size (px) in the order of the calls.
// The document's <title> is `title`; the page is white.
// Preconditions: width > 0, height > 0.
class SvgWriter {
 public:
  SvgWriter(double width, double height, std::string_view title);

  void Line(SvgPoint from, SvgPoint to, const SvgStroke& stroke);
  // Nothing is drawn for fewer than two points.
  void Polyline(std::span<const SvgPoint> points, const SvgStroke& stroke);
  void Rectangle(SvgPoint corner, double width, double height,
                 std::string_view fill, const SvgStroke& stroke);
  void Circle(SvgPoint centre, double radius, std::string_view fill,
              const SvgStroke& stroke);
  // `at` is the anchor point on the text's baseline.
  void Text(SvgPoint at, std::string_view text, const SvgTextStyle& style);

  // The whole document; the writer is spent.
  std::string Finish() &&;

 private:
  std::string document_;
};

}  // namespace quorvel::charts

#endif  // QUORVEL_CHARTS_SVG_WRITER_H_
