#include "running/ordered_pipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

namespace quorvel::running {
namespace {

// The output of a chunk of one row.
ChunkOutput OneRow(std::string text) {
  ChunkOutput output;
  output.text = std::move(text);
  output.rows = 1;
  return output;
}

// Chunk i sleeps longer the earlier it was submitted, so workers finish
// them out of order.
OrderedPipeline::Task SlowerFirst(int i, int count) {
  return [i, count] {
    std::this_thread::sleep_for(std::chrono::milliseconds(count - i));
    return OneRow(std::to_string(i) + ";");
  };
}

TEST(OrderedPipelineTest, ConsumesInSubmissionOrder) {
  for (const int jobs : {1, 4}) {
    std::string consumed;
    OrderedPipeline pipeline(
        jobs,
        [&](const ChunkOutput& chunk) -> std::expected<void, std::string> {
          consumed += chunk.text;
          return {};
        });
    std::string expected;
    for (int i = 0; i < 30; ++i) {
      ASSERT_TRUE(pipeline.Submit(SlowerFirst(i, 30), 1).has_value());
      expected += std::to_string(i) + ";";
    }
    ASSERT_TRUE(pipeline.Finish().has_value());
    EXPECT_EQ(consumed, expected) << jobs << " jobs";
  }
}

TEST(OrderedPipelineTest, StopsAtTheConsumersFirstError) {
  int consumedCount = 0;
  OrderedPipeline pipeline(
      2, [&](const ChunkOutput&) -> std::expected<void, std::string> {
        if (++consumedCount == 3) return std::unexpected("disk full");
        return {};
      });
  std::expected<void, std::string> status;
  int submitted = 0;
  while (status && submitted < 100) {
    status = pipeline.Submit(SlowerFirst(0, 1), 1);
    ++submitted;
  }
  if (status) status = pipeline.Finish();
  ASSERT_FALSE(status.has_value());
  EXPECT_EQ(status.error(), "disk full");
  EXPECT_EQ(consumedCount, 3);
  // The pipeline holds a bounded number of chunks, so the error came soon.
  EXPECT_LT(submitted, 100);
}

// Chunks are held by their weight, not their number: with many workers and
// large chunks, the oldest are consumed before the next is queued.
TEST(OrderedPipelineTest, HoldsNoMoreBytesThanItsLimit) {
  int consumedCount = 0;
  OrderedPipeline pipeline(
      8,
      [&](const ChunkOutput&) -> std::expected<void, std::string> {
        ++consumedCount;
        return {};
      },
      100);
  const auto chunk = [] { return OneRow("x"); };
  for (int submitted = 1; submitted <= 10; ++submitted) {
    ASSERT_TRUE(pipeline.Submit(chunk, 40).has_value());
    // Two chunks of 40 bytes fit in 100, a third does not.
    EXPECT_EQ(consumedCount, std::max(0, submitted - 2)) << submitted;
  }
  // A chunk heavier than the limit is held alone.
  ASSERT_TRUE(pipeline.Submit(chunk, 1000).has_value());
  EXPECT_EQ(consumedCount, 10);
  ASSERT_TRUE(pipeline.Submit(chunk, 1).has_value());
  EXPECT_EQ(consumedCount, 11);
  ASSERT_TRUE(pipeline.Finish().has_value());
  EXPECT_EQ(consumedCount, 12);
}

}  // namespace
}  // namespace quorvel::running
