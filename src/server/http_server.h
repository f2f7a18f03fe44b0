// The HTTP server: worker threads, each with an event loop of its own
// (libevent's evhttp) accepting on a listening socket of its own (all on
// one port, SO_REUSEPORT, so the kernel spreads connections), that check
// every request (request_checks.h), answer the page's files and the API,
// and set the headers that keep another site out. The page's files and an
// estimate are answered on the loop that read them; the API's other
// requests are computed on a bounded pool (work_pool.h), whose answers the
// loops write, streamed as their clients take them (answer_job.h), so that
// no request holds a loop. No queue grows inside the process: connections
// wait in the kernel's backlog, each holds one request at a time, and a
// full pool answers 503. Every answer, evhttp's refusals between its
// limits and the program's included, is the program's, with its headers;
// each request must arrive whole within kTimeoutSeconds of its first byte.

#ifndef QUORVEL_SERVER_HTTP_SERVER_H_
#define QUORVEL_SERVER_HTTP_SERVER_H_

#include <chrono>
#include <cstddef>
#include <expected>
#include <string>
#include <vector>

#include "server/request_checks.h"

namespace quorvel::server {

// Pending connections the kernel holds before the workers accept them.
inline constexpr int kListenBacklog = 128;
// Longest a request may take to arrive whole, however it trickles (then
// 408), and a client may leave its answer untaken.
inline constexpr int kTimeoutSeconds = 10;
// The largest request header block the server answers (431 past it).
inline constexpr std::size_t kMaxHeaderBytes = 16 * 1024;
// How many times the program's limits evhttp's own are: between the two
// the program refuses in its own words (431, 413); past evhttp's, evhttp
// does, in its own.
inline constexpr std::size_t kEvhttpHeaderFactor = 4;
inline constexpr std::size_t kEvhttpBodyFactor = 2;
// How long the answers in flight at a stop may take to finish.
inline constexpr std::chrono::seconds kStopGrace{5};

// The time one request may take from its first byte to its answer's last
// (serve --request-timeout), by default.
inline constexpr std::chrono::seconds kDefaultRequestTimeout{10};
// The bytes answers may hold for their clients together (serve
// --max-answer-memory), by default.
inline constexpr std::size_t kDefaultAnswerMemory = std::size_t{256} << 20;

struct ServerSettings {
  // Bound and listening (BindListening), a worker each; the workers'
  // listeners close them.
  std::vector<int> listeningFds;
  HostPolicy hosts;
  std::chrono::seconds requestTimeout = kDefaultRequestTimeout;
  std::size_t answerMemory = kDefaultAnswerMemory;
};

// Serves until SIGINT or SIGTERM, then stops accepting, cancels the
// computations whose answers have not begun (answered 503), lets the
// answers being written finish, cuts those still going at the end of
// kStopGrace, and returns. The caller blocks both
// signals in every thread before calling (they are taken with sigwait).
// Errors: an event loop or thread that cannot be made.
[[nodiscard]] std::expected<void, std::string> Serve(
    const ServerSettings& settings);

}  // namespace quorvel::server

#endif  // QUORVEL_SERVER_HTTP_SERVER_H_
