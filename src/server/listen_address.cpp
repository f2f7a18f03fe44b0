#include "server/listen_address.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>

#include "values/parameter_text.h"

namespace quorvel::server {
namespace {

// Brackets an IPv6 host and keeps the host as given, so "::1" and 8040 give "[::1]:8040", while
// "localhost" stays "localhost" rather than 127.0.0.1.
std::string HostPort(const ListenAddress& address, std::uint16_t port) {
  const std::string host =
      address.ipv6 ? "[" + address.host + "]" : address.host;
  return host + ":" + std::to_string(port);
}

struct Opened {
  int fd;
};

// A TCP socket bound to `address` on `port`, SO_REUSEPORT when `shared`;
// the error number when it cannot be.
std::expected<Opened, int> OpenBound(const ListenAddress& address,
                                     std::uint16_t port, bool shared) {
  // sockaddr_storage holds either family, and length is set to the chosen family's size so that
  // bind reads only that much.
  sockaddr_storage storage{};
  socklen_t length = 0;
  if (address.ipv6) {
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(port);
    inet_pton(AF_INET6, address.numericHost.c_str(), &v6->sin6_addr);
    length = sizeof *v6;
  } else {
    auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
    v4->sin_family = AF_INET;
    v4->sin_port = htons(port);
    inet_pton(AF_INET, address.numericHost.c_str(), &v4->sin_addr);
    length = sizeof *v4;
  }
  const int fd =
      socket(storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::unexpected(errno);
  // A restarted server may take its port back while old connections of the
  // one before linger in TIME_WAIT; a port another program listens on
  // stays refused.
  const int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (shared) setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
  // IPV6_V6ONLY keeps an IPv6 socket, even on "::", from also taking IPv4 connections on the port.
  if (address.ipv6) setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
  if (bind(fd, reinterpret_cast<sockaddr*>(&storage), length) != 0) {
    // errno is saved before close, which may overwrite it.
    const int error = errno;
    close(fd);
    return std::unexpected(error);
  }
  return Opened{fd};
}

// Reads back the port the socket got; for port 0 this is the only way to learn the kernel's
// choice. On failure errno is left for the caller to read.
std::optional<std::uint16_t> BoundPort(int fd, const ListenAddress& address) {
  sockaddr_storage storage{};
  socklen_t length = sizeof storage;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&storage), &length) != 0) {
    return std::nullopt;
  }
  return address.ipv6
             ? ntohs(reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port)
             : ntohs(reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
}

// The claim of `port` on `address` against another quorvel serve: a Unix
// socket in the abstract namespace, which holds no file, belongs to the
// network namespace as the port does, and goes when the process ends,
// however it ends. -1 with errno EADDRINUSE when another holds it.
int Claim(const ListenAddress& address, std::uint16_t port) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_un name{};
  name.sun_family = AF_UNIX;
  const std::string text =
      "quorvel serve " + address.numericHost + " " + std::to_string(port);
  // sun_path[0] stays 0: the abstract namespace.
  const std::size_t size = std::min(text.size(), sizeof name.sun_path - 1);
  std::memcpy(name.sun_path + 1, text.data(), size);
  const auto length =
      static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + size);
  // The length counts the leading 0 byte and the name bytes only, since an abstract name is
  // matched by exactly the length given and has no terminator.
  if (bind(fd, reinterpret_cast<sockaddr*>(&name), length) != 0) {
    const int error = errno;
    close(fd);
    // errno is restored after close so that the caller sees the bind error, EADDRINUSE when
    // another server holds the claim.
    errno = error;
    return -1;
  }
  return fd;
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
  // The last colon splits host from port, so "[::1]:8040" keeps "[::1]" whole; "::1:8040" splits
  // into an unbracketed host "::1", which the IPv4 check then refuses.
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
  // Both brackets are needed, so "[::1:8040" keeps its "[" and fails to parse as IPv4.
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
    address.ipv6 = true;
  }
  address.host = std::string(host);
  // Only a bare localhost is mapped; "[localhost]" is read as IPv6 and fails inet_pton.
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

std::expected<BoundSockets, std::string> BindListening(
    const ListenAddress& address, int backlog, int count) {
  BoundSockets bound;
  // Every failure path goes through fail, which closes the claim and the sockets opened so far.
  const auto fail = [&](std::string message) {
    CloseAll(bound);
    return std::unexpected(std::move(message));
  };
  const auto failed = [&](std::uint16_t port, int error) {
    const std::string where = HostPort(address, port);
    if (error == EADDRINUSE) return fail(where + " is in use");
    return fail("cannot listen on " + where + ": " + std::strerror(error));
  };
  // For a fixed port the claim comes first, so a second quorvel serve is refused before any TCP
  // bind.
  if (address.port != 0) {
    bound.claimFd = Claim(address, address.port);
    if (bound.claimFd < 0) return failed(address.port, errno);
  }
  // A plain bind, which any socket on the port refuses, SO_REUSEPORT or
  // not; for port 0 it picks the port.
  const auto probe = OpenBound(address, address.port, false);
  if (!probe) return failed(address.port, probe.error());
  const auto port = BoundPort(probe->fd, address);
  const int portError = errno;
  // The probe only tests the port and reads it; it is closed before the shared sockets join the
  // port.
  close(probe->fd);
  if (!port) {
    return fail(std::string("cannot read the bound port: ") +
                std::strerror(portError));
  }
  bound.port = *port;
  // For port 0 the claim can only be named once the kernel has chosen the port.
  if (bound.claimFd < 0) {
    bound.claimFd = Claim(address, bound.port);
    if (bound.claimFd < 0) return failed(bound.port, errno);
  }
  for (int i = 0; i < count; ++i) {
    const auto socket = OpenBound(address, bound.port, true);
    if (!socket) return failed(bound.port, socket.error());
    // The fd is stored before listen so that a listen failure still closes it through fail.
    bound.fds.push_back(socket->fd);
    if (listen(socket->fd, backlog) != 0) return failed(bound.port, errno);
  }
  return bound;
}

void CloseAll(const BoundSockets& sockets) {
  for (const int fd : sockets.fds) close(fd);
  // claimFd is -1 when no claim was taken.
  if (sockets.claimFd >= 0) close(sockets.claimFd);
}

}  // namespace quorvel::server
