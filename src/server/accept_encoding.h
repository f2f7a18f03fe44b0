// Reading a request's Accept-Encoding header: whether the answer may be
// sent compressed with gzip, as the page's files are stored beside their
// plain bytes.

#ifndef QUORVEL_SERVER_ACCEPT_ENCODING_H_
#define QUORVEL_SERVER_ACCEPT_ENCODING_H_

#include <string_view>

namespace quorvel::server {

// Whether `header`, an Accept-Encoding value ("gzip, deflate, br",
// "gzip;q=0.5", "*"), accepts gzip: "gzip" or "x-gzip" named, or else "*",
// with a quality other than zero. A coding named with q=0 is refused even
// where "*" would accept it; names are read without regard to case.
[[nodiscard]] bool AcceptsGzip(std::string_view header);

}  // namespace quorvel::server

#endif  // QUORVEL_SERVER_ACCEPT_ENCODING_H_
