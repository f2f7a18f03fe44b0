/*
 * Bounds the bytes of computed answers: AnswerMemory is one mutex-guarded count shared by every
 * job, and an AnswerJob takes from it as its computation writes and gives back as the loop reports
 * bytes written. Write holds bytes until they pass WholeAnswerBytes, then streams them in chunks
 * of kStreamChunkBytes through handover_. Written and Release give bytes back and wake a Write
 * waiting on room_.
 */
#include "server/answer_job.h"

#include <algorithm>

namespace quorvel::server {

namespace {

// How long a computation waiting for room looks again at its stop.
constexpr auto kRoomCheck = std::chrono::milliseconds(20);

}  // namespace

bool AnswerMemory::TryTake(std::size_t bytes) {
  std::lock_guard lock(mutex_);
  // A write when nothing is held always passes: with a limit of 100 and nothing held, 500 bytes
  // are taken.
  if (held_ != 0 && held_ + bytes > limit_) return false;
  held_ += bytes;
  return true;
}

void AnswerMemory::Take(std::size_t bytes) {
  std::lock_guard lock(mutex_);
  held_ += bytes;
}

void AnswerMemory::Give(std::size_t bytes) {
  std::lock_guard lock(mutex_);
  // Clamped, so giving back more than is held leaves zero rather than wrapping.
  held_ -= std::min(bytes, held_);
}

std::size_t WholeAnswerBytes(const AnswerMemory& memory) {
  // A limit of 8 MiB gives 2 MiB; 64 MiB would give 16 MiB, held to 4 MiB.
  return std::min<std::size_t>(memory.limit() / 4, 4 << 20);
}

AnswerJob::AnswerJob(AnswerMemory& memory, Clock::time_point deadline,
                     Handover handover)
    : memory_(memory),
      deadline_(deadline.time_since_epoch().count()),
      handover_(std::move(handover)) {}

AnswerJob::~AnswerJob() { Release(); }

bool AnswerJob::Stopped() const {
  return cancelled_.load() ||
         Clock::now().time_since_epoch().count() >= deadline_.load();
}

std::expected<void, std::string> AnswerJob::Write(std::string_view contentType,
                                                  std::string_view bytes) {
  std::unique_lock lock(mutex_);
  if (contentType_.empty()) contentType_ = contentType;
  while (true) {
    if (Stopped()) return std::unexpected(std::string("the request stopped"));
    // Before streaming, only the shared bound applies; once streaming, this answer's handed-over
    // and pending bytes together must stay under kStreamWindowBytes.
    const bool ownRoom = !streaming_.load() ||
                         handedOver_ + pending_.size() < kStreamWindowBytes;
    if (ownRoom && memory_.TryTake(bytes.size())) break;
    // The timed wait lets a deadline that passes without any notify still be seen by Stopped.
    room_.wait_for(lock, kRoomCheck);
  }
  held_ += bytes.size();
  pending_.append(bytes);
  std::string chunk;
  bool begin = false;
  // begin is true only on the write whose bytes pass WholeAnswerBytes and start the stream.
  if (!streaming_.load() && pending_.size() > WholeAnswerBytes(memory_)) {
    streaming_.store(true);
    begin = true;
  }
  if (streaming_.load() && pending_.size() >= kStreamChunkBytes) {
    chunk.swap(pending_);
    handedOver_ += chunk.size();
  }
  // handover_ runs without mutex_ held, so loop-thread calls such as Written need not wait for it.
  lock.unlock();
  if (!chunk.empty()) handover_(std::move(chunk), begin);
  return {};
}

std::string AnswerJob::TakeRest() {
  std::lock_guard lock(mutex_);
  std::string rest;
  rest.swap(pending_);
  handedOver_ += rest.size();
  return rest;
}

std::string AnswerJob::TakeWhole() { return TakeRest(); }

void AnswerJob::Cancel() {
  cancelled_.store(true);
  room_.notify_all();
}

void AnswerJob::Shorten(Clock::time_point deadline) {
  const Clock::rep ticks = deadline.time_since_epoch().count();
  Clock::rep current = deadline_.load();
  // Only ever lowers the deadline; a failed exchange reloads current and tries again while the new
  // one is still sooner.
  while (ticks < current && !deadline_.compare_exchange_weak(current, ticks)) {
  }
  room_.notify_all();
}

void AnswerJob::Written(std::size_t bytes) {
  {
    std::lock_guard lock(mutex_);
    // Clamped to what was handed over, so held_ and the shared memory stay in step.
    const std::size_t given = std::min(bytes, handedOver_);
    handedOver_ -= given;
    held_ -= std::min(given, held_);
    memory_.Give(given);
  }
  room_.notify_all();
}

void AnswerJob::HoldWhole(std::size_t bytes) {
  std::lock_guard lock(mutex_);
  memory_.Take(bytes);
  held_ += bytes;
  // Counted as handed over so that Written gives these bytes back as they go out.
  handedOver_ += bytes;
}

void AnswerJob::Release() {
  {
    std::lock_guard lock(mutex_);
    // Gives back pending bytes too, which were taken in Write but never handed over.
    memory_.Give(held_);
    held_ = 0;
    handedOver_ = 0;
  }
  room_.notify_all();
}

}  // namespace quorvel::server
