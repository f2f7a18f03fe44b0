#include "server/request_checks.h"

#include "gtest/gtest.h"

namespace quorvel::server {
namespace {

ListenAddress Listening(std::string_view text) {
  return *ReadListenAddress(text);
}

TEST(HostOfHeader, TakesTheHostWithoutItsPort) {
  EXPECT_EQ(HostOfHeader("localhost:8040"), "localhost");
  EXPECT_EQ(HostOfHeader("Example.TEST"), "example.test");
  EXPECT_EQ(HostOfHeader(" 127.0.0.1:80 "), "127.0.0.1");
  EXPECT_EQ(HostOfHeader("[::1]:8040"), "::1");
  EXPECT_EQ(HostOfHeader("[::1]"), "::1");
  for (const char* bad :
       {"", ":80", "host:", "host:8o", "[::1", "[::1]x", "[::1]:"}) {
    EXPECT_FALSE(HostOfHeader(bad).has_value()) << bad;
  }
}

TEST(HostAllowed, NamesTheServerLocalhostOrAnAllowedName) {
  const HostPolicy loopback =
      MakeHostPolicy(Listening("127.0.0.1:8040"), " cars.test,,Quorvel.Test ");
  struct Case {
    const char* host;
    bool allowed;
  };
  const Case cases[] = {
      {"127.0.0.1:8040", true},
      {"localhost:8040", true},
      {"cars.test", true},
      {"quorvel.test:1", true},
      {"127.0.0.2", false},
      {"attacker.example", false},
      {"localhost.attacker.example", false},
      {"", false},
      {nullptr, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HostAllowed(c.host, loopback), c.allowed)
        << (c.host ? c.host : "(none)");
  }
  // On every address of the machine, any address is one of its own.
  const HostPolicy wildcard = MakeHostPolicy(Listening("0.0.0.0:8040"), "");
  EXPECT_TRUE(HostAllowed("192.0.2.7:8040", wildcard));
  EXPECT_TRUE(HostAllowed("[2001:db8::1]:8040", wildcard));
  EXPECT_FALSE(HostAllowed("rebound.example:8040", wildcard));
  const HostPolicy v6 = MakeHostPolicy(Listening("[::1]:0"), "");
  EXPECT_TRUE(HostAllowed("[::1]:5000", v6));
  EXPECT_FALSE(HostAllowed("127.0.0.1:5000", v6));
}

TEST(OriginAllowed, OnlyThePagesOwnOriginOrNone) {
  struct Case {
    const char* origin;
    const char* host;
    bool allowed;
  };
  const Case cases[] = {
      {nullptr, "127.0.0.1:8040", true},
      {"http://127.0.0.1:8040", "127.0.0.1:8040", true},
      {"http://LOCALHOST:8040", "localhost:8040", true},
      {"http://127.0.0.1:8041", "127.0.0.1:8040", false},
      {"https://127.0.0.1:8040", "127.0.0.1:8040", false},
      {"null", "127.0.0.1:8040", false},
      {"http://127.0.0.1:8040", nullptr, false},
      // An origin that only begins or ends like the page's own is another
      // site's, or another port's.
      {"http://127.0.0.1:8040.evil.example", "127.0.0.1:8040", false},
      {"http://127.0.0.1:80400", "127.0.0.1:8040", false},
      {"http://127.0.0.1:80", "127.0.0.1:8040", false},
      {"http://evil.example/http://127.0.0.1:8040", "127.0.0.1:8040", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OriginAllowed(c.origin, c.host), c.allowed)
        << (c.origin ? c.origin : "(none)") << " from "
        << (c.host ? c.host : "(none)");
  }
}

TEST(BodyKindOf, JsonOrCsvWhateverTheParameters) {
  EXPECT_EQ(BodyKindOf("application/json"), BodyKind::kJson);
  EXPECT_EQ(BodyKindOf("Application/JSON; charset=utf-8"), BodyKind::kJson);
  EXPECT_EQ(BodyKindOf("text/csv;header=present"), BodyKind::kCsv);
  EXPECT_EQ(BodyKindOf("text/plain"), BodyKind::kOther);
  EXPECT_EQ(BodyKindOf("application/x-www-form-urlencoded"), BodyKind::kOther);
  EXPECT_EQ(BodyKindOf("multipart/form-data; boundary=x"), BodyKind::kOther);
  EXPECT_EQ(BodyKindOf(nullptr), BodyKind::kOther);
}

}  // namespace
}  // namespace quorvel::server
