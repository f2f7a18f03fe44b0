// Where the server listens: --listen HOST:PORT read, and the socket bound.
// A static program has no name service, so HOST is a numeric address or
// "localhost" (127.0.0.1).

#ifndef QUORVEL_SERVER_LISTEN_ADDRESS_H_
#define QUORVEL_SERVER_LISTEN_ADDRESS_H_

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::server {

inline constexpr std::string_view kDefaultListen = "127.0.0.1:8040";

struct ListenAddress {
  std::string host;         // as given: "127.0.0.1", "::1", "localhost"
  std::string numericHost;  // the address itself: "127.0.0.1", "::1"
  bool ipv6 = false;
  std::uint16_t port = 0;
  bool loopback = false;  // 127.0.0.0/8 or ::1
  bool wildcard = false;  // 0.0.0.0 or ::, every address of the machine
};

// Reads "HOST:PORT" ("[::1]:8040" for IPv6). Errors name the text and say
// what is accepted.
[[nodiscard]] std::expected<ListenAddress, std::string> ReadListenAddress(
    std::string_view text);

// The URL of the page at `address` on `port`: "http://127.0.0.1:8040/".
std::string PageUrl(const ListenAddress& address, std::uint16_t port);

// `count` listening TCP sockets (non-blocking, close-on-exec) bound to
// `address` on one port with SO_REUSEPORT, so that the kernel spreads the
// connections over them, one per worker; the port they got (the one asked,
// or a free one for port 0); and the port's claim, an abstract Unix socket
// named after the address, held while serving. SO_REUSEPORT lets every
// socket of the same user join the port, another quorvel serve's too: the
// claim refuses a second quorvel serve, and a plain bind tried first
// refuses a port any other program holds. Errors: the port in use
// ("127.0.0.1:8040 is in use"), an address not on this machine, no
// permission.
struct BoundSockets {
  std::vector<int> fds;
  int claimFd = -1;
  std::uint16_t port = 0;
};
[[nodiscard]] std::expected<BoundSockets, std::string> BindListening(
    const ListenAddress& address, int backlog, int count);

// Closes the sockets and the claim.
void CloseAll(const BoundSockets& sockets);

}  // namespace quorvel::server

#endif  // QUORVEL_SERVER_LISTEN_ADDRESS_H_
