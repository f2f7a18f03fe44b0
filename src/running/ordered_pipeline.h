// Runs chunks of rows on worker threads and hands their output back in the
// order the chunks were submitted, holding at most a fixed number of bytes
// of chunks at a time: batch and sweep use every core, keep input order and
// stay within bounded memory whatever the input size and the rows' sizes.

#ifndef QUORVEL_RUNNING_ORDERED_PIPELINE_H_
#define QUORVEL_RUNNING_ORDERED_PIPELINE_H_

#include <condition_variable>
#include <cstddef>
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
  // What the rows give beyond their text, laid out as their command
  // chooses (sweep --plot: each written row's values for the chart).
  std::vector<double> values;
};

class OrderedPipeline {
 public:
  using Task = std::function<ChunkOutput()>;
  // Called on the submitting thread with each chunk's output, in submission
  // order; an error stops the pipeline and is returned by Submit or Finish.
  using Consumer =
      std::function<std::expected<void, std::string>(const ChunkOutput&)>;

  // What the chunks held at a time may weigh, in bytes, unless one chunk
  // weighs more: it is then held alone.
  static constexpr std::size_t kDefaultByteLimit = std::size_t{32} << 20;

  // Precondition: jobs >= 1.
  OrderedPipeline(int jobs, Consumer consumer,
                  std::size_t byteLimit = kDefaultByteLimit);
  // Stops the workers; chunks not consumed are dropped.
  ~OrderedPipeline();
  OrderedPipeline(const OrderedPipeline&) = delete;
  OrderedPipeline& operator=(const OrderedPipeline&) = delete;

  // Queues `task`, whose chunk weighs `bytes`: the memory its input takes
  // and its output will take, as the submitter reckons them. First consumes
  // the oldest chunks while the pipeline holds as many chunks as keep the
  // workers busy, or while the new one would take it past its byte limit.
  // Returns the consumer's first error.
  [[nodiscard]] std::expected<void, std::string> Submit(Task task,
                                                        std::size_t bytes);
  // Consumes every chunk still held.
  [[nodiscard]] std::expected<void, std::string> Finish();

 private:
  [[nodiscard]] std::expected<void, std::string> ConsumeOldest();
  void Work();

  struct Pending {
    std::future<ChunkOutput> output;
    std::size_t bytes;
  };

  Consumer consumer_;
  std::size_t chunkLimit_;
  std::size_t byteLimit_;
  std::deque<Pending> pending_;  // in submission order
  std::size_t pendingBytes_ = 0;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::packaged_task<ChunkOutput()>> queue_;
  bool stopping_ = false;
  std::vector<std::jthread> workers_;
};

}  // namespace quorvel::running

#endif  // QUORVEL_RUNNING_ORDERED_PIPELINE_H_
