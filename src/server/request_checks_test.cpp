/*
 * Table-driven tests of the header checks. Each policy is built through MakeHostPolicy from a
 * listen text, a port and an --allow-host list. Every case streams its input into the failure
 * message, so a failing row names itself.
 */
#include "server/request_checks.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gtest/gtest.h"

namespace quorvel::server {
namespace {

// This dereferences the expected, so each listen text used must be one ReadListenAddress accepts;
// Policy below likewise needs a valid --allow-host list.
ListenAddress Listening(std::string_view text) {
  return *ReadListenAddress(text);
}

// The port is given apart from the listen text, so a policy can stand for a listener asked for
// port 0 and bound to another.
HostPolicy Policy(std::string_view listen, std::uint16_t port,
                  std::string_view allowed) {
  return *MakeHostPolicy(Listening(listen), port, allowed);
}

TEST(ReadHostHeader, TakesTheHostAndItsPort) {
  // The accepted headers and what they read to: blanks trimmed, host lowered, brackets dropped,
  // and leading zeros read away within five digits ("00080" is 80).
  const struct {
    std::string_view header;
    std::string host;
    std::optional<std::uint16_t> port;
  } cases[] = {
      {"localhost:8040", "localhost", 8040},
      {"Example.TEST", "example.test", std::nullopt},
      {" 127.0.0.1:80 ", "127.0.0.1", 80},
      {"[::1]:8040", "::1", 8040},
      {"[::1]", "::1", std::nullopt},
      {"host:65535", "host", 65535},
      {"host:00080", "host", 80},
  };
  for (const auto& c : cases) {
    const auto read = ReadHostHeader(c.header);
    ASSERT_TRUE(read.has_value()) << c.header;
    EXPECT_EQ(read->host, c.host) << c.header;
    EXPECT_EQ(read->port, c.port) << c.header;
  }
  using namespace std::string_view_literals;
  // The sv literals keep an embedded NUL inside the view's length, where a const char* would end
  // at it. "[::1]x" has a non-colon after ']', "host: 80" a blank, and the long port more than
  // five digits, which is refused before conversion.
  for (const std::string_view bad :
       {""sv, ":80"sv, "host:"sv, "host:8o"sv, "[::1"sv, "[::1]x"sv, "[::1]:"sv,
        // a NUL would cut the name where a C string ends
        "127.0.0.1\0.evil"sv, "127.0.0.1\0"sv, "local host"sv, "host\t:80"sv,
        // brackets hold an IPv6 address alone
        "[127.0.0.1]"sv, "[127.0.0.1]:8040"sv, "[localhost]"sv, "a[b]"sv,
        // a port is 1 to 65535 in decimal digits
        "host:+2"sv, "host:-1"sv, "host:0"sv, "host:65536"sv, "host:123456"sv,
        "127.0.0.1:18446744073709551617"sv, "host:80:80"sv, "host: 80"sv}) {
    EXPECT_FALSE(ReadHostHeader(bad).has_value()) << bad;
  }
}

TEST(HostAllowed, NamesTheServerLocalhostOrAnAllowedName) {
  // The list checks that items are trimmed, the empty one is skipped and "Quorvel.Test" is
  // lowered, which "quorvel.test:8040" then matches.
  const HostPolicy loopback =
      Policy("127.0.0.1:8040", 8040, " cars.test,,Quorvel.Test ");
  struct Case {
    const char* host;
    bool allowed;
  };
  const Case cases[] = {
      {"127.0.0.1:8040", true},
      {"localhost:8040", true},
      {"127.0.0.1", true},
      {"cars.test", true},
      {"quorvel.test:8040", true},
      // the port, when given, is the listening one
      {"quorvel.test:1", false},
      {"127.0.0.1:1", false},
      {"127.0.0.1:8041", false},
      {"127.0.0.2", false},
      {"attacker.example", false},
      {"localhost.attacker.example", false},
      {"[127.0.0.1]:8040", false},
      {"", false},
      {nullptr, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HostAllowed(c.host, loopback), c.allowed)
        << (c.host ? c.host : "(none)");
  }
  // On every address of the machine, any address is one of its own.
  const HostPolicy wildcard = Policy("0.0.0.0:8040", 8040, "");
  EXPECT_TRUE(HostAllowed("192.0.2.7:8040", wildcard));
  EXPECT_TRUE(HostAllowed("[2001:db8::1]:8040", wildcard));
  EXPECT_FALSE(HostAllowed("192.0.2.7:8041", wildcard));
  EXPECT_FALSE(HostAllowed("rebound.example:8040", wildcard));
  // Port 0 asks for a free port: the one bound is the one to name.
  const HostPolicy v6 = Policy("[::1]:0", 5000, "");
  EXPECT_TRUE(HostAllowed("[::1]:5000", v6));
  EXPECT_FALSE(HostAllowed("[::1]:0", v6));
  EXPECT_FALSE(HostAllowed("127.0.0.1:5000", v6));
}

// --allow-host NAME:PORT lets that name come with that port too, as port
// forwarding and proxies send it; the port belongs to that name alone.
TEST(HostAllowed, APortNamedWithAnAllowedHost) {
  // The list gives the names cars.test, ::1 and other.test, with the pairs (cars.test, 8443) and
  // (::1, 9000); the listening port is 40000.
  const HostPolicy forwarded =
      Policy("127.0.0.1:0", 40000, "cars.test:8443,[::1]:9000,other.test");
  const struct {
    const char* host;
    bool allowed;
  } cases[] = {
      {"cars.test:8443", true},   {"cars.test:40000", true},
      {"cars.test", true},        {"[::1]:9000", true},
      {"other.test:40000", true}, {"other.test:8443", false},
      {"cars.test:9000", false},  {"127.0.0.1:8443", false},
      {"localhost:9000", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HostAllowed(c.host, forwarded), c.allowed) << c.host;
  }
  // Each bad item fails the whole policy; the starts_with check expects values::Quoted to wrap the
  // item in single quotes.
  for (const std::string_view bad :
       {"cars.test:", "cars.test:0", "cars.test:70000", "[127.0.0.1]:80",
        "a b"}) {
    const auto policy = MakeHostPolicy(Listening("127.0.0.1:0"), 1, bad);
    ASSERT_FALSE(policy.has_value()) << bad;
    EXPECT_TRUE(policy.error().starts_with("--allow-host '")) << policy.error();
  }
}

// The whole check of a request's headers: the first refusal, or none.
TEST(CheckHeaders, RefusesRepeatsMalformedValuesAndOtherHosts) {
  const HostPolicy policy = Policy("127.0.0.1:8040", 8040, "");
  using Lines = std::vector<HeaderLine>;
  // Names vary in case ("host", "HOST", "origin") because they are matched ignoring case. A blank
  // Host gets 421, not 400, because it skips the malformed check and names no host; a twenty-digit
  // port is malformed and gets 400.
  const struct {
    Lines headers;
    std::optional<int> status;  // empty: accepted
    std::string message;
  } cases[] = {
      {{{"Host", "127.0.0.1:8040"}}, std::nullopt, ""},
      {{{"host", "localhost:8040"},
        {"Origin", "http://localhost:8040"},
        {"Content-Length", "12"}},
       std::nullopt,
       ""},
      {{{"Host", "127.0.0.1:8040"}, {"HOST", "evil.example"}},
       400,
       "the Host header is given more than once"},
      {{{"Host", "127.0.0.1:8040"},
        {"Origin", "http://127.0.0.1:8040"},
        {"origin", "http://evil.example"}},
       400,
       "the Origin header is given more than once"},
      {{{"Host", "127.0.0.1:8040"},
        {"Content-Length", "2"},
        {"Content-Length", "2"}},
       400,
       "the Content-Length header is given more than once"},
      {{{"Host", "127.0.0.1:8040"}, {"Content-Length", "+2"}},
       400,
       "the Content-Length header is not decimal digits alone"},
      {{{"Host", "127.0.0.1:8040"}, {"Content-Length", "0x2"}},
       400,
       "the Content-Length header is not decimal digits alone"},
      {{{"Host", "127.0.0.1:8040"}, {"Content-Length", ""}},
       400,
       "the Content-Length header is not decimal digits alone"},
      {{{"Host", "[127.0.0.1]:8040"}}, 400, "the Host header is malformed"},
      {{{"Host", "127.0.0.1:99999999999999999999"}},
       400,
       "the Host header is malformed"},
      {{{"Host", "127.0.0.1:1"}},
       421,
       "the Host header names no address and port this server answers for "
       "(give the name with --allow-host NAME or NAME:PORT)"},
      {{{"Host", " "}},
       421,
       "the Host header names no address and port this server answers for "
       "(give the name with --allow-host NAME or NAME:PORT)"},
      {{},
       421,
       "the Host header names no address and port this server answers for "
       "(give the name with --allow-host NAME or NAME:PORT)"},
      {{{"Host", "127.0.0.1:8040"}, {"Origin", "http://evil.example"}},
       403,
       "requests from another site's pages are refused"},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const HeaderLine& line : c.headers) {
      shown += std::string(line.name) + ": " + std::string(line.value) + "; ";
    }
    // The rows have no names, so the joined header lines are attached to every failure in this
    // iteration.
    SCOPED_TRACE(shown);
    const auto refused = CheckHeaders(c.headers, policy);
    if (!c.status) {
      // gtest evaluates the streamed message only when the expectation fails, that is, when a
      // refusal exists, so `refused` is engaged there.
      EXPECT_FALSE(refused.has_value()) << refused->message;
      continue;
    }
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->status, *c.status);
    EXPECT_EQ(refused->message, c.message);
  }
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
  // Case is ignored and parameters after ';' are dropped; the encodings a plain HTML form sends,
  // and a missing header, read as kOther.
  EXPECT_EQ(BodyKindOf("Application/JSON; charset=utf-8"), BodyKind::kJson);
  EXPECT_EQ(BodyKindOf("text/csv;header=present"), BodyKind::kCsv);
  EXPECT_EQ(BodyKindOf("text/plain"), BodyKind::kOther);
  EXPECT_EQ(BodyKindOf("application/x-www-form-urlencoded"), BodyKind::kOther);
  EXPECT_EQ(BodyKindOf("multipart/form-data; boundary=x"), BodyKind::kOther);
  EXPECT_EQ(BodyKindOf(nullptr), BodyKind::kOther);
}

}  // namespace
}  // namespace quorvel::server
