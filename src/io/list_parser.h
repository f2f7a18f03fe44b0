// Free-format (list-directed) value parsing.
//
// ParseListValue takes the first value out of a text: values are separated
// by blanks, tabs or commas; a lone comma or a slash is no value; logical
// constants T and F are -1 and 0; numbers may carry a repeat count, an
// exponent letter E, D or Q, or a sign-only exponent (5-3 is 0.005).

#ifndef QUORVEL_IO_LIST_PARSER_H_
#define QUORVEL_IO_LIST_PARSER_H_

#include <cstdint>
#include <optional>
#include <string_view>

#include "io/io_error.h"

namespace quorvel {

// The first value of `text`, rounded once to the nearest float (or, for an
// int32_t, read as a 32-bit integer); empty when the text holds no value (a
// lone comma, a slash, a repeat count with nothing after it).
// Errors (unit -5, "Internal List-Directed Read"): 24 when the text holds
// only blanks, tabs and line feeds; 59 for a malformed token; 64 for a token
// that does not convert (quoted text, bad repeat count, magnitude above the
// float range, an integer outside the int32_t range). Real values below the
// float range become signed zero or a subnormal; an integer given in real
// form is truncated toward zero.
template <typename Value>
[[nodiscard]] IoResult<std::optional<Value>> ParseListValue(
    std::string_view text);

template <>
[[nodiscard]] IoResult<std::optional<float>> ParseListValue<float>(
    std::string_view text);
template <>
[[nodiscard]] IoResult<std::optional<std::int32_t>>
ParseListValue<std::int32_t>(std::string_view text);

}  // namespace quorvel

#endif  // QUORVEL_IO_LIST_PARSER_H_
