// The threads that compute the API's longer requests, off the event loops
// so that the loops keep reading requests and writing answers meanwhile.
// The pool is bounded: a task is refused when every thread is busy and
// kWaitingTasks wait already, and the server answers that request 503 at
// once rather than let a queue grow. The waiting room holds a page's burst
// (about six requests at once) from several users whatever the cores; a
// request waiting there is still bounded by its time and its answer's
// memory (answer_job.h).

#ifndef QUORVEL_SERVER_WORK_POOL_H_
#define QUORVEL_SERVER_WORK_POOL_H_

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quorvel::server {

// How many tasks wait for a thread beside those running.
inline constexpr std::size_t kWaitingTasks = 32;

// The name of the pool's threads (at most 15 bytes).
inline constexpr char kThreadName[] = "quorvel-compute";

class WorkPool {
 public:
  // `threads` threads, and kWaitingTasks tasks waiting; precondition:
  // threads >= 1.
  explicit WorkPool(int threads);
  // Stops the pool as Stop does with no deadline, unless it was stopped.
  ~WorkPool();
  WorkPool(const WorkPool&) = delete;
  WorkPool& operator=(const WorkPool&) = delete;

  // Queues `task` to run on a pool thread; false, and `task` dropped, when
  // the pool is full or stopping.
  [[nodiscard]] bool TrySubmit(std::function<void()> task);

  // Takes no more tasks, runs those queued, and waits for the threads
  // until `deadline`. True when all of them ended; false when a task is
  // still running at the deadline, whose thread is then left to end with
  // the process. A later call waits for nothing: it says whether all the
  // threads have ended by now.
  bool Stop(std::chrono::steady_clock::time_point deadline =
                std::chrono::steady_clock::time_point::max());

 private:
  void Work();

  std::mutex mutex_;
  std::condition_variable ready_;  // a task queued, or the stop
  std::condition_variable ended_;  // a thread ended
  std::deque<std::function<void()>> tasks_;
  std::size_t capacity_;  // running and waiting together
  std::size_t running_ = 0;
  std::size_t live_ = 0;  // threads not yet ended
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace quorvel::server

#endif  // QUORVEL_SERVER_WORK_POOL_H_
