#include "server/listen_address.h"

#include <unistd.h>

#include "gtest/gtest.h"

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

TEST(BindListening, PortZeroPicksAFreePortAndATakenOneIsRefused) {
  const auto first = BindListening(*ReadListenAddress("127.0.0.1:0"), 4);
  ASSERT_TRUE(first.has_value()) << first.error();
  EXPECT_GT(first->port, 0);
  const std::string taken = "127.0.0.1:" + std::to_string(first->port);
  const auto second = BindListening(*ReadListenAddress(taken), 4);
  ASSERT_FALSE(second.has_value());
  EXPECT_EQ(second.error(), taken + " is in use");
  close(first->fd);
}

}  // namespace
}  // namespace quorvel::server
