#include "server/http_server.h"

#include <event2/buffer.h>
#include <event2/bufferevent.h>
#include <event2/event.h>
#include <event2/http.h>
#include <event2/keyvalq_struct.h>
#include <event2/listener.h>
#include <event2/thread.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

#include "page/page_assets.h"
#include "server/accept_encoding.h"
#include "server/api.h"
#include "server/notes_header.h"

namespace quorvel::server {
namespace {

// The page's own resources and nothing else: no inline script or style,
// no other host; charts come back as SVG and are shown through blob: URLs.
constexpr char kContentSecurityPolicy[] =
    "default-src 'self'; img-src 'self' blob:; object-src 'none'; "
    "base-uri 'none'; form-action 'self'; frame-ancestors 'none'";

constexpr std::string_view kApiPrefix = "/api/";
// The versioned API's paths, whose every answer, refusals included, is
// data (api_error.h).
constexpr std::string_view kApiV1Prefix = "/api/v1/";

bool IsVersioned(std::string_view path) {
  return path.starts_with(kApiV1Prefix) ||
         path == kApiV1Prefix.substr(0, kApiV1Prefix.size() - 1);
}

struct Worker {
  event_base* base = nullptr;
  evhttp* http = nullptr;
  evhttp_bound_socket* bound = nullptr;
  const ServerSettings* settings = nullptr;
  std::atomic<int> inFlight{0};
  std::chrono::steady_clock::time_point stopDeadline;
  event* stopPoll = nullptr;
  event* acceptAgain = nullptr;  // after a failed accept
};

// How long accepting pauses after accept fails (no descriptor left, no
// memory): the connections open hold what it needs, and the listening
// socket, still readable, would otherwise be retried at once, forever.
constexpr timeval kAcceptPause = {0, 100'000};

// The worker whose loop runs on this thread: a listener's error callback is
// handed the HTTP server, not the worker.
thread_local Worker* threadWorker = nullptr;

void Send(evhttp_request* request, int status, const char* contentType,
          std::string_view body, bool api) {
  evkeyvalq* headers = evhttp_request_get_output_headers(request);
  evhttp_add_header(headers, "Content-Type", contentType);
  evhttp_add_header(headers, "Content-Security-Policy", kContentSecurityPolicy);
  evhttp_add_header(headers, "X-Content-Type-Options", "nosniff");
  evhttp_add_header(headers, "X-Frame-Options", "DENY");
  evhttp_add_header(headers, "Referrer-Policy", "no-referrer");
  evhttp_add_header(headers, "Cache-Control", api ? "no-store" : "no-cache");
  // Written straight into the request's own output buffer.
  if (evhttp_request_get_command(request) != EVHTTP_REQ_HEAD) {
    evbuffer_add(evhttp_request_get_output_buffer(request), body.data(),
                 body.size());
  }
  evhttp_send_reply(request, status, nullptr, nullptr);
}

void SendAnswer(evhttp_request* request, const ApiAnswer& answer) {
  evkeyvalq* headers = evhttp_request_get_output_headers(request);
  char status[16] = {};
  std::to_chars(status, status + sizeof status - 1, answer.exitStatus);
  evhttp_add_header(headers, "Quorvel-Exit-Status", status);
  if (!answer.notes.empty()) {
    evhttp_add_header(headers, "Quorvel-Notes",
                      NotesHeader(answer.notes).c_str());
  }
  Send(request, answer.httpStatus, answer.contentType.c_str(), answer.body,
       true);
}

// A refusal: under /api/v1/ in the data shape, with the code of its status
// and no member; elsewhere {"error": message}.
void SendError(evhttp_request* request, int status, std::string_view message,
               bool versioned) {
  SendAnswer(request,
             versioned
                 ? DataErrorAnswer(ApiError{
                       status, std::string(message), {}, CodeOfStatus(status)})
                 : ErrorAnswer(status, message));
}

// The request's body, made contiguous where it lies rather than copied.
std::string_view Body(evhttp_request* request) {
  evbuffer* input = evhttp_request_get_input_buffer(request);
  const std::size_t length = evbuffer_get_length(input);
  if (length == 0) return {};
  return {reinterpret_cast<const char*>(evbuffer_pullup(input, -1)), length};
}

void AnswerApi(evhttp_request* request, std::string_view path) {
  const bool versioned = IsVersioned(path);
  const std::string_view endpoint =
      versioned ? path.substr(std::min(path.size(), kApiV1Prefix.size()))
                : path.substr(kApiPrefix.size());
  const evhttp_cmd_type method = evhttp_request_get_command(request);
  if (endpoint == "parameters") {
    if (method != EVHTTP_REQ_GET && method != EVHTTP_REQ_HEAD) {
      SendError(request, 405,
                versioned ? "/api/v1/parameters is read with GET"
                          : "/api/parameters is read with GET",
                versioned);
      return;
    }
    const char* query =
        evhttp_uri_get_query(evhttp_request_get_evhttp_uri(request));
    SendAnswer(request, Catalog(query != nullptr ? query : "", versioned));
    return;
  }
  if (method != EVHTTP_REQ_POST) {
    SendError(request, 405, "the API's subcommands are asked with POST",
              versioned);
    return;
  }
  const BodyKind kind = BodyKindOf(evhttp_find_header(
      evhttp_request_get_input_headers(request), "Content-Type"));
  if (kind == BodyKind::kOther) {
    SendError(request, 415,
              "a request's body is JSON (Content-Type application/json) or, "
              "for batch and plot, CSV (text/csv)",
              versioned);
    return;
  }
  ApiRequest api;
  api.endpoint = endpoint;
  api.bodyKind =
      kind == BodyKind::kCsv ? ApiRequest::Body::kCsv : ApiRequest::Body::kJson;
  api.body = Body(request);
  const char* query =
      evhttp_uri_get_query(evhttp_request_get_evhttp_uri(request));
  api.query = query != nullptr ? query : "";
  SendAnswer(request, versioned ? AnswerPostV1(api) : AnswerPost(api));
}

void Completed(evhttp_request*, void* argument) {
  static_cast<Worker*>(argument)->inFlight.fetch_sub(1);
}

// An answer is written whole at once: sent without waiting for the
// acknowledgement of its first segment, which a client delays (Nagle's
// algorithm against delayed ACKs would add 40 ms to every larger answer).
void SendAtOnce(evhttp_request* request) {
  const evutil_socket_t fd =
      bufferevent_getfd(evhttp_connection_get_bufferevent(
          evhttp_request_get_connection(request)));
  const int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

void HandleRequest(evhttp_request* request, void* argument) {
  auto* worker = static_cast<Worker*>(argument);
  worker->inFlight.fetch_add(1);
  SendAtOnce(request);
  evhttp_request_set_on_complete_cb(request, Completed, worker);
  const char* rawPath =
      evhttp_uri_get_path(evhttp_request_get_evhttp_uri(request));
  const std::string_view path = rawPath != nullptr ? rawPath : "/";
  const bool versioned = IsVersioned(path);
  std::vector<HeaderLine> headers;
  for (const evkeyval* header =
           evhttp_request_get_input_headers(request)->tqh_first;
       header != nullptr; header = header->next.tqe_next) {
    headers.push_back({header->key, header->value});
  }
  if (const auto refused = CheckHeaders(headers, worker->settings->hosts)) {
    SendError(request, refused->status, refused->message, versioned);
    return;
  }
  if (path.starts_with(kApiPrefix)) {
    AnswerApi(request, path);
    return;
  }
  const evhttp_cmd_type method = evhttp_request_get_command(request);
  if (method != EVHTTP_REQ_GET && method != EVHTTP_REQ_HEAD) {
    SendError(request, 405, "the page is read with GET", false);
    return;
  }
  if (const page::PageAsset* asset = page::FindPageAsset(path)) {
    const char* accepted = evhttp_find_header(
        evhttp_request_get_input_headers(request), "Accept-Encoding");
    const bool gzip = accepted != nullptr && AcceptsGzip(accepted);
    evkeyvalq* headers = evhttp_request_get_output_headers(request);
    evhttp_add_header(headers, "Vary", "Accept-Encoding");
    if (gzip) evhttp_add_header(headers, "Content-Encoding", "gzip");
    // The page's types are literals (page_assets.cpp): ended by a NUL.
    Send(request, 200, asset->contentType.data(),
         gzip ? asset->gzipBody : asset->body, false);
    return;
  }
  SendError(request, 404, "no such page", false);
}

// On the worker's own thread: stops accepting, then ends the loop once no
// answer is in flight or the grace has passed.
void PollStopped(evutil_socket_t, short, void* argument) {
  auto* worker = static_cast<Worker*>(argument);
  if (worker->inFlight.load() == 0 ||
      std::chrono::steady_clock::now() >= worker->stopDeadline) {
    event_base_loopexit(worker->base, nullptr);
  }
}

void AcceptAgain(evutil_socket_t, short, void* argument) {
  auto* worker = static_cast<Worker*>(argument);
  if (worker->bound != nullptr) {
    evconnlistener_enable(evhttp_bound_socket_get_listener(worker->bound));
  }
}

void AcceptFailed(evconnlistener* listener, void*) {
  evconnlistener_disable(listener);
  event_add(threadWorker->acceptAgain, &kAcceptPause);
}

void BeginStop(evutil_socket_t, short, void* argument) {
  auto* worker = static_cast<Worker*>(argument);
  event_del(worker->acceptAgain);
  if (worker->bound != nullptr) {
    evhttp_del_accept_socket(worker->http, worker->bound);
    worker->bound = nullptr;
  }
  worker->stopDeadline = std::chrono::steady_clock::now() + kStopGrace;
  worker->stopPoll =
      event_new(worker->base, -1, EV_PERSIST, PollStopped, worker);
  const timeval every = {0, 20'000};
  event_add(worker->stopPoll, &every);
  PollStopped(-1, 0, worker);
}

[[nodiscard]] std::expected<void, std::string> SetUp(
    Worker& worker, const ServerSettings& settings, int listeningFd) {
  worker.settings = &settings;
  worker.base = event_base_new();
  if (worker.base == nullptr) {
    return std::unexpected(std::string("cannot make an event loop"));
  }
  worker.http = evhttp_new(worker.base);
  evconnlistener* listener = evconnlistener_new(
      worker.base, nullptr, nullptr,
      LEV_OPT_CLOSE_ON_FREE | LEV_OPT_CLOSE_ON_EXEC, 0, listeningFd);
  if (worker.http == nullptr || listener == nullptr) {
    if (listener != nullptr) evconnlistener_free(listener);
    return std::unexpected(std::string("cannot make an HTTP server"));
  }
  worker.bound = evhttp_bind_listener(worker.http, listener);
  worker.acceptAgain = evtimer_new(worker.base, AcceptAgain, &worker);
  evconnlistener_set_error_cb(listener, AcceptFailed);
  // Methods the server does not answer reach HandleRequest for a 405 and
  // its message; a CORS preflight (OPTIONS) gets no CORS headers.
  evhttp_set_allowed_methods(
      worker.http, EVHTTP_REQ_GET | EVHTTP_REQ_HEAD | EVHTTP_REQ_POST |
                       EVHTTP_REQ_PUT | EVHTTP_REQ_DELETE | EVHTTP_REQ_OPTIONS |
                       EVHTTP_REQ_PATCH);
  evhttp_set_max_body_size(worker.http, static_cast<ev_ssize_t>(kMaxBodyBytes));
  evhttp_set_max_headers_size(worker.http, kMaxHeaderBytes);
  evhttp_set_timeout(worker.http, kTimeoutSeconds);
  evhttp_set_gencb(worker.http, HandleRequest, &worker);
  return {};
}

void TearDown(Worker& worker) {
  if (worker.stopPoll != nullptr) event_free(worker.stopPoll);
  if (worker.acceptAgain != nullptr) event_free(worker.acceptAgain);
  if (worker.http != nullptr) evhttp_free(worker.http);
  if (worker.base != nullptr) event_base_free(worker.base);
}

}  // namespace

std::expected<void, std::string> Serve(const ServerSettings& settings) {
  // The stop is handed to each loop from the signal's thread.
  evthread_use_pthreads();
  std::vector<std::unique_ptr<Worker>> workers;
  std::expected<void, std::string> made;
  for (std::size_t i = 0; i < settings.listeningFds.size() && made; ++i) {
    workers.push_back(std::make_unique<Worker>());
    made = SetUp(*workers.back(), settings, settings.listeningFds[i]);
  }
  std::vector<std::thread> threads;
  if (made) {
    for (auto& worker : workers) {
      threads.emplace_back([worker = worker.get()] {
        threadWorker = worker;
        event_base_dispatch(worker->base);
      });
    }
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    int signal = 0;
    while (sigwait(&stopSignals, &signal) != 0) {
    }
    for (auto& worker : workers) {
      event_base_once(worker->base, -1, EV_TIMEOUT, BeginStop, worker.get(),
                      nullptr);
    }
    for (std::thread& thread : threads) thread.join();
  }
  for (auto& worker : workers) TearDown(*worker);
  return made;
}

}  // namespace quorvel::server
