/*
 * Tests ReadListenAddress and BindListening. A table of accepted texts checks the numeric host,
 * port, family, loopback, wildcard and page URL of each, and a list of refused texts checks that
 * each gets the same message naming it. The binding tests check that port 0 gives every socket one
 * free port and that closing frees the port and its claim again. A further test checks that a port
 * already held, by a plain socket, by an SO_REUSEPORT socket or by another server of this program,
 * is refused as in use.
 */
#include "server/listen_address.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "gtest/gtest.h"
#include "server/testing/loopback_socket.h"

namespace quorvel::server {
namespace {

TEST(ReadListenAddress, NumericAddressesAndLocalhost) {
  struct Case {
    std::string_view text;
    std::string numericHost;
    std::uint16_t port;
    bool ipv6, loopback, wildcard;
    std::string url;
  };
  const Case cases[] = {
      {"127.0.0.1:8040", "127.0.0.1", 8040, false, true, false,
       "http://127.0.0.1:8040/"},
      {"localhost:0", "127.0.0.1", 0, false, true, false,
       "http://localhost:0/"},
      {"127.9.9.9:1", "127.9.9.9", 1, false, true, false,
       "http://127.9.9.9:1/"},
      {"0.0.0.0:80", "0.0.0.0", 80, false, false, true, "http://0.0.0.0:80/"},
      {"192.0.2.1:65535", "192.0.2.1", 65535, false, false, false,
       "http://192.0.2.1:65535/"},
      {"[::1]:8040", "::1", 8040, true, true, false, "http://[::1]:8040/"},
      {"[::]:8040", "::", 8040, true, false, true, "http://[::]:8040/"},
  };
  for (const Case& c : cases) {
    const auto address = ReadListenAddress(c.text);
    ASSERT_TRUE(address.has_value()) << c.text << ": " << address.error();
    EXPECT_EQ(address->numericHost, c.numericHost) << c.text;
    EXPECT_EQ(address->port, c.port) << c.text;
    EXPECT_EQ(address->ipv6, c.ipv6) << c.text;
    EXPECT_EQ(address->loopback, c.loopback) << c.text;
    EXPECT_EQ(address->wildcard, c.wildcard) << c.text;
    EXPECT_EQ(PageUrl(*address, address->port), c.url) << c.text;
  }
}

TEST(ReadListenAddress, RefusesNamesAndBadPorts) {
  // Each text fails a different check: no colon, an empty host or port, a port past 65535, a sign
  // or letter in the port, a host that is not numeric, unmatched brackets, or an octet over 255.
  for (const std::string_view text :
       {"", "8040", ":8040", "localhost", "example.com:80",
        "127.0.0.1:", "127.0.0.1:65536", "127.0.0.1:-1", "127.0.0.1:80a",
        "::1:8040", "[::1:8040", "[localhost]:80", "256.0.0.1:80"}) {
    const auto address = ReadListenAddress(text);
    ASSERT_FALSE(address.has_value()) << text;
    EXPECT_EQ(address.error(),
              "--listen '" + std::string(text) +
                  "' is not HOST:PORT (a numeric IPv4 address, [IPv6] or "
                  "localhost, and a port from 0 to 65535)");
  }
}

// The port `fd` is bound to.
int PortOf(int fd) {
  // Reads the port as IPv4, which holds because every socket here is bound on 127.0.0.1.
  sockaddr_in address{};
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

TEST(BindListening, PortZeroGivesEverySocketOneFreePort) {
  const auto bound = BindListening(*ReadListenAddress("127.0.0.1:0"), 4, 3);
  ASSERT_TRUE(bound.has_value()) << bound.error();
  EXPECT_GT(bound->port, 0);
  ASSERT_EQ(bound->fds.size(), 3u);
  for (const int fd : bound->fds) EXPECT_EQ(PortOf(fd), bound->port);
  EXPECT_GE(bound->claimFd, 0);
  // Rebinding the same port proves that CloseAll released the claim as well as the TCP sockets.
  CloseAll(*bound);
  // Closed, the port and its claim are free again.
  const std::string again = "127.0.0.1:" + std::to_string(bound->port);
  const auto rebound = BindListening(*ReadListenAddress(again), 4, 2);
  ASSERT_TRUE(rebound.has_value()) << rebound.error();
  CloseAll(*rebound);
}

TEST(BindListening, APortHeldElsewhereIsRefused) {
  // Another program's socket, plain or SO_REUSEPORT of this same user
  // (which the shared sockets would otherwise join), and a server of this
  // program holding its port.
  const auto server = BindListening(*ReadListenAddress("127.0.0.1:0"), 4, 2);
  ASSERT_TRUE(server.has_value()) << server.error();
  const int plain = quorvel::testing::ListeningOnLoopback(false);
  const int shared = quorvel::testing::ListeningOnLoopback(true);
  // The plain and shared ports are refused by the plain probe bind, and the server's port by its
  // claim; all three give the same "in use" text.
  for (const int port : {PortOf(plain), PortOf(shared), int{server->port}}) {
    const std::string taken = "127.0.0.1:" + std::to_string(port);
    const auto refused = BindListening(*ReadListenAddress(taken), 4, 2);
    ASSERT_FALSE(refused.has_value()) << taken;
    EXPECT_EQ(refused.error(), taken + " is in use");
  }
  close(plain);
  close(shared);
  CloseAll(*server);
}

}  // namespace
}  // namespace quorvel::server
