/*
 * Writes JSON by appending to a caller's string. AppendJsonString copies runs of plain bytes at
 * once and handles each other character alone: well-formed multi-byte UTF-8 is copied, a bad byte
 * becomes U+FFFD, and quotes, backslashes and control characters are escaped. JsonObject puts a
 * comma before every member but the first through first_, which OpenNested and CloseNested reset
 * so one flag serves a nested object and then its outer one; members appear in call order and
 * Close comes last.
 */
#include "formats/json_writer.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "formats/utf8.h"
#include "io/decimal_text.h"

namespace quorvel::formats {

namespace {

// A byte written as it is: printable ASCII other than the quote and the
// backslash, which is also a whole UTF-8 character.
bool IsPlain(char c) {
  // Every byte below 0x80 is a whole UTF-8 character, so a plain run never splits one; DEL (0x7F)
  // counts as plain.
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x20 && byte < 0x80 && c != '"' && c != '\\';
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
  out.push_back('"');
  while (!text.empty()) {
    // Nearly every text is plain: appended a run at a time rather than a
    // character at a time, which an answer's many labels would pay.
    const std::size_t plain = static_cast<std::size_t>(
        std::ranges::find_if_not(text, IsPlain) - text.begin());
    out.append(text.substr(0, plain));
    text.remove_prefix(plain);
    if (text.empty()) break;
    // Here the text starts with a quote, backslash, control byte or byte of 0x80 and above. A byte
    // that begins no well-formed character is replaced alone and decoding resumes at the next
    // byte, so the 0xFF between c and d in the tests becomes one U+FFFD.
    const std::optional<Utf8Character> character = DecodeUtf8(text);
    if (!character) {
      out.append(kReplacementCharacter);
      text.remove_prefix(1);
      continue;
    }
    if (character->length > 1) {
      out.append(text.substr(0, character->length));
      text.remove_prefix(character->length);
      continue;
    }
    const char c = text.front();
    text.remove_prefix(1);
    switch (c) {
      case '"':
        out.append("\\\"");
        break;
      case '\\':
        out.append("\\\\");
        break;
      case '\n':
        out.append("\\n");
        break;
      case '\r':
        out.append("\\r");
        break;
      case '\t':
        out.append("\\t");
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x",
                        static_cast<unsigned>(c));
          out.append(escape);
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

JsonObject::JsonObject(std::string& out, Braces braces)
    : out_(out), braces_(braces == Braces::kWith) {
  if (braces_) out_.push_back('{');
}

void JsonObject::String(std::string_view key, std::string_view text) {
  Key(key);
  AppendJsonString(out_, text);
}

void JsonObject::Number(std::string_view key, float value) {
  Key(key);
  AppendShortest(out_, value);
}

void JsonObject::Figure(std::string_view key, float value, NumberStyle style) {
  Key(key);
  AppendFigure(out_, value, style);
}

void JsonObject::Figure(std::string_view key, float value, NumberStyle style,
                        const Unit& unit) {
  Key(key);
  AppendFigure(out_, value, style, unit);
}

void JsonObject::Input(std::string_view key, float value, const Unit& unit) {
  Key(key);
  AppendInput(out_, value, unit);
}

void JsonObject::Integer(std::string_view key, std::int32_t value) {
  Key(key);
  AppendShortest(out_, value);
}

void JsonObject::NumberText(std::string_view key, std::string_view text) {
  Key(key);
  out_.append(text);
}

void JsonObject::Null(std::string_view key) {
  Key(key);
  out_.append("null");
}

void JsonObject::Boolean(std::string_view key, bool value) {
  Key(key);
  out_.append(value ? "true" : "false");
}

void JsonObject::OpenNested(std::string_view key) {
  Key(key);
  out_.push_back('{');
  // The nested object's first member takes no comma.
  first_ = true;
}

void JsonObject::CloseNested() {
  out_.push_back('}');
  // The outer object now holds a member, so its next one takes a comma; this holds at any depth.
  first_ = false;
}

void JsonObject::Close() {
  if (braces_) out_.push_back('}');
}

void JsonObject::GivenString(std::string_view key, std::string_view text) {
  GivenKey(key);
  AppendJsonString(out_, text);
}

void JsonObject::GivenNull(std::string_view key) {
  GivenKey(key);
  out_.append("null");
}

void JsonObject::GivenKey(std::string_view key) {
  if (!first_) out_.push_back(',');
  first_ = false;
  AppendJsonString(out_, key);
  out_.push_back(':');
}

void JsonObject::Key(std::string_view key) {
  if (!first_) out_.push_back(',');
  first_ = false;
  // The key is written without escaping; GivenKey is the escaping form for keys taken from the
  // input.
  out_.push_back('"');
  out_.append(key);
  out_.append("\":");
}

}  // namespace quorvel::formats
