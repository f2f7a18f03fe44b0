/*
 * A fixed set of threads takes tasks from one deque, guarded by one mutex. TrySubmit counts
 * running plus waiting tasks against capacity_. Work runs each task with the lock released. Stop
 * sets stopping_, lets the threads empty the queue, then joins them, or detaches them if the
 * deadline passes first.
 */
#include "server/work_pool.h"

#include <pthread.h>

namespace quorvel::server {

WorkPool::WorkPool(int threads)
    : capacity_(static_cast<std::size_t>(threads) + kWaitingTasks) {
  // Set before any thread starts, so Stop cannot see zero early; e.g. 2 threads give capacity_ 2 +
  // 32 = 34.
  live_ = static_cast<std::size_t>(threads);
  for (int i = 0; i < threads; ++i) {
    threads_.emplace_back([this] {
      // Told apart from the event loops' threads in /proc.
      pthread_setname_np(pthread_self(), kThreadName);
      Work();
    });
  }
}

WorkPool::~WorkPool() { Stop(); }

bool WorkPool::TrySubmit(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || running_ + tasks_.size() >= capacity_) return false;
    tasks_.push_back(std::move(task));
  }
  ready_.notify_one();
  return true;
}

void WorkPool::Work() {
  std::unique_lock lock(mutex_);
  while (true) {
    ready_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
    // The queue is empty here only when stopping_ is set, so queued tasks are drained before a
    // thread ends.
    if (tasks_.empty()) break;
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    ++running_;
    lock.unlock();
    task();
    // Destroys the task's captures outside the lock, before running_ drops.
    task = nullptr;
    lock.lock();
    --running_;
  }
  --live_;
  ended_.notify_all();
}

bool WorkPool::Stop(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  // A repeated call waits for nothing and only reports.
  if (stopping_) return live_ == 0;
  stopping_ = true;
  ready_.notify_all();
  const auto allEnded = [this] { return live_ == 0; };
  bool ended = true;
  if (deadline == std::chrono::steady_clock::time_point::max()) {
    ended_.wait(lock, allEnded);
  } else {
    ended = ended_.wait_until(lock, deadline, allEnded);
  }
  lock.unlock();
  for (std::thread& thread : threads_) {
    if (!thread.joinable()) continue;
    if (ended) {
      thread.join();
    } else {
      // Detached so that neither Stop nor the destructor blocks on a task still running.
      thread.detach();
    }
  }
  return ended;
}

}  // namespace quorvel::server
