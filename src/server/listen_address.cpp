#include "server/listen_address.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "values/parameter_text.h"

namespace quorvel::server {
namespace {

std::string HostPort(const ListenAddress& address, std::uint16_t port) {
  const std::string host =
      address.ipv6 ? "[" + address.host + "]" : address.host;
  return host + ":" + std::to_string(port);
}

}  // namespace

std::expected<ListenAddress, std::string> ReadListenAddress(
    std::string_view text) {
  const auto fail = [&] {
    return std::unexpected(
        "--listen " + values::Quoted(text) +
        " is not HOST:PORT (a numeric IPv4 address, [IPv6] or localhost, and "
        "a port from 0 to 65535)");
  };
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) return fail();
  std::string_view host = text.substr(0, colon);
  const std::string_view portText = text.substr(colon + 1);
  if (portText.empty() || portText.size() > 5) return fail();
  unsigned long port = 0;
  for (const char c : portText) {
    if (c < '0' || c > '9') return fail();
    port = port * 10 + static_cast<unsigned long>(c - '0');
  }
  if (port > 65535) return fail();

  ListenAddress address;
  address.port = static_cast<std::uint16_t>(port);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
    address.ipv6 = true;
  }
  address.host = std::string(host);
  address.numericHost =
      address.host == "localhost" && !address.ipv6 ? "127.0.0.1" : address.host;
  if (address.ipv6) {
    in6_addr v6{};
    if (inet_pton(AF_INET6, address.numericHost.c_str(), &v6) != 1) {
      return fail();
    }
    address.loopback = IN6_IS_ADDR_LOOPBACK(&v6);
    address.wildcard = IN6_IS_ADDR_UNSPECIFIED(&v6);
  } else {
    in_addr v4{};
    if (inet_pton(AF_INET, address.numericHost.c_str(), &v4) != 1) {
      return fail();
    }
    const std::uint32_t bits = ntohl(v4.s_addr);
    address.loopback = (bits >> 24) == 127;
    address.wildcard = bits == 0;
  }
  return address;
}

std::string PageUrl(const ListenAddress& address, std::uint16_t port) {
  return "http://" + HostPort(address, port) + "/";
}

std::expected<BoundSocket, std::string> BindListening(
    const ListenAddress& address, int backlog) {
  sockaddr_storage storage{};
  socklen_t length = 0;
  if (address.ipv6) {
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(address.port);
    inet_pton(AF_INET6, address.numericHost.c_str(), &v6->sin6_addr);
    length = sizeof *v6;
  } else {
    auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
    v4->sin_family = AF_INET;
    v4->sin_port = htons(address.port);
    inet_pton(AF_INET, address.numericHost.c_str(), &v4->sin_addr);
    length = sizeof *v4;
  }
  const int fd =
      socket(storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    return std::unexpected(std::string("cannot open a socket: ") +
                           std::strerror(errno));
  }
  // A restarted server may take its port back while old connections of the
  // one before linger in TIME_WAIT; a port another program listens on
  // stays refused.
  const int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (address.ipv6) setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
  if (bind(fd, reinterpret_cast<sockaddr*>(&storage), length) != 0 ||
      listen(fd, backlog) != 0) {
    const int error = errno;
    close(fd);
    const std::string where = HostPort(address, address.port);
    if (error == EADDRINUSE) return std::unexpected(where + " is in use");
    return std::unexpected("cannot listen on " + where + ": " +
                           std::strerror(error));
  }
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&storage), &length) != 0) {
    const int error = errno;
    close(fd);
    return std::unexpected(std::string("cannot read the bound port: ") +
                           std::strerror(error));
  }
  const std::uint16_t port =
      address.ipv6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port)
                   : ntohs(reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
  return BoundSocket{fd, port};
}

}  // namespace quorvel::server
