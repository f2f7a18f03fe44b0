#include "server/work_pool.h"

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "gtest/gtest.h"

namespace quorvel::server {
namespace {

TEST(WorkPool, HoldsItsThreadsTasksAndTheWaitingOnesThenRefuses) {
  WorkPool pool(2);
  std::promise<void> release;
  const std::shared_future<void> released = release.get_future().share();
  std::atomic<int> ran{0};
  const auto blocked = [&] {
    released.wait();
    ++ran;
  };
  // Two running and kWaitingTasks waiting, whatever the threads: a page's
  // burst fits beside the tasks running. Then the pool is full.
  constexpr int kHeld = 2 + static_cast<int>(kWaitingTasks);
  for (int i = 0; i < kHeld; ++i) EXPECT_TRUE(pool.TrySubmit(blocked)) << i;
  EXPECT_FALSE(pool.TrySubmit(blocked));
  release.set_value();
  EXPECT_TRUE(pool.Stop());
  EXPECT_EQ(ran, kHeld);
  // Stopped, it takes nothing more.
  EXPECT_FALSE(pool.TrySubmit([] {}));
}

TEST(WorkPool, StopGivesUpOnATaskStillRunningAtTheDeadline) {
  auto pool = std::make_unique<WorkPool>(1);
  std::atomic<bool> finish{false};
  ASSERT_TRUE(pool->TrySubmit([&finish] {
    while (!finish) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(pool->Stop(std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(50)));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  // The task's thread was left to it: once it ends, Stop says so.
  finish = true;
  while (!pool->Stop())
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  pool.reset();
}

}  // namespace
}  // namespace quorvel::server
