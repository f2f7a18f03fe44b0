// What the server checks of every request before it answers: that the
// headers it reads are each given once and well formed, that the Host
// header names this server and its port (a page of another site whose name was
// made to point here, DNS rebinding, names its own host), that an Origin
// header, when sent, is this server's own (so another site's script or form
// cannot drive it), and that a POST carries JSON or CSV (a plain HTML form
// can send neither).

#ifndef QUORVEL_SERVER_REQUEST_CHECKS_H_
#define QUORVEL_SERVER_REQUEST_CHECKS_H_

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "server/listen_address.h"

namespace quorvel::server {

// A name of --allow-host and the port it came with, if any.
struct AllowedPort {
  std::string name;  // lower case
  std::uint16_t port = 0;
};

// The hosts a request may give in its Host header: "localhost", the
// listening address, the names of --allow-host; on a wildcard address
// (0.0.0.0, ::) any numeric address, since each is one of the machine's or
// cannot reach it. A port, when the header gives one, must be the listening
// port, or one that --allow-host gave with that name (NAME:PORT, for port
// forwarding and proxies).
struct HostPolicy {
  std::vector<std::string> names;  // lower case
  bool anyNumericAddress = false;
  std::uint16_t port = 0;  // the listening port
  std::vector<AllowedPort> ports;
};

// The policy for `address` listening on `port` and --allow-host's
// comma-separated `allowed` (empty items are skipped), each NAME or
// NAME:PORT ([IPv6]:PORT). Errors: an item ReadHostHeader refuses, quoted.
[[nodiscard]] std::expected<HostPolicy, std::string> MakeHostPolicy(
    const ListenAddress& address, std::uint16_t port, std::string_view allowed);

// A Host header's host, lower case and without the brackets of an IPv6
// address, and its port when given.
struct HostHeader {
  std::string host;
  std::optional<std::uint16_t> port;
};

// The Host header `header` (surrounding blanks aside): a host of printable
// ASCII without blanks, or an IPv6 address in brackets, then optionally ':'
// and a port of 1 to 5 decimal digits, 1 to 65535 ("localhost:8040",
// "[::1]:8040"). Empty when malformed: a NUL or other control byte, brackets
// around anything but an IPv6 address ("[127.0.0.1]"), a bad port
// ("host:", "host:+1", "host:65536", twenty digits).
[[nodiscard]] std::optional<HostHeader> ReadHostHeader(std::string_view header);

// True when the Host header (null when absent) is allowed by `policy`.
bool HostAllowed(const char* hostHeader, const HostPolicy& policy);

// True when there is no Origin header, or it is "http://" followed by the
// Host header (the page's own origin).
bool OriginAllowed(const char* origin, const char* hostHeader);

// The kinds of body a POST may carry, by its Content-Type header (its
// media type, whatever its parameters): JSON, CSV, or neither.
enum class BodyKind { kJson, kCsv, kOther };
BodyKind BodyKindOf(const char* contentType);

// A request's header as received: its name (any case) and value.
struct HeaderLine {
  std::string_view name;
  std::string_view value;
};

// Why a request's headers are refused: the status and its message.
struct HeaderRefusal {
  int status = 400;
  std::string message;
};

// The first refusal of `headers`, checked in this order, or none: 400 for a
// Host, Origin or Content-Length header given twice (the first would win
// silently), a Content-Length of anything but decimal digits ("+2"), a
// Host header ReadHostHeader refuses; 421 for a missing Host, or one that
// `policy` does not allow; 403 for an Origin that OriginAllowed refuses.
[[nodiscard]] std::optional<HeaderRefusal> CheckHeaders(
    std::span<const HeaderLine> headers, const HostPolicy& policy);

}  // namespace quorvel::server

#endif  // QUORVEL_SERVER_REQUEST_CHECKS_H_
