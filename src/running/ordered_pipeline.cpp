/*
 * Only the submitting thread touches pending_ and pendingBytes_: it keeps futures in submission
 * order and consumes from the front. Workers share only queue_ and stopping_, under mutex_, and
 * fulfil those futures by running the packaged tasks. Submit drains the oldest chunks before it
 * queues a new one, which keeps both the count and the bytes bounded, and Finish drains the rest.
 */
#include "running/ordered_pipeline.h"

#include <utility>

namespace quorvel::running {

OrderedPipeline::OrderedPipeline(int jobs, Consumer consumer,
                                 std::size_t byteLimit)
    // Two chunks a worker: one in work, one waiting, so no worker idles
    // while the submitting thread writes.
    : consumer_(std::move(consumer)),
      chunkLimit_(2 * static_cast<std::size_t>(jobs) + 1),
      byteLimit_(byteLimit) {
  workers_.reserve(static_cast<std::size_t>(jobs));
  for (int i = 0; i < jobs; ++i) workers_.emplace_back([this] { Work(); });
}

OrderedPipeline::~OrderedPipeline() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Dropping the queued tasks lets each worker's wait end without running them.
    queue_.clear();
  }
  wake_.notify_all();
  // This must come after stopping_ is set and the workers are woken, or a join would wait forever.
  workers_.clear();  // joins
}

void OrderedPipeline::Work() {
  while (true) {
    std::packaged_task<ChunkOutput()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // Workers return only once the queue is empty, so queued chunks are still run before a stop.
      if (queue_.empty()) return;
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    task();
  }
}

std::expected<void, std::string> OrderedPipeline::ConsumeOldest() {
  // get() blocks until a worker has run this chunk; this is what keeps output in submission order.
  const ChunkOutput output = pending_.front().output.get();
  pendingBytes_ -= pending_.front().bytes;
  pending_.pop_front();
  return consumer_(output);
}

std::expected<void, std::string> OrderedPipeline::Submit(Task task,
                                                         std::size_t bytes) {
  // The non-empty guard admits an overweight chunk alone. With a limit of 100 and two chunks of 40
  // held, a third 40 consumes one first (40 + 40 = 80 fits); a chunk of 1000 empties the pipeline.
  while (!pending_.empty() && (pending_.size() >= chunkLimit_ ||
                               pendingBytes_ + bytes > byteLimit_)) {
    if (auto consumed = ConsumeOldest(); !consumed) return consumed;
  }
  std::packaged_task<ChunkOutput()> packaged(std::move(task));
  // The future is taken before the task reaches the queue, where a worker could run it at once.
  pending_.push_back({packaged.get_future(), bytes});
  pendingBytes_ += bytes;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(packaged));
  }
  wake_.notify_one();
  return {};
}

std::expected<void, std::string> OrderedPipeline::Finish() {
  while (!pending_.empty()) {
    if (auto consumed = ConsumeOldest(); !consumed) return consumed;
  }
  return {};
}

}  // namespace quorvel::running
