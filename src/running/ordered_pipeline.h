// Runs chunks of rows on worker threads and hands their output back in the
// order the chunks were submitted, holding at most a fixed number of chunks
// at a time: batch and sweep use every core, keep input order and stay
// within bounded memory whatever the input size.

#ifndef QUORVEL_RUNNING_ORDERED_PIPELINE_H_
#define QUORVEL_RUNNING_ORDERED_PIPELINE_H_

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <expected>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quorvel::running {

// What one chunk produced.
struct ChunkOutput {
  std::string text;           // its rows, formatted
  std::int64_t rows = 0;      // rows written
  std::int64_t rejected = 0;  // of which rejected
  std::int64_t skipped = 0;   // rows left out (sweep: shifts that do not fit)
};

class OrderedPipeline {
 public:
  using Task = std::function<ChunkOutput()>;
  // Called on the submitting thread with each chunk's output, in submission
  // order; an error stops the pipeline and is returned by Submit or Finish.
  using Consumer =
      std::function<std::expected<void, std::string>(const ChunkOutput&)>;

  // Precondition: jobs >= 1.
  OrderedPipeline(int jobs, Consumer consumer);
  // Stops the workers; chunks not consumed are dropped.
  ~OrderedPipeline();
  OrderedPipeline(const OrderedPipeline&) = delete;
  OrderedPipeline& operator=(const OrderedPipeline&) = delete;

  // Queues `task`; first consumes the oldest chunks while the pipeline holds
  // its limit. Returns the consumer's first error.
  std::expected<void, std::string> Submit(Task task);
  // Consumes every chunk still held.
  std::expected<void, std::string> Finish();

 private:
  std::expected<void, std::string> ConsumeOldest();
  void Work();

  Consumer consumer_;
  std::size_t limit_;
  std::deque<std::future<ChunkOutput>> pending_;  // in submission order
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::packaged_task<ChunkOutput()>> queue_;
  bool stopping_ = false;
  std::vector<std::jthread> workers_;
};

}  // namespace quorvel::running

#endif  // QUORVEL_RUNNING_ORDERED_PIPELINE_H_
