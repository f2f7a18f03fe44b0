/*
 * These tests check the shared byte budget and the jobs that write answers against it.
 * AnswerMemory lends bytes up to a limit, or more when nothing else is held. AnswerJob holds a
 * short answer whole. A longer one goes to its Handover callback in chunks, with a window bounding
 * what the client has not yet taken. The tests also check that a stalled write ends at the
 * deadline or on Cancel.
 */
#include "server/answer_job.h"

#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "gtest/gtest.h"

namespace quorvel::server {
namespace {

using namespace std::chrono_literals;

TEST(AnswerMemory, TakesWithinItsLimitOrWhenNothingIsHeld) {
  AnswerMemory memory(100);
  // TryTake succeeds past the limit when nothing is held, then refuses even 1 byte until the 150
  // are given back.
  EXPECT_TRUE(memory.TryTake(150));  // alone, past the limit
  EXPECT_FALSE(memory.TryTake(1));
  memory.Give(150);
  EXPECT_TRUE(memory.TryTake(60));
  // 60 + 40 fills the limit of 100 exactly, so this succeeds and the next single byte does not.
  EXPECT_TRUE(memory.TryTake(40));
  EXPECT_FALSE(memory.TryTake(1));
  memory.Give(40);
  EXPECT_TRUE(memory.TryTake(40));
}

struct Handed {
  std::vector<std::string> chunks;
  std::vector<bool> begins;
};

// The callback captures `handed` by reference, so `handed` must outlive every job given it.
AnswerJob::Handover Record(Handed& handed) {
  return [&handed](std::string bytes, bool begin) {
    handed.chunks.push_back(std::move(bytes));
    handed.begins.push_back(begin);
  };
}

TEST(AnswerJob, HoldsAShortAnswerWholeAndStreamsALongOneInChunks) {
  AnswerMemory memory(std::size_t{8} << 20);  // whole up to 2 MiB
  Handed handed;
  AnswerJob shortJob(memory, Clock::now() + 10s, Record(handed));
  // 1 MiB is under the 2 MiB held whole, so nothing is handed on and TakeRest returns all of it.
  ASSERT_TRUE(shortJob.Write("text/csv", std::string(1 << 20, 'a')));
  EXPECT_FALSE(shortJob.Streaming());
  EXPECT_TRUE(handed.chunks.empty());
  EXPECT_EQ(shortJob.TakeRest().size(), std::size_t{1} << 20);

  AnswerJob longJob(memory, Clock::now() + 10s, Record(handed));
  std::string written;
  // Taken by a client as fast as it comes.
  for (int i = 0; written.size() < (std::size_t{3} << 20); ++i) {
    const std::string row(1000, static_cast<char>('a' + i % 26));
    ASSERT_TRUE(longJob.Write("text/csv", row));
    written += row;
    longJob.Written(std::numeric_limits<std::size_t>::max());
  }
  ASSERT_TRUE(longJob.Streaming());
  EXPECT_EQ(longJob.contentType(), "text/csv");
  std::string streamed;
  for (std::size_t i = 0; i < handed.chunks.size(); ++i) {
    // Only the first handed chunk carries the begin flag.
    EXPECT_EQ(handed.begins[i], i == 0);
    streamed += handed.chunks[i];
  }
  // The first chunk is expected to exceed the 2 MiB held before streaming began; every later chunk
  // is at least kStreamChunkBytes.
  EXPECT_GT(handed.chunks[0].size(), std::size_t{2} << 20);
  for (std::size_t i = 1; i < handed.chunks.size(); ++i) {
    EXPECT_GE(handed.chunks[i].size(), kStreamChunkBytes);
  }
  streamed += longJob.TakeRest();
  // EXPECT_TRUE keeps gtest from printing two 3 MiB strings on failure.
  EXPECT_TRUE(streamed == written);
}

TEST(AnswerJob, AWriteWaitsForTheClientAndFailsAtTheDeadline) {
  AnswerMemory memory(std::size_t{1} << 20);  // streamed past 256 KiB
  Handed handed;
  AnswerJob job(memory, Clock::now() + 300ms, Record(handed));
  const std::string row(4096, 'r');
  // Nothing is taken by the client: the window fills, then a write waits
  // until the deadline.
  const auto start = Clock::now();
  std::size_t written = 0;
  while (job.Write("text/csv", row)) written += row.size();
  EXPECT_GE(Clock::now() - start, 300ms);
  // At most 262,144 bytes held whole, plus the window, plus one chunk being filled.
  EXPECT_LE(written, (std::size_t{1} << 20) / 4 + kStreamWindowBytes +
                         kStreamChunkBytes);
  EXPECT_TRUE(job.Stopped());
  // Reaching the deadline stops the job without marking it cancelled.
  EXPECT_FALSE(job.cancelled());
}

TEST(AnswerJob, AllAnswersTogetherStayWithinTheBound) {
  AnswerMemory memory(std::size_t{1} << 20);
  Handed handed;
  AnswerJob holder(memory, Clock::now() + 10s, Record(handed));
  ASSERT_TRUE(holder.Write("text/csv", std::string(200'000, 'h')));
  // With 200,000 + 900,000 held in 1,048,576 bytes, the 100,000-byte write has no room and blocks.
  holder.HoldWhole(900'000);  // an answer sent whole, not yet taken
  AnswerJob waiting(memory, Clock::now() + 10s, Record(handed));
  std::thread computing([&] {
    EXPECT_TRUE(waiting.Write("text/csv", std::string(100'000, 'w')));
  });
  std::this_thread::sleep_for(100ms);
  // The blocked write has neither streamed nor finished.
  EXPECT_FALSE(waiting.Streaming());
  // The whole answer taken by its client: the waiting write goes on.
  holder.Release();
  computing.join();
  // Once released, the write fit and was held whole.
  EXPECT_EQ(waiting.TakeRest().size(), std::size_t{100'000});
}

TEST(AnswerJob, CancelStopsAWaitingWriteAtOnce) {
  AnswerMemory memory(std::size_t{1} << 20);
  Handed handed;
  AnswerJob job(memory, Clock::now() + 10s, Record(handed));
  std::thread computing([&] {
    const std::string row(4096, 'r');
    while (job.Write("text/csv", row)) {
    }
  });
  // The loop fills the window and then blocks in Write.
  std::this_thread::sleep_for(100ms);
  const auto start = Clock::now();
  job.Cancel();
  computing.join();
  // The write returns well before the 10 s deadline.
  EXPECT_LT(Clock::now() - start, 200ms);
  EXPECT_TRUE(job.cancelled());
}

}  // namespace
}  // namespace quorvel::server
