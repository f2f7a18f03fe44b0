// Text from outside the program (a file name, a value typed or read from a
// file) as a message on a terminal shows it: on one line, with no byte that
// a terminal would act on, and of bounded length.

#ifndef QUORVEL_IO_PRINTABLE_TEXT_H_
#define QUORVEL_IO_PRINTABLE_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel {

// `text` with its control characters escaped: line feed and tab as \n and
// \t, the other C0 controls (bytes 0x00 to 0x1F) and DEL (0x7F) as \xHH, and
// the C1 controls (U+0080 to U+009F) as their two UTF-8 bytes, \xC2\xHH.
// When the escaped text is longer than `longest` bytes, its middle gives way
// to "..." so that it is `longest` bytes at most, cut between characters.
// Precondition: longest >= 3.
std::string PrintableText(std::string_view text, std::size_t longest);

}  // namespace quorvel

#endif  // QUORVEL_IO_PRINTABLE_TEXT_H_
