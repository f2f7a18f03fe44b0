/*
 * Tests EscapeXml against single inputs and SvgWriter documents against exact markup, then checks
 * that hostile or random names still give documents that external tools parse and render.
 * testing::CheckWellFormed and testing::RenderToPng return a ToolVerdict whose status and errors
 * are printed on failure; the last test shows both tools reject a broken document, so their
 * passing verdicts above mean something.
 */
#include "charts/svg_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "io/testing/svg_tools.h"

namespace quorvel::charts {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Each case pairs an input with its exact expected bytes, so an entity that is escaped twice or a
// replacement that is missing shows up as a mismatch.
TEST(EscapeXmlTest, EscapesMarkupAndReplacesWhatXmlCannotHold) {
  const struct {
    const char* name;
    std::string text;
    std::string expected;
  } cases[] = {
      {"plain", "Corvette 1967", "Corvette 1967"},
      {"markup", "<b>&\"'>", "&lt;b&gt;&amp;&quot;&apos;&gt;"},
      {"entity-like", "&amp;", "&amp;amp;"},
      {"well-formed UTF-8 kept", "Citro\xC3\xABn \xE2\x82\xAC \xF0\x9F\x9A\x97",
       "Citro\xC3\xABn \xE2\x82\xAC \xF0\x9F\x9A\x97"},
      {"tab, LF, CR kept", "a\tb\nc\rd", "a\tb\nc\rd"},
      {"control characters", std::string("a\0b\x1b\x7f", 5),
       "a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD\x7f"},
      {"stray continuation byte", "a\x80z", "a\xEF\xBF\xBDz"},
      {"truncated sequence at the end", "a\xE2\x82",
       "a\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"overlong slash", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"U+FFFF", "\xEF\xBF\xBF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80",
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  // The case name is streamed into the failure message, so a failing case can be identified inside
  // the loop.
  for (const auto& c : cases) {
    EXPECT_EQ(EscapeXml(c.text), c.expected) << c.name;
  }
}

TEST(SvgWriterTest, ADocumentIsStandaloneAndScales) {
  // With no shapes drawn, the document still carries the XML declaration, a viewBox equal to the
  // size (which lets it scale), the font family with a sans-serif fallback and the title.
  const std::string svg = SvgWriter(800, 500, "Run").Finish();
  EXPECT_THAT(svg, StartsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                              "version=\"1.1\" width=\"800\" height=\"500\" "
                              "viewBox=\"0 0 800 500\" "
                              "font-family=\"DejaVu Sans, sans-serif\">\n"
                              "<title>Run</title>\n"));
  EXPECT_THAT(svg, EndsWith("</svg>\n"));
}

// Coordinates are written to at most two decimals with trailing zeros dropped: 3.126 becomes 3.13,
// 20.999 becomes 21, and both -0.001 and 1e-9 become 0, with no minus sign.
TEST(SvgWriterTest, WritesShapesWithShortCoordinates) {
  SvgWriter writer(100, 50, "t");
  // An empty dash pattern leaves out stroke-dasharray, as the expected line markup shows.
  writer.Line({1.0, 2.5}, {3.126, -0.001},
              {.colour = "#123456", .width = 1.5, .dashes = ""});
  const std::vector<SvgPoint> points = {{0, 0}, {10.004, 20.999}, {1e-9, 3}};
  writer.Polyline(points, {.colour = "red", .width = 2, .dashes = "6 3"});
  writer.Polyline(std::vector<SvgPoint>{{1, 1}}, SvgStroke{});
  // The rotation is written about the anchor point itself: rotate(-90 5 6) for text at (5, 6).
  writer.Text({5, 6}, "y",
              {.size = 11,
               .anchor = SvgTextAnchor::kMiddle,
               .bold = true,
               .rotation = -90});
  const std::string svg = std::move(writer).Finish();
  EXPECT_THAT(svg, HasSubstr("<line x1=\"1\" y1=\"2.5\" x2=\"3.13\" y2=\"0\" "
                             "stroke=\"#123456\" stroke-width=\"1.5\"/>\n"));
  EXPECT_THAT(svg, HasSubstr("<polyline points=\"0,0 10,21 0,3\" fill=\"none\" "
                             "stroke-linejoin=\"round\" stroke=\"red\" "
                             "stroke-width=\"2\" "
                             "stroke-dasharray=\"6 3\"/>\n"));
  // A single point draws no polyline.
  EXPECT_THAT(svg, Not(HasSubstr("points=\"1,1\"")));
  EXPECT_THAT(svg, HasSubstr("<text x=\"5\" y=\"6\" font-size=\"11\" "
                             "text-anchor=\"middle\" fill=\"#000000\" "
                             "font-weight=\"bold\" "
                             "transform=\"rotate(-90 5 6)\">y</text>\n"));
}

// Names that would end an attribute, open a tag or an entity, or that are
// no text at all, in every place a text can go.
TEST(SvgWriterTest, NoNameBreaksTheDocumentForRealTools) {
  // The NUL-bearing name has its length of 16 given explicitly; otherwise the string would stop at
  // the NUL.
  const std::string names[] = {
      "<script>alert(1)</script>",
      "A & B \"quoted\" 'single'",
      "]]><!--",
      std::string("nul\0and\x01 control", 16),
      "bad \xFF\xFE UTF-8 \xC3",
  };
  for (const std::string& name : names) {
    SvgWriter writer(200, 100, name);
    writer.Text({10, 20}, name, SvgTextStyle{});
    // The same name also goes into colour and dash attributes, so attribute escaping is tested
    // alongside text escaping.
    writer.Line({0, 0}, {1, 1}, {.colour = name, .width = 1, .dashes = name});
    writer.Rectangle({0, 0}, 5, 5, name, SvgStroke{});
    const std::string svg = std::move(writer).Finish();
    // Escaping turns every '<' into an entity, so no script tag can survive into the markup.
    EXPECT_THAT(svg, Not(HasSubstr("<script")));
    const testing::ToolVerdict xml = testing::CheckWellFormed(svg);
    EXPECT_TRUE(xml.ok()) << xml.status << " " << xml.errors << "\n" << svg;
    const testing::ToolVerdict png = testing::RenderToPng(svg);
    EXPECT_TRUE(png.ok()) << png.status << " " << png.errors << "\n" << svg;
  }
}

// Random bytes, markup-heavy, in every text and attribute of one document:
// any hole in the escaping makes it ill-formed.
TEST(SvgWriterTest, RandomNamesKeepTheDocumentWellFormed) {
  // The fixed seed makes every run draw the same names, so a failure can be reproduced.
  std::mt19937 random(12);
  std::uniform_int_distribution<int> length(0, 24);
  std::uniform_int_distribution<int> byte(0, 255);
  const std::string markup = "<>&\"';]]!-?/=";
  std::uniform_int_distribution<std::size_t> pick(0, markup.size() - 1);
  SvgWriter writer(400, 300, "random names");
  for (int i = 0; i < 2000; ++i) {
    std::string name;
    for (int n = length(random); n > 0; --n) {
      // About 96 in 256 characters come from the markup set; the rest are a second, independent
      // random byte, which may be any value from 0 to 255.
      name += byte(random) < 96 ? markup[pick(random)]
                                : static_cast<char>(byte(random));
    }
    writer.Text({10, 20}, name, SvgTextStyle{});
    writer.Rectangle({0, 0}, 1, 1, name,
                     {.colour = name, .width = 1, .dashes = name});
  }
  const std::string svg = std::move(writer).Finish();
  const testing::ToolVerdict xml = testing::CheckWellFormed(svg);
  // The error text is cut to 2000 characters, since 2000 names can produce a very long report.
  EXPECT_TRUE(xml.ok()) << xml.errors.substr(0, 2000);
}

// The checks themselves can fail: a broken document does not pass them.
TEST(SvgWriterTest, TheToolsRefuseABrokenDocument) {
  // The document ends in an unclosed '<', so it can be neither parsed nor rendered.
  const std::string broken = "<svg xmlns=\"http://www.w3.org/2000/svg\"><";
  EXPECT_FALSE(testing::CheckWellFormed(broken).ok());
  EXPECT_FALSE(testing::RenderToPng(broken).ok());
}

}  // namespace
}  // namespace quorvel::charts
