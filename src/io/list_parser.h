// Free-format (list-directed) value parsing.
//
// ParseListValue takes the first value out of a text: values are separated
// by blanks, tabs or commas; a lone comma or a slash is no value; logical
// constants T and F are -1 and 0; numbers may carry a repeat count, an
// exponent letter E, D or Q, or a sign-only exponent (5-3 is 0.005).

#ifndef QUORVEL_IO_LIST_PARSER_H_
#define QUORVEL_IO_LIST_PARSER_H_

#include <cstdint>
#include <string_view>

#include "io/io_error.h"

namespace quorvel {

// Stores the first value of `text` in `target`, rounded once to the nearest
// float, or leaves `target` unchanged when the text holds no value.
// Errors (unit -5, "Internal List-Directed Read"): 24 when the text holds
// only blanks, tabs and line feeds; 59 for a malformed token; 64 for a token
// that does not convert (quoted text, bad repeat count, magnitude above the
// float range). Values below the float range become signed zero or a
// subnormal.
IoStatus ParseListValue(std::string_view text, float& target);

// As above for a 32-bit integer: integer-form tokens must lie in the int32_t
// range (else 64); real-form tokens are truncated toward zero.
IoStatus ParseListValue(std::string_view text, std::int32_t& target);

}  // namespace quorvel

#endif  // QUORVEL_IO_LIST_PARSER_H_
