/*
 * Builds an SVG document in one string. The constructor writes the XML declaration, the svg root
 * with size, viewBox and font, the escaped title and a white background. Each drawing method
 * appends one element in call order, so later elements paint over earlier ones. Finish closes the
 * root and moves the string out. Numbers are printed with two decimals and trimmed, and every text
 * attribute and text content passes through EscapeXml.
 */
#include "charts/svg_writer.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "charts/font_widths.h"
#include "formats/utf8.h"
#include "io/decimal_text.h"

namespace quorvel::charts {
namespace {

// Coordinates to a hundredth of a pixel: finer than any screen, and short.
constexpr int kCoordinateDecimals = 2;

void AppendNumber(std::string& out, double value) {
  const std::string text = FixedText(value, kCoordinateDecimals);
  std::string_view number = text;
  // 12.50 -> 12.5, 12.00 -> 12, -0.00 -> 0.
  while (number.ends_with('0')) number.remove_suffix(1);
  // Trailing zeros are stripped only up to the dot, so 100.00 keeps "100".
  if (number.ends_with('.')) number.remove_suffix(1);
  if (number == "-0" || number.empty()) number = "0";
  out += number;
}

// Numeric attributes go through AppendNumber; the string overload below escapes its value.
void AppendAttribute(std::string& out, std::string_view name, double value) {
  out += ' ';
  out += name;
  out += "=\"";
  AppendNumber(out, value);
  out += '"';
}

void AppendAttribute(std::string& out, std::string_view name,
                     std::string_view value) {
  out += ' ';
  out += name;
  out += "=\"";
  out += EscapeXml(value);
  out += '"';
}

void AppendStroke(std::string& out, const SvgStroke& stroke) {
  AppendAttribute(out, "stroke", stroke.colour);
  AppendAttribute(out, "stroke-width", stroke.width);
  // An empty dash pattern leaves out stroke-dasharray, which draws a solid line.
  if (!stroke.dashes.empty()) {
    AppendAttribute(out, "stroke-dasharray", stroke.dashes);
  }
}

// The length of the well-formed UTF-8 sequence at the start of `bytes`
// whose character XML 1.0 allows; 0 when there is none.
std::size_t AllowedCharacterLength(std::string_view bytes) {
  const std::optional<formats::Utf8Character> character =
      formats::DecodeUtf8(bytes);
  if (!character) return 0;
  const std::uint32_t code = character->code;
  const bool control =
      code < 0x20 && code != '\t' && code != '\n' && code != '\r';
  const bool notCharacter = code == 0xFFFE || code == 0xFFFF;
  return control || notCharacter ? 0 : character->length;
}

}  // namespace

// Walks the text one whole character at a time. Invalid UTF-8 or a character XML forbids becomes
// one replacement character, and the walk advances a single byte so decoding resumes at the next
// byte.
std::string EscapeXml(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  while (!text.empty()) {
    const std::size_t length = AllowedCharacterLength(text);
    if (length == 0) {
      escaped += formats::kReplacementCharacter;
      text.remove_prefix(1);
      continue;
    }
    // The five special characters are single bytes, so each of their cases consumes a length of 1.
    switch (text.front()) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&apos;";
        break;
      default:
        escaped += text.substr(0, length);
    }
    text.remove_prefix(length);
  }
  return escaped;
}

// The viewBox matches width and height, so drawing coordinates are pixels. The background
// rectangle is drawn first so every later element lies above it.
SvgWriter::SvgWriter(double width, double height, std::string_view title) {
  document_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg";
  AppendAttribute(document_, "xmlns", "http://www.w3.org/2000/svg");
  AppendAttribute(document_, "version", "1.1");
  AppendAttribute(document_, "width", width);
  AppendAttribute(document_, "height", height);
  document_ += " viewBox=\"0 0 ";
  AppendNumber(document_, width);
  document_ += ' ';
  AppendNumber(document_, height);
  document_ += '"';
  AppendAttribute(document_, "font-family",
                  std::string(kChartFontFamily) + ", sans-serif");
  document_ += ">\n<title>";
  document_ += EscapeXml(title);
  document_ += "</title>\n";
  Rectangle({0.0, 0.0}, width, height, "#ffffff",
            {.colour = "none", .width = 0.0, .dashes = ""});
}

void SvgWriter::Line(SvgPoint from, SvgPoint to, const SvgStroke& stroke) {
  document_ += "<line";
  AppendAttribute(document_, "x1", from.x);
  AppendAttribute(document_, "y1", from.y);
  AppendAttribute(document_, "x2", to.x);
  AppendAttribute(document_, "y2", to.y);
  AppendStroke(document_, stroke);
  document_ += "/>\n";
}

void SvgWriter::Polyline(std::span<const SvgPoint> points,
                         const SvgStroke& stroke) {
  // Fewer than two points make no line, so nothing is written.
  if (points.size() < 2) return;
  document_ += "<polyline points=\"";
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i > 0) document_ += ' ';
    AppendNumber(document_, points[i].x);
    document_ += ',';
    AppendNumber(document_, points[i].y);
  }
  // fill="none" stops the renderer from filling the shape the polyline outlines.
  document_ += "\" fill=\"none\" stroke-linejoin=\"round\"";
  AppendStroke(document_, stroke);
  document_ += "/>\n";
}

void SvgWriter::Rectangle(SvgPoint corner, double width, double height,
                          std::string_view fill, const SvgStroke& stroke) {
  document_ += "<rect";
  AppendAttribute(document_, "x", corner.x);
  AppendAttribute(document_, "y", corner.y);
  AppendAttribute(document_, "width", width);
  AppendAttribute(document_, "height", height);
  AppendAttribute(document_, "fill", fill);
  AppendStroke(document_, stroke);
  document_ += "/>\n";
}

void SvgWriter::Circle(SvgPoint centre, double radius, std::string_view fill,
                       const SvgStroke& stroke) {
  document_ += "<circle";
  AppendAttribute(document_, "cx", centre.x);
  AppendAttribute(document_, "cy", centre.y);
  AppendAttribute(document_, "r", radius);
  AppendAttribute(document_, "fill", fill);
  AppendStroke(document_, stroke);
  document_ += "/>\n";
}

void SvgWriter::Text(SvgPoint at, std::string_view text,
                     const SvgTextStyle& style) {
  // Indexed by the anchor enum's value, so the enum must list start, middle, end in this order.
  constexpr std::string_view kAnchors[] = {"start", "middle", "end"};
  document_ += "<text";
  AppendAttribute(document_, "x", at.x);
  AppendAttribute(document_, "y", at.y);
  AppendAttribute(document_, "font-size", style.size);
  AppendAttribute(document_, "text-anchor",
                  kAnchors[static_cast<std::size_t>(style.anchor)]);
  AppendAttribute(document_, "fill", style.colour);
  if (style.bold) AppendAttribute(document_, "font-weight", "bold");
  // Rotates about the text's own anchor point; a rotation of 0 writes no transform.
  if (style.rotation != 0.0) {
    document_ += " transform=\"rotate(";
    AppendNumber(document_, style.rotation);
    document_ += ' ';
    AppendNumber(document_, at.x);
    document_ += ' ';
    AppendNumber(document_, at.y);
    document_ += ")\"";
  }
  document_ += '>';
  document_ += EscapeXml(text);
  document_ += "</text>\n";
}

// Rvalue-qualified: call it as std::move(writer).Finish(). The moved-from document means the
// writer must not be drawn on afterwards.
std::string SvgWriter::Finish() && {
  document_ += "</svg>\n";
  return std::move(document_);
}

}  // namespace quorvel::charts
