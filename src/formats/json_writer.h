// The one writer of JSON text: objects of named members, strings escaped
// and always valid UTF-8 (a byte that begins no well-formed character
// becomes U+FFFD), numbers as the shortest text that reads back as their
// float, figures as their NumberStyle says. Rows, the trace and match's
// answer all write through it.

#ifndef QUORVEL_FORMATS_JSON_WRITER_H_
#define QUORVEL_FORMATS_JSON_WRITER_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/number_style.h"

namespace quorvel::formats {

// Appends `text` as a JSON string, quotes included: ", \ and the control
// characters escaped (\n, \r, \t by name, the others as \u00XX).
void AppendJsonString(std::string& out, std::string_view text);

// Writes the members of one object into `out`, comma-separated. Keys are
// the program's own names and are written as they are: they must need no
// escape. With Braces::kWithout the members are written alone, for a caller
// that embeds them in an object of its own.
class JsonObject {
 public:
  enum class Braces { kWith, kWithout };

  explicit JsonObject(std::string& out, Braces braces = Braces::kWith);

  void String(std::string_view key, std::string_view text);
  // A member whose key comes from the input (a column the program copies):
  // the key is escaped as a string is.
  void GivenString(std::string_view key, std::string_view text);
  void GivenNull(std::string_view key);
  // Precondition: `value` is finite (JSON has no NaN or infinity).
  void Number(std::string_view key, float value);
  // A computed figure, written by AppendFigure. Precondition: finite.
  void Figure(std::string_view key, float value, NumberStyle style);
  // A figure or an input of the program's unit written in `unit`
  // (AppendFigure, AppendInput). Precondition: finite.
  void Figure(std::string_view key, float value, NumberStyle style,
              const Unit& unit);
  void Input(std::string_view key, float value, const Unit& unit);
  void Integer(std::string_view key, std::int32_t value);
  // A number already written as text, which must be a JSON number.
  void NumberText(std::string_view key, std::string_view text);
  void Null(std::string_view key);
  void Boolean(std::string_view key, bool value);
  // Opens a nested object under `key`; its members follow until
  // CloseNested.
  void OpenNested(std::string_view key);
  void CloseNested();
  // Closes the object (when it has braces). Call once, after the members.
  void Close();

 private:
  void Key(std::string_view key);
  void GivenKey(std::string_view key);

  std::string& out_;
  bool braces_;
  bool first_ = true;
};

}  // namespace quorvel::formats

#endif  // QUORVEL_FORMATS_JSON_WRITER_H_
