/*
 * Checks a request's headers against a HostPolicy built once at startup. MakeHostPolicy turns the
 * listening address and the --allow-host list into names and ports. ReadHostHeader parses a Host
 * value, both for the list's items and for each request. CheckHeaders scans the header lines,
 * counts the three it reads, then calls HostAllowed and OriginAllowed in turn. Both sides of a
 * host comparison are lower case, since both pass through Lower.
 */
#include "server/request_checks.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>

#include "values/parameter_text.h"

namespace quorvel::server {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) {
    return static_cast<char>(std::tolower(c));
  });
  return lower;
}

// Whether `text` is `lower` in any case, without the copy Lower makes:
// each request's headers are compared so.
bool EqualsIgnoringCase(std::string_view text, std::string_view lower) {
  // std::ranges::equal also compares lengths, so "hosts" does not match "host"; only `text` is
  // lowered, so `lower` must already be lower case.
  return std::ranges::equal(text, lower, [](unsigned char a, char b) {
    return std::tolower(a) == b;
  });
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  return text;
}

bool IsNumericAddress(const std::string& host) {
  unsigned char bytes[16];
  return inet_pton(AF_INET, host.c_str(), bytes) == 1 ||
         inet_pton(AF_INET6, host.c_str(), bytes) == 1;
}

}  // namespace

std::expected<HostPolicy, std::string> MakeHostPolicy(
    const ListenAddress& address, std::uint16_t port,
    std::string_view allowed) {
  HostPolicy policy;
  policy.names = {"localhost", Lower(address.host), Lower(address.numericHost)};
  policy.anyNumericAddress = address.wildcard;
  policy.port = port;
  // With no comma left, substr(0, npos) takes the rest and `allowed` empties, which ends the loop:
  // " a,,B " yields "a" and "b", and the empty item is skipped.
  while (!allowed.empty()) {
    const std::size_t comma = allowed.find(',');
    const std::string_view item = Trimmed(allowed.substr(0, comma));
    allowed = comma == std::string_view::npos ? "" : allowed.substr(comma + 1);
    if (item.empty()) continue;
    const auto name = ReadHostHeader(item);
    if (!name) {
      return std::unexpected(
          "--allow-host " + values::Quoted(item) +
          " is no NAME or NAME:PORT (a port of 1 to 65535, [IPv6]:PORT)");
    }
    // The name is allowed bare too, so "cars.test:8443" also lets cars.test through on the
    // listening port; the extra port belongs to that name alone.
    policy.names.push_back(name->host);
    if (name->port) policy.ports.push_back({name->host, *name->port});
  }
  return policy;
}

std::optional<HostHeader> ReadHostHeader(std::string_view header) {
  header = Trimmed(header);
  // Printable ASCII alone: a NUL would end the name where a C string ends,
  // and blanks or controls belong in no host.
  if (!std::ranges::all_of(header,
                           [](char c) { return c > ' ' && c < 0x7F; })) {
    return std::nullopt;
  }
  HostHeader read;
  std::string_view host = header;
  std::string_view port;
  bool hasPort = false;
  // "[::1]:8040" gives close 4, host "::1" and rest ":8040"; anything after ']' other than ':' and
  // a port is refused.
  if (header.starts_with('[')) {
    const std::size_t close = header.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = header.substr(1, close - 1);
    unsigned char bytes[16];
    if (inet_pton(AF_INET6, std::string(host).c_str(), bytes) != 1) {
      return std::nullopt;
    }
    const std::string_view rest = header.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return std::nullopt;
      port = rest.substr(1);
      hasPort = true;
    }
  } else if (const std::size_t colon = header.find(':');
             colon != std::string_view::npos) {
    host = header.substr(0, colon);
    port = header.substr(colon + 1);
    hasPort = true;
  }
  if (host.empty() || host.find_first_of("[]") != std::string_view::npos) {
    return std::nullopt;
  }
  if (hasPort) {
    // The five-digit cap comes before std::stoi, so twenty digits are refused instead of reaching
    // a call that throws outside int's range; "00080" still reads as 80, while 65536 to 99999 fail
    // the range check.
    if (port.empty() || port.size() > 5 ||
        !std::ranges::all_of(port,
                             [](char c) { return c >= '0' && c <= '9'; })) {
      return std::nullopt;
    }
    const int number = std::stoi(std::string(port));
    if (number < 1 || number > 65535) return std::nullopt;
    read.port = static_cast<std::uint16_t>(number);
  }
  read.host = Lower(host);
  return read;
}

bool HostAllowed(const char* hostHeader, const HostPolicy& policy) {
  if (hostHeader == nullptr) return false;
  const auto header = ReadHostHeader(hostHeader);
  if (!header) return false;
  // On a wildcard listener any address literal passes, IPv6 included since its brackets are
  // already gone; names must still be listed.
  const bool named =
      std::ranges::find(policy.names, header->host) != policy.names.end() ||
      (policy.anyNumericAddress && IsNumericAddress(header->host));
  if (!named) return false;
  if (!header->port || *header->port == policy.port) return true;
  // A port other than the listening one passes only through a NAME:PORT pair for this same host.
  return std::ranges::any_of(policy.ports, [&](const AllowedPort& allowed) {
    return allowed.name == header->host && allowed.port == *header->port;
  });
}

bool OriginAllowed(const char* origin, const char* hostHeader) {
  if (origin == nullptr) return true;
  if (hostHeader == nullptr) return false;
  return Lower(Trimmed(origin)) == "http://" + Lower(Trimmed(hostHeader));
}

BodyKind BodyKindOf(const char* contentType) {
  if (contentType == nullptr) return BodyKind::kOther;
  std::string_view type = contentType;
  // Parameters after the first ';' are dropped, and with no ';' the whole value is kept:
  // "Application/JSON; charset=utf-8" reads as JSON.
  type = Trimmed(type.substr(0, type.find(';')));
  if (EqualsIgnoringCase(type, "application/json")) return BodyKind::kJson;
  if (EqualsIgnoringCase(type, "text/csv")) return BodyKind::kCsv;
  return BodyKind::kOther;
}

std::optional<HeaderRefusal> CheckHeaders(std::span<const HeaderLine> headers,
                                          const HostPolicy& policy) {
  // The headers the server reads: each once, the first not silently
  // winning over another.
  const char* host = nullptr;
  const char* origin = nullptr;
  // The copies keep the c_str pointers passed to HostAllowed and OriginAllowed valid to the end; a
  // repeated header overwrites its copy, but the count refuses it below.
  std::string hostText, originText;
  int hosts = 0, origins = 0, lengths = 0;
  for (const HeaderLine& line : headers) {
    if (EqualsIgnoringCase(line.name, "host")) {
      ++hosts;
      hostText = line.value;
    } else if (EqualsIgnoringCase(line.name, "origin")) {
      ++origins;
      originText = line.value;
    } else if (EqualsIgnoringCase(line.name, "content-length")) {
      ++lengths;
      // This refusal comes during the scan, so it is reported before a repeated Host or Origin,
      // which is refused only after the loop.
      const std::string_view length = Trimmed(line.value);
      if (length.empty() || !std::ranges::all_of(length, [](char c) {
            return c >= '0' && c <= '9';
          })) {
        return HeaderRefusal{400,
                             "the Content-Length header is not decimal "
                             "digits alone"};
      }
    }
  }
  for (const auto& [count, name] :
       {std::pair{hosts, "Host"}, std::pair{origins, "Origin"},
        std::pair{lengths, "Content-Length"}}) {
    if (count > 1) {
      return HeaderRefusal{
          400, "the " + std::string(name) + " header is given more than once"};
    }
  }
  if (hosts == 1) {
    host = hostText.c_str();
    // An empty Host names no host, which the policy refuses below.
    if (!Trimmed(hostText).empty() && !ReadHostHeader(hostText)) {
      return HeaderRefusal{400, "the Host header is malformed"};
    }
  }
  if (!HostAllowed(host, policy)) {
    return HeaderRefusal{421,
                         "the Host header names no address and port this "
                         "server answers for (give the name with "
                         "--allow-host NAME or NAME:PORT)"};
  }
  if (origins == 1) origin = originText.c_str();
  if (!OriginAllowed(origin, host)) {
    return HeaderRefusal{403, "requests from another site's pages are refused"};
  }
  return std::nullopt;
}

}  // namespace quorvel::server
