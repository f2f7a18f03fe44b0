// UTF-8 decoding for the writers of text formats that must hold valid
// UTF-8 (SVG, JSON) whatever bytes a vehicle's name brings.

#ifndef QUORVEL_FORMATS_UTF8_H_
#define QUORVEL_FORMATS_UTF8_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvel::formats {

// U+FFFD, which the writers put in place of each byte that begins no
// well-formed character.
inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

struct Utf8Character {
  std::uint32_t code;  // the code point
  std::size_t length;  // its bytes, 1 to 4
};

// The well-formed UTF-8 character at the start of `bytes` (no overlong
// form, no surrogate, nothing above U+10FFFF); empty when `bytes` is empty
// or begins otherwise.
[[nodiscard]] std::optional<Utf8Character> DecodeUtf8(std::string_view bytes);

}  // namespace quorvel::formats

#endif  // QUORVEL_FORMATS_UTF8_H_
