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
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "page/page_assets.h"
#include "server/accept_encoding.h"
#include "server/answer_job.h"
#include "server/api.h"
#include "server/notes_header.h"
#include "server/work_pool.h"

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

struct Worker;

// A request computed on the pool, as its loop sees it.
struct PoolTask {
  Worker* worker = nullptr;
  evhttp_request* request = nullptr;
  evhttp_connection* connection = nullptr;
  bool versioned = false;
  std::string body;  // the request's, copied for the computing thread
  std::string query;
  std::string endpoint;
  bool csv = false;
  std::unique_ptr<AnswerJob> job;
  // Loop thread only.
  bool started = false;    // the streamed answer's headers sent
  bool gone = false;       // the connection closed
  bool counted = true;     // still counted in the worker's inFlight
  std::size_t unsent = 0;  // chunks handed to evhttp, not yet written
  // Set by the computing thread before it hands the task back.
  ApiAnswer answer;
  std::string rest;  // the rows not yet handed over
};

// What the work pool and the answers' bound are, shared by the workers.
struct Shared {
  WorkPool* pool = nullptr;
  AnswerMemory* memory = nullptr;
};

// A connection as its whole-request deadline sees it: made for evhttp
// (evhttp_set_bevcb) and held (bufferevent_incref) until evhttp closes
// the connection, which says so (evhttp_connection_set_closecb) once the
// connection is adopted, at the loop's next turn.
struct Connection {
  Worker* worker = nullptr;
  bufferevent* events = nullptr;
  event* deadline = nullptr;
  bool adopted = false;  // its close callback set
  bool reading = true;   // a request is on its way, not yet read whole
  bool closeAfterAnswer = false;
  // The bytes read are scanned for a NUL up to the blank line that ends
  // the request's header block; the body's bytes are not.
  evbuffer_cb_entry* scan = nullptr;
  bool inHeaders = true;
  bool refused = false;  // a NUL was found: every byte is dropped
};

struct Worker {
  event_base* base = nullptr;
  evhttp* http = nullptr;
  evhttp_bound_socket* bound = nullptr;
  const ServerSettings* settings = nullptr;
  Shared shared;
  std::atomic<int> inFlight{0};
  std::chrono::steady_clock::time_point stopDeadline;
  bool stopping = false;
  event* stopPoll = nullptr;
  event* acceptAgain = nullptr;  // after a failed accept
  // The pool's requests of this loop, by connection: a connection holds
  // one request at a time.
  std::unordered_map<evhttp_connection*, std::shared_ptr<PoolTask>> tasks;
  std::unordered_map<bufferevent*, std::unique_ptr<Connection>> connections;
  // Work handed to the loop from the computing threads, run in order.
  std::mutex postedMutex;
  std::deque<std::function<void()>> posted;
  event* postedEvent = nullptr;
  // The request's headers as CheckHeaders reads them, kept from one request
  // to the next so that a request allocates none.
  std::vector<HeaderLine> headers;
};

// Runs `work` on `worker`'s loop, after what was posted before it. Called
// from a computing thread.
void Post(Worker& worker, std::function<void()> work) {
  {
    std::lock_guard lock(worker.postedMutex);
    worker.posted.push_back(std::move(work));
  }
  event_active(worker.postedEvent, EV_READ, 0);
}

void RunPosted(evutil_socket_t, short, void* argument) {
  auto* worker = static_cast<Worker*>(argument);
  std::deque<std::function<void()>> posted;
  {
    std::lock_guard lock(worker->postedMutex);
    posted.swap(worker->posted);
  }
  for (auto& work : posted) work();
}

void Drop(Connection& connection) {
  Worker& worker = *connection.worker;
  bufferevent* events = connection.events;
  evbuffer_remove_cb_entry(bufferevent_get_input(events), connection.scan);
  event_free(connection.deadline);
  worker.connections.erase(events);
  bufferevent_decref(events);
}

// An answer written on the socket by hand, where evhttp has no request
// to answer: {"error": message} and the page's headers, then the close.
std::string RawAnswer(std::string_view statusLine, std::string_view message) {
  const std::string body = "{\"error\":\"" + std::string(message) + "\"}\n";
  return "HTTP/1.1 " + std::string(statusLine) +
         "\r\nContent-Type: "
         "application/json\r\nContent-Security-Policy: " +
         std::string(kContentSecurityPolicy) +
         "\r\nX-Content-Type-Options: nosniff\r\nX-Frame-Options: "
         "DENY\r\nReferrer-Policy: no-referrer\r\nCache-Control: "
         "no-store\r\nConnection: close\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The answer to a request not read whole in time.
const std::string& RequestTimeoutAnswer() {
  static const std::string answer = RawAnswer(
      "408 Request Timeout", "the request did not arrive whole within " +
                                 std::to_string(kTimeoutSeconds) + " s");
  return answer;
}

// The answer to a NUL in a request's header block. evhttp cuts a header's
// value at a NUL before any handler sees it (Host: 127.0.0.1\0.evil would
// read as 127.0.0.1), so the raw bytes are scanned as they arrive.
const std::string& NulAnswer() {
  static const std::string answer =
      RawAnswer("400 Bad Request", "the request's headers hold a NUL byte");
  return answer;
}

void ConnectionClosed(evhttp_connection* connection, void* argument);

// The whole-request deadline from now.
void ArmDeadline(Connection& connection) {
  const timeval whole = {kTimeoutSeconds, 0};
  connection.reading = true;
  event_add(connection.deadline, &whole);
}

// Shuts the connection's socket both ways: evhttp reads its end and lets
// the connection go.
void ShutDown(Connection& connection) {
  const evutil_socket_t fd = bufferevent_getfd(connection.events);
  if (fd >= 0) shutdown(fd, SHUT_RDWR);
}

void DeadlinePassed(evutil_socket_t, short, void* argument) {
  auto& connection = *static_cast<Connection*>(argument);
  if (!connection.adopted) {
    // evhttp set its callbacks on the events, their argument its
    // connection, or cleared them in letting the connection go at once.
    bufferevent_data_cb reading = nullptr;
    void* evhttpConnection = nullptr;
    bufferevent_getcb(connection.events, &reading, nullptr, nullptr,
                      &evhttpConnection);
    if (reading == nullptr) {
      Drop(connection);
      return;
    }
    connection.adopted = true;
    evhttp_connection_set_closecb(
        static_cast<evhttp_connection*>(evhttpConnection), ConnectionClosed,
        connection.worker);
    ArmDeadline(connection);
    return;
  }
  if (!connection.reading) return;
  const evutil_socket_t fd = bufferevent_getfd(connection.events);
  if (fd >= 0) {
    const std::string& answer = RequestTimeoutAnswer();
    static_cast<void>(
        send(fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT));
  }
  ShutDown(connection);
  connection.reading = false;
}

// The position of the first byte after the header block's blank line
// (LF LF or LF CR LF) at or after `from`; -1 when it has not come yet.
ev_ssize_t HeaderBlockEnd(evbuffer* input, std::size_t from) {
  ev_ssize_t end = -1;
  for (const std::string_view blank : {"\n\n", "\n\r\n"}) {
    evbuffer_ptr start;
    evbuffer_ptr_set(input, &start, from, EVBUFFER_PTR_SET);
    const evbuffer_ptr found =
        evbuffer_search(input, blank.data(), blank.size(), &start);
    if (found.pos >= 0 &&
        (end < 0 || found.pos + static_cast<ev_ssize_t>(blank.size()) < end)) {
      end = found.pos + static_cast<ev_ssize_t>(blank.size());
    }
  }
  return end;
}

// Scans the bytes from `from` on while they belong to a header block; on
// a NUL, answers 400 and closes the connection, evhttp given nothing more.
void ScanHeaders(Connection& connection, evbuffer* input, std::size_t from) {
  if (!connection.inHeaders || connection.refused) return;
  const std::size_t length = evbuffer_get_length(input);
  // The blank line may have begun in the bytes scanned before.
  const ev_ssize_t end = HeaderBlockEnd(input, from >= 2 ? from - 2 : 0);
  const std::size_t last = end >= 0 ? static_cast<std::size_t>(end) : length;
  if (end >= 0) connection.inHeaders = false;
  if (last <= from) return;
  evbuffer_ptr start;
  evbuffer_ptr_set(input, &start, from, EVBUFFER_PTR_SET);
  const evbuffer_ptr nul = evbuffer_search(input, "", 1, &start);
  if (nul.pos < 0 || static_cast<std::size_t>(nul.pos) >= last) return;
  connection.refused = true;
  connection.reading = false;
  evbuffer_drain(input, length);
  const evutil_socket_t fd = bufferevent_getfd(connection.events);
  if (fd >= 0) {
    const std::string& answer = NulAnswer();
    static_cast<void>(
        send(fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT));
  }
  ShutDown(connection);
}

// Bytes read from the socket, before evhttp parses them.
void InputChanged(evbuffer* input, const evbuffer_cb_info* info,
                  void* argument) {
  auto& connection = *static_cast<Connection*>(argument);
  if (info->n_added == 0) return;
  if (connection.refused) {
    evbuffer_drain(input, evbuffer_get_length(input));
    return;
  }
  ScanHeaders(connection, input, info->orig_size);
}

bufferevent* NewConnection(event_base* base, void* argument) {
  auto* worker = static_cast<Worker*>(argument);
  bufferevent* events = bufferevent_socket_new(base, -1, BEV_OPT_CLOSE_ON_FREE);
  if (events == nullptr) return nullptr;
  auto connection = std::make_unique<Connection>();
  connection->worker = worker;
  connection->events = events;
  connection->deadline = evtimer_new(base, DeadlinePassed, connection.get());
  if (connection->deadline == nullptr) return events;
  connection->scan = evbuffer_add_cb(bufferevent_get_input(events),
                                     InputChanged, connection.get());
  bufferevent_incref(events);
  const timeval nextTurn = {0, 0};
  event_add(connection->deadline, &nextTurn);
  worker->connections[events] = std::move(connection);
  return events;
}

Connection* ConnectionOf(Worker& worker, evhttp_connection* connection) {
  if (connection == nullptr) return nullptr;
  const auto found =
      worker.connections.find(evhttp_connection_get_bufferevent(connection));
  return found != worker.connections.end() ? found->second.get() : nullptr;
}

// An answer written whole: the next request's deadline runs from now,
// unless the answer ends the connection.
void RestartDeadline(Worker& worker, evhttp_request* request) {
  if (Connection* connection =
          ConnectionOf(worker, evhttp_request_get_connection(request))) {
    if (connection->closeAfterAnswer) {
      ShutDown(*connection);
    } else {
      ArmDeadline(*connection);
      // The next request's header block, some of it perhaps read already.
      connection->inHeaders = true;
      ScanHeaders(*connection, bufferevent_get_input(connection->events), 0);
    }
  }
}

// How long accepting pauses after accept fails (no descriptor left, no
// memory): the connections open hold what it needs, and the listening
// socket, still readable, would otherwise be retried at once, forever.
constexpr timeval kAcceptPause = {0, 100'000};

// The worker whose loop runs on this thread: a listener's error callback is
// handed the HTTP server, not the worker.
thread_local Worker* threadWorker = nullptr;

void AddHeaders(evhttp_request* request, const char* contentType, bool api) {
  evkeyvalq* headers = evhttp_request_get_output_headers(request);
  evhttp_add_header(headers, "Content-Type", contentType);
  evhttp_add_header(headers, "Content-Security-Policy", kContentSecurityPolicy);
  evhttp_add_header(headers, "X-Content-Type-Options", "nosniff");
  evhttp_add_header(headers, "X-Frame-Options", "DENY");
  evhttp_add_header(headers, "Referrer-Policy", "no-referrer");
  evhttp_add_header(headers, "Cache-Control", api ? "no-store" : "no-cache");
}

void Send(evhttp_request* request, int status, const char* contentType,
          std::string_view body, bool api) {
  AddHeaders(request, contentType, api);
  // Written straight into the request's own output buffer.
  if (evhttp_request_get_command(request) != EVHTTP_REQ_HEAD) {
    evbuffer_add(evhttp_request_get_output_buffer(request), body.data(),
                 body.size());
  }
  // evhttp names the statuses of HTTP/1.1's first list only.
  evhttp_send_reply(request, status,
                    status == 431 ? "Request Header Fields Too Large" : nullptr,
                    nullptr);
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

// An estimate this short is computed on its loop: its cost is one run,
// smaller than handing it to the pool and back.
constexpr std::size_t kOnLoopBodyBytes = 4096;

std::string RetryAfterSeconds(int seconds) { return std::to_string(seconds); }

// A refusal for a moment's load: 503, with when to ask again.
void SendBusy(evhttp_request* request, std::string_view message,
              bool versioned) {
  evhttp_add_header(evhttp_request_get_output_headers(request), "Retry-After",
                    RetryAfterSeconds(1).c_str());
  SendError(request, 503, message, versioned);
}

// The task's request is done with: no longer counted, its bytes given back.
void Forget(PoolTask& task) {
  task.job->Release();
  if (task.counted) {
    task.counted = false;
    task.worker->inFlight.fetch_sub(1);
  }
  if (task.connection != nullptr) task.worker->tasks.erase(task.connection);
}

void TaskCompleted(evhttp_request* request, void* argument) {
  auto* task = static_cast<PoolTask*>(argument);
  // Forget may drop the last hold of the task.
  const auto hold = task->worker->tasks.find(task->connection);
  std::shared_ptr<PoolTask> kept;
  if (hold != task->worker->tasks.end()) kept = hold->second;
  Forget(*task);
  RestartDeadline(*task->worker, request);
}

// The connection of a task closed (the client gone, its answer not taken
// in time, or cut): its computation stops, and its request is not touched
// again.
void ConnectionClosed(evhttp_connection* connection, void* argument) {
  auto* worker = static_cast<Worker*>(argument);
  if (Connection* held = ConnectionOf(*worker, connection)) Drop(*held);
  const auto found = worker->tasks.find(connection);
  if (found == worker->tasks.end()) return;
  const std::shared_ptr<PoolTask> task = found->second;
  task->gone = true;
  task->job->Cancel();
  Forget(*task);
}

void ChunkWritten(evhttp_connection*, void* argument) {
  auto* task = static_cast<PoolTask*>(argument);
  task->job->Written(std::exchange(task->unsent, 0));
}

// Loop thread: the first bytes of a streamed answer (`begin`) or more.
void SendChunk(const std::shared_ptr<PoolTask>& task, std::string bytes,
               bool begin) {
  if (task->gone) {
    task->job->Written(bytes.size());
    return;
  }
  if (begin) {
    AddHeaders(task->request, task->job->contentType().c_str(), true);
    evhttp_send_reply_start(task->request, 200, nullptr);
    task->started = true;
  }
  if (bytes.empty()) return;
  evbuffer* chunk = evbuffer_new();
  evbuffer_add(chunk, bytes.data(), bytes.size());
  task->unsent += bytes.size();
  evhttp_send_reply_chunk_with_cb(task->request, chunk, ChunkWritten,
                                  task.get());
  evbuffer_free(chunk);
}

std::string OverTimeMessage(const Worker& worker) {
  return "the request took longer than the server gives one (" +
         std::to_string(worker.settings->requestTimeout.count()) +
         " s, serve --request-timeout)";
}

// Loop thread: the computation ended; its answer is sent, or its stream
// ended, or cut short when it did not finish.
void Finish(const std::shared_ptr<PoolTask>& task) {
  if (task->gone) return;
  Worker& worker = *task->worker;
  AnswerJob& job = *task->job;
  // A computation stopped in its rows fails as a write does.
  const bool stopped = job.Stopped() && task->answer.httpStatus == 500;
  if (task->started) {
    if (stopped || task->answer.httpStatus != 200) {
      // Ended without the last chunk, so the client sees the answer cut.
      evhttp_connection_free(task->connection);
      return;
    }
    SendChunk(task, std::move(task->rest), false);
    evhttp_send_reply_end(task->request);
    return;
  }
  if (stopped) {
    SendBusy(task->request,
             worker.stopping   ? "the server is stopping"
             : job.cancelled() ? "the request was cancelled"
                               : OverTimeMessage(worker),
             task->versioned);
    return;
  }
  ApiAnswer& answer = task->answer;
  // Rows written through the job are held already; another body is now.
  if (answer.body.empty()) {
    answer.body = std::move(task->rest);
  } else {
    job.HoldWhole(answer.body.size());
  }
  SendAnswer(task->request, answer);
}

// Computing thread: the request's answer, handed back to its loop.
void Compute(const std::shared_ptr<PoolTask>& task) {
  AnswerJob& job = *task->job;
  ApiRequest api;
  api.endpoint = task->endpoint;
  api.bodyKind = task->csv ? ApiRequest::Body::kCsv : ApiRequest::Body::kJson;
  api.body = task->body;
  api.query = task->query;
  api.rows = [&job](std::string_view type, std::string_view bytes) {
    return job.Write(type, bytes);
  };
  api.stopped = [&job] { return job.Stopped(); };
  // Out of time while it waited for a thread: not begun (Finish answers
  // 503 for a stopped job whose answer failed as a write does).
  if (job.Stopped()) {
    task->answer.httpStatus = 500;
  } else {
    task->answer = task->versioned ? AnswerPostV1(api) : AnswerPost(api);
  }
  task->rest = job.TakeRest();
  Post(*task->worker, [task] { Finish(task); });
}

// Hands the request to the pool; 503 when the pool is full.
void ComputeOnPool(Worker& worker, evhttp_request* request, ApiRequest& api,
                   bool versioned) {
  auto task = std::make_shared<PoolTask>();
  task->worker = &worker;
  task->request = request;
  task->connection = evhttp_request_get_connection(request);
  task->versioned = versioned;
  task->endpoint = api.endpoint;
  task->body = api.body;
  task->query = api.query;
  task->csv = api.bodyKind == ApiRequest::Body::kCsv;
  // Called while Compute holds the task.
  const std::weak_ptr<PoolTask> computing = task;
  task->job = std::make_unique<AnswerJob>(
      *worker.shared.memory, Clock::now() + worker.settings->requestTimeout,
      [computing](std::string bytes, bool begin) {
        const std::shared_ptr<PoolTask> held = computing.lock();
        Post(*held->worker, [held, bytes = std::move(bytes), begin]() mutable {
          SendChunk(held, std::move(bytes), begin);
        });
      });
  if (worker.stopping ||
      !worker.shared.pool->TrySubmit([task] { Compute(task); })) {
    SendBusy(request,
             worker.stopping
                 ? "the server is stopping"
                 : "the server is computing as many requests as it takes at "
                   "once; ask again in a moment",
             versioned);
    return;
  }
  worker.tasks[task->connection] = task;
  evhttp_request_set_on_complete_cb(request, TaskCompleted, task.get());
}

void AnswerApi(Worker& worker, evhttp_request* request, std::string_view path) {
  const bool versioned = IsVersioned(path);
  const std::string_view endpoint =
      versioned ? path.substr(std::min(path.size(), kApiV1Prefix.size()))
                : path.substr(kApiPrefix.size());
  const evhttp_cmd_type method = evhttp_request_get_command(request);
  if (IsGetEndpoint(endpoint, versioned)) {
    if (method != EVHTTP_REQ_GET && method != EVHTTP_REQ_HEAD) {
      SendError(request, 405,
                std::string(versioned ? kApiV1Prefix : kApiPrefix) +
                    std::string(endpoint) + " is read with GET",
                versioned);
      return;
    }
    const char* query =
        evhttp_uri_get_query(evhttp_request_get_evhttp_uri(request));
    SendAnswer(request,
               AnswerGet(endpoint, query != nullptr ? query : "", versioned));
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
  if (api.endpoint != "estimate" || api.body.size() > kOnLoopBodyBytes) {
    ComputeOnPool(worker, request, api, versioned);
    return;
  }
  SendAnswer(request, versioned ? AnswerPostV1(api) : AnswerPost(api));
}

void Completed(evhttp_request* request, void* argument) {
  auto* worker = static_cast<Worker*>(argument);
  worker->inFlight.fetch_sub(1);
  RestartDeadline(*worker, request);
}

// The bytes of the request's line and header lines, as sent.
std::size_t HeaderBytes(evhttp_request* request) {
  std::size_t bytes = std::string_view(evhttp_request_get_uri(request)).size() +
                      sizeof "POST  HTTP/1.1\r\n";
  const evkeyvalq* headers = evhttp_request_get_input_headers(request);
  for (const evkeyval* header = headers->tqh_first; header != nullptr;
       header = header->next.tqe_next) {
    bytes += std::string_view(header->key).size() +
             std::string_view(header->value).size() + sizeof ": \r\n" - 1;
  }
  return bytes;
}

// A refusal after which the connection is closed: what follows the
// request on it is not to be read as another.
void SendErrorAndClose(evhttp_request* request, int status,
                       std::string_view message, bool versioned) {
  evhttp_add_header(evhttp_request_get_output_headers(request), "Connection",
                    "close");
  SendError(request, status, message, versioned);
}

void HandleRequest(evhttp_request* request, void* argument) {
  auto* worker = static_cast<Worker*>(argument);
  worker->inFlight.fetch_add(1);
  evhttp_request_set_on_complete_cb(request, Completed, worker);
  // Read whole in time: the deadline waits for the next request.
  evhttp_connection* connection = evhttp_request_get_connection(request);
  if (Connection* held = ConnectionOf(*worker, connection)) {
    held->reading = false;
    event_del(held->deadline);
  }
  evhttp_connection_set_closecb(connection, ConnectionClosed, worker);
  const char* rawPath =
      evhttp_uri_get_path(evhttp_request_get_evhttp_uri(request));
  const std::string_view path = rawPath != nullptr ? rawPath : "/";
  const bool versioned = IsVersioned(path);
  const evhttp_cmd_type command = evhttp_request_get_command(request);
  if (command == EVHTTP_REQ_TRACE || command == EVHTTP_REQ_CONNECT) {
    // evhttp keeps a CONNECT's connection open whatever the answer says.
    if (Connection* held = ConnectionOf(*worker, connection)) {
      held->closeAfterAnswer = true;
    }
    SendErrorAndClose(request, 405,
                      "TRACE and CONNECT are not answered: the page is read "
                      "with GET, the API asked with POST",
                      versioned);
    return;
  }
  if (HeaderBytes(request) > kMaxHeaderBytes) {
    SendErrorAndClose(request, 431,
                      "the request's headers are longer than the server "
                      "reads (16 KiB)",
                      versioned);
    return;
  }
  if (evbuffer_get_length(evhttp_request_get_input_buffer(request)) >
      kMaxBodyBytes) {
    SendErrorAndClose(request, 413,
                      "the request's body is longer than the server reads "
                      "(1 MiB)",
                      versioned);
    return;
  }
  std::vector<HeaderLine>& headers = worker->headers;
  headers.clear();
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
    AnswerApi(*worker, request, path);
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

// The part of the grace kept for the answers cut at its end to be closed.
constexpr auto kCutMargin = std::chrono::milliseconds(500);

void BeginStop(evutil_socket_t, short, void* argument) {
  auto* worker = static_cast<Worker*>(argument);
  event_del(worker->acceptAgain);
  if (worker->bound != nullptr) {
    evhttp_del_accept_socket(worker->http, worker->bound);
    worker->bound = nullptr;
  }
  worker->stopping = true;
  worker->stopDeadline = std::chrono::steady_clock::now() + kStopGrace;
  // A computation whose answer has not begun is cancelled (503); one
  // streaming its answer may finish within the grace, else it is cut.
  for (const auto& [connection, task] : worker->tasks) {
    if (task->started) {
      task->job->Shorten(worker->stopDeadline - kCutMargin);
    } else {
      task->job->Cancel();
    }
  }
  worker->stopPoll =
      event_new(worker->base, -1, EV_PERSIST, PollStopped, worker);
  const timeval every = {0, 20'000};
  event_add(worker->stopPoll, &every);
  PollStopped(-1, 0, worker);
}

[[nodiscard]] std::expected<void, std::string> SetUp(
    Worker& worker, const ServerSettings& settings, Shared shared,
    int listeningFd) {
  worker.settings = &settings;
  worker.shared = shared;
  worker.base = event_base_new();
  if (worker.base == nullptr) {
    return std::unexpected(std::string("cannot make an event loop"));
  }
  worker.http = evhttp_new(worker.base);
  // An answer is written whole at once: sent without waiting for the
  // acknowledgement of its first segment, which a client delays (Nagle's
  // algorithm against delayed ACKs would add 40 ms to every larger answer).
  // Set on the listening socket, whose connections inherit it, rather than
  // on each request's connection: a system call less for every request.
  const int on = 1;
  setsockopt(listeningFd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  evconnlistener* listener = evconnlistener_new(
      worker.base, nullptr, nullptr,
      LEV_OPT_CLOSE_ON_FREE | LEV_OPT_CLOSE_ON_EXEC, 0, listeningFd);
  if (worker.http == nullptr || listener == nullptr) {
    if (listener != nullptr) evconnlistener_free(listener);
    return std::unexpected(std::string("cannot make an HTTP server"));
  }
  worker.bound = evhttp_bind_listener(worker.http, listener);
  worker.acceptAgain = evtimer_new(worker.base, AcceptAgain, &worker);
  worker.postedEvent = event_new(worker.base, -1, 0, RunPosted, &worker);
  evconnlistener_set_error_cb(listener, AcceptFailed);
  // Methods the server does not answer reach HandleRequest for a 405 and
  // its message; a CORS preflight (OPTIONS) gets no CORS headers.
  evhttp_set_allowed_methods(
      worker.http, EVHTTP_REQ_GET | EVHTTP_REQ_HEAD | EVHTTP_REQ_POST |
                       EVHTTP_REQ_PUT | EVHTTP_REQ_DELETE | EVHTTP_REQ_OPTIONS |
                       EVHTTP_REQ_PATCH | EVHTTP_REQ_TRACE |
                       EVHTTP_REQ_CONNECT);
  // evhttp's own limits are set past the program's, which HandleRequest
  // checks, so that a refusal between the two is the program's answer;
  // past evhttp's, evhttp refuses by itself (413 for the body, 400 for
  // the headers), as it does a malformed request line (400), a method it
  // does not know (501) and an Expect it does not know (417).
  evhttp_set_max_body_size(
      worker.http, static_cast<ev_ssize_t>(kEvhttpBodyFactor * kMaxBodyBytes));
  evhttp_set_max_headers_size(worker.http,
                              kEvhttpHeaderFactor * kMaxHeaderBytes);
  evhttp_set_timeout(worker.http, kTimeoutSeconds);
  evhttp_set_gencb(worker.http, HandleRequest, &worker);
  evhttp_set_bevcb(worker.http, NewConnection, &worker);
  return {};
}

void TearDown(Worker& worker) {
  // What the computing threads handed back after the loop ended.
  if (worker.postedEvent != nullptr) {
    RunPosted(-1, 0, &worker);
    event_free(worker.postedEvent);
  }
  if (worker.stopPoll != nullptr) event_free(worker.stopPoll);
  if (worker.acceptAgain != nullptr) event_free(worker.acceptAgain);
  if (worker.http != nullptr) evhttp_free(worker.http);
  // Those evhttp let go before their first request was read.
  while (!worker.connections.empty()) {
    Drop(*worker.connections.begin()->second);
  }
  if (worker.base != nullptr) event_base_free(worker.base);
}

}  // namespace

std::expected<void, std::string> Serve(const ServerSettings& settings) {
  // The stop is handed to each loop from the signal's thread.
  evthread_use_pthreads();
  auto memory = std::make_unique<AnswerMemory>(settings.answerMemory);
  auto pool = std::make_unique<WorkPool>(
      static_cast<int>(std::max<std::size_t>(settings.listeningFds.size(), 1)));
  const Shared shared{pool.get(), memory.get()};
  std::vector<std::unique_ptr<Worker>> workers;
  std::expected<void, std::string> made;
  for (std::size_t i = 0; i < settings.listeningFds.size() && made; ++i) {
    workers.push_back(std::make_unique<Worker>());
    made = SetUp(*workers.back(), settings, shared, settings.listeningFds[i]);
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
  // The computations were cancelled or cut at the stop; one that has not
  // ended a moment after the grace is left to end with the process, and
  // the loops it would hand its answer to are left with it.
  if (!pool->Stop(Clock::now() + kCutMargin)) {
    for (auto& worker : workers) static_cast<void>(worker.release());
    static_cast<void>(pool.release());
    static_cast<void>(memory.release());
    return made;
  }
  for (auto& worker : workers) TearDown(*worker);
  return made;
}

}  // namespace quorvel::server
