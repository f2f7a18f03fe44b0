// The value of an answer's Quorvel-Notes header: the lines the command line
// would write on standard error beside a result, in one header of bounded
// size, since a request can make any number of notes (an unknown column
// each) and clients refuse a header line past a few kilobytes.

#ifndef QUORVEL_SERVER_NOTES_HEADER_H_
#define QUORVEL_SERVER_NOTES_HEADER_H_

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace quorvel::server {

// The most bytes of a Quorvel-Notes value.
inline constexpr std::size_t kMaxNotesHeaderBytes = 4096;

// `text` as a header value the page reads back with decodeURIComponent:
// every byte outside printable ASCII, and '%', escaped as %HH.
[[nodiscard]] std::string HeaderSafe(std::string_view text);

// The notes, a line each (LF, escaped as %0A; repeated headers would be
// joined with commas, which the notes themselves hold), escaped by
// HeaderSafe and at most kMaxNotesHeaderBytes long: the first notes that
// fit whole, then a line "(N more notes)" for those left out. A first note
// that alone does not fit is cut between characters and ends with "...".
// Empty for no notes.
[[nodiscard]] std::string NotesHeader(std::span<const std::string> notes);

}  // namespace quorvel::server

#endif  // QUORVEL_SERVER_NOTES_HEADER_H_
