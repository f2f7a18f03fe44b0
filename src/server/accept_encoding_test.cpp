/*
 * Table-driven test: each header with whether gzip should be accepted, covering case, spacing, the
 * q values that count as zero, and how "*" and a named gzip combine.
 */
#include "server/accept_encoding.h"

#include <gtest/gtest.h>

#include <string_view>

namespace quorvel::server {
namespace {

struct Case {
  std::string_view header;
  bool gzip;
};

TEST(AcceptEncodingTest, ReadsWhetherGzipIsAccepted) {
  constexpr Case kCases[] = {
      {"gzip, deflate, br, zstd", true},  // Chromium's
      {"GZip", true},
      {"x-gzip", true},
      {" deflate ,gzip ", true},
      {"gzip;q=0.5", true},
      {"gzip; q=1.0", true},
      {"*", true},
      {"", false},
      {"identity", false},
      {"deflate, br", false},
      {"gzip;q=0", false},
      {"gzip;Q=0.000", false},
      {"gzip;q=0, *", false},  // named and refused: "*" does not bring it back
      {"*;q=0", false},
      {"*;q=0, gzip", true},
      {"gzipped", false},
      {"gzip;q=0.001", true},
  };
  for (const Case& c : kCases) {
    // Each failure prints its header, so the failing case can be told apart.
    EXPECT_EQ(AcceptsGzip(c.header), c.gzip) << c.header;
  }
}

}  // namespace
}  // namespace quorvel::server
