// What the server checks of every request before it answers: that the
// Host header names this server (a page of another site whose name was
// made to point here, DNS rebinding, names its own host), that an Origin
// header, when sent, is this server's own (so another site's script or form
// cannot drive it), and that a POST carries JSON or CSV (a plain HTML form
// can send neither).

#ifndef QUORVEL_SERVER_REQUEST_CHECKS_H_
#define QUORVEL_SERVER_REQUEST_CHECKS_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/listen_address.h"

namespace quorvel::server {

// The host names a request may give in its Host header: "localhost", the
// listening address, the names of --allow-host; on a wildcard address
// (0.0.0.0, ::) any numeric address, since each is one of the machine's or
// cannot reach it.
struct HostPolicy {
  std::vector<std::string> names;  // lower case
  bool anyNumericAddress = false;
};

// The policy for `address` and --allow-host's comma-separated `allowed`
// (empty items are skipped).
HostPolicy MakeHostPolicy(const ListenAddress& address,
                          std::string_view allowed);

// The host of a Host header ("localhost:8040" is "localhost",
// "[::1]:8040" is "::1"), lower case; empty for a malformed header.
std::optional<std::string> HostOfHeader(std::string_view header);

// True when the Host header (null when absent) is allowed by `policy`.
bool HostAllowed(const char* hostHeader, const HostPolicy& policy);

// True when there is no Origin header, or it is "http://" followed by the
// Host header (the page's own origin).
bool OriginAllowed(const char* origin, const char* hostHeader);

// The kinds of body a POST may carry, by its Content-Type header (its
// media type, whatever its parameters): JSON, CSV, or neither.
enum class BodyKind { kJson, kCsv, kOther };
BodyKind BodyKindOf(const char* contentType);

}  // namespace quorvel::server

#endif  // QUORVEL_SERVER_REQUEST_CHECKS_H_
