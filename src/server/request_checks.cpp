#include "server/request_checks.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>

namespace quorvel::server {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) {
    return static_cast<char>(std::tolower(c));
  });
  return lower;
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

HostPolicy MakeHostPolicy(const ListenAddress& address,
                          std::string_view allowed) {
  HostPolicy policy;
  policy.names = {"localhost", Lower(address.host), Lower(address.numericHost)};
  policy.anyNumericAddress = address.wildcard;
  while (!allowed.empty()) {
    const std::size_t comma = allowed.find(',');
    const std::string_view name = Trimmed(allowed.substr(0, comma));
    if (!name.empty()) policy.names.push_back(Lower(name));
    allowed = comma == std::string_view::npos ? "" : allowed.substr(comma + 1);
  }
  return policy;
}

std::optional<std::string> HostOfHeader(std::string_view header) {
  header = Trimmed(header);
  if (header.empty()) return std::nullopt;
  std::string_view host = header;
  std::string_view port;
  if (header.front() == '[') {
    const std::size_t close = header.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = header.substr(1, close - 1);
    const std::string_view rest = header.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':' || rest.size() == 1) return std::nullopt;
      port = rest.substr(1);
    }
  } else if (const std::size_t colon = header.find(':');
             colon != std::string_view::npos) {
    host = header.substr(0, colon);
    port = header.substr(colon + 1);
    if (port.empty()) return std::nullopt;
  }
  if (host.empty()) return std::nullopt;
  if (!std::ranges::all_of(port, [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return Lower(host);
}

bool HostAllowed(const char* hostHeader, const HostPolicy& policy) {
  if (hostHeader == nullptr) return false;
  const auto host = HostOfHeader(hostHeader);
  if (!host) return false;
  if (std::ranges::find(policy.names, *host) != policy.names.end()) {
    return true;
  }
  return policy.anyNumericAddress && IsNumericAddress(*host);
}

bool OriginAllowed(const char* origin, const char* hostHeader) {
  if (origin == nullptr) return true;
  if (hostHeader == nullptr) return false;
  return Lower(Trimmed(origin)) == "http://" + Lower(Trimmed(hostHeader));
}

BodyKind BodyKindOf(const char* contentType) {
  if (contentType == nullptr) return BodyKind::kOther;
  std::string_view type = contentType;
  type = Trimmed(type.substr(0, type.find(';')));
  const std::string media = Lower(type);
  if (media == "application/json") return BodyKind::kJson;
  if (media == "text/csv") return BodyKind::kCsv;
  return BodyKind::kOther;
}

}  // namespace quorvel::server
