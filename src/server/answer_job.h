// One request computed on the work pool (work_pool.h), and its answer on
// its way to the event loop that writes it: the stop the computation asks
// between its rows (the client gone, the server stopping, the request's
// time spent), and the bytes it writes, held within two bounds. An answer
// up to WholeAnswerBytes is held whole and sent with its headers at the
// end; a longer one is streamed, chunk by chunk, as the client takes it:
// the computation waits while its own chunks not yet written pass a small
// window, or while all answers held together pass the server's bound
// (AnswerMemory), and stops when its time is spent meanwhile.

#ifndef QUORVEL_SERVER_ANSWER_JOB_H_
#define QUORVEL_SERVER_ANSWER_JOB_H_

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <expected>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "server/api.h"

namespace quorvel::server {

using Clock = std::chrono::steady_clock;

// The bytes of answers held by the server for all clients together: taken
// by computations as they write, given back as the bytes are written to
// the clients' connections. Thread-safe.
class AnswerMemory {
 public:
  explicit AnswerMemory(std::size_t limit) : limit_(limit) {}
  // Takes `bytes` when they fit within the limit, or when nothing is held
  // (so that one write larger than the limit still passes, alone).
  [[nodiscard]] bool TryTake(std::size_t bytes);
  // Takes `bytes` whatever the limit: an answer computed already.
  void Take(std::size_t bytes);
  void Give(std::size_t bytes);
  std::size_t limit() const { return limit_; }

 private:
  std::mutex mutex_;
  std::size_t held_ = 0;
  const std::size_t limit_;
};

// An answer held whole up to this many bytes (a quarter of the bound, at
// most 4 MiB), streamed past it.
[[nodiscard]] std::size_t WholeAnswerBytes(const AnswerMemory& memory);
// The bytes a streamed answer hands to its loop at a time.
inline constexpr std::size_t kStreamChunkBytes = 64 * 1024;
// The most bytes of one streamed answer handed to its loop and not yet
// written to the client; its computation waits past them.
inline constexpr std::size_t kStreamWindowBytes = 4 * kStreamChunkBytes;

class AnswerJob {
 public:
  // Hands `bytes` to the loop: streamed when `begin` (the first of them,
  // after which the headers cannot change) or a later chunk. Called on the
  // computing thread.
  using Handover = std::function<void(std::string bytes, bool begin)>;

  AnswerJob(AnswerMemory& memory, Clock::time_point deadline,
            Handover handover);
  ~AnswerJob();

  // Computing thread: whether to stop, the request's time spent or its
  // work cancelled.
  bool Stopped() const;
  // Computing thread: writes rows of the answer, of `contentType`
  // (ApiRequest::rows); fails once Stopped. Waits within the bounds above.
  [[nodiscard]] std::expected<void, std::string> Write(
      std::string_view contentType, std::string_view bytes);
  // Loop thread, once the answer began: its content type.
  const std::string& contentType() const { return contentType_; }
  // Computing thread, at the end of a streamed answer: the bytes not yet
  // handed over, to go with the last chunk.
  std::string TakeRest();
  // Computing thread: whether the answer began to stream.
  bool Streaming() const { return streaming_.load(); }
  // Computing thread, at the end of an answer that is not streamed: its
  // rows written so far (the body, when the rows were ApiRequest::rows).
  std::string TakeWhole();

  // Loop thread: stops the computation at its next check.
  void Cancel();
  // Loop thread: the time left ends at `deadline` if that is sooner.
  void Shorten(Clock::time_point deadline);
  // Loop thread: `bytes` of what was handed over were written to the
  // client, and are given back.
  void Written(std::size_t bytes);
  // Loop thread: accounts for a body about to be sent whole, held until
  // Release.
  void HoldWhole(std::size_t bytes);
  // Either thread: gives back every byte held, once the answer is written
  // or its connection gone.
  void Release();

  // Whether the job was cancelled rather than out of time.
  bool cancelled() const { return cancelled_.load(); }

 private:
  AnswerMemory& memory_;
  std::atomic<Clock::rep> deadline_;
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> streaming_{false};
  Handover handover_;
  mutable std::mutex mutex_;
  std::condition_variable room_;  // bytes written, or cancelled
  std::string contentType_;       // set before the answer streams
  std::string pending_;           // written, not yet handed over
  std::size_t handedOver_ = 0;    // handed over, not yet written
  std::size_t held_ = 0;          // taken from memory_ and not given back
};

}  // namespace quorvel::server

#endif  // QUORVEL_SERVER_ANSWER_JOB_H_
