#include "commands/sweep_count.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "values/vehicle_options.h"

namespace quorvel::commands {
namespace {

using Options = std::vector<std::pair<ParameterId, std::string>>;

SweepGrid Grid(const Options& options) {
  Arguments arguments;
  arguments.command = Command::kSweep;
  arguments.vehicleOptions = options;
  auto grid = SweepGrid::Make(arguments);
  EXPECT_TRUE(grid.has_value()) << grid.error();
  return std::move(*grid);
}

std::int64_t FittingOneByOne(const SweepGrid& grid, CombinationRange range) {
  std::int64_t fitting = 0;
  for (std::int64_t i = range.begin; i < range.end; ++i) {
    if (ShiftPairFits(grid.At(i).spec, RangeSet::kPhysical)) ++fitting;
  }
  return fitting;
}

std::string Describe(const Options& options) {
  std::string text;
  for (const auto& [id, value] : options) {
    text += "--" + std::string(values::OptionName(id)) + " " + value + " ";
  }
  return text;
}

constexpr ParameterId kAvailable = ParameterId::kAvailableShifts;
constexpr ParameterId kQuarterMile = ParameterId::kQuarterMileShifts;
constexpr ParameterId kHorsepower = ParameterId::kHorsepower;
constexpr ParameterId kWeight = ParameterId::kWeight;

// Every slice of small grids, with the shift options slower or faster than
// each other and than the rest, next to each other or apart, repeated in
// lists, or absent, against forming each combination.
TEST(SweepCountTest, EverySliceCountsAsOneByOne) {
  const Options grids[] = {
      {{kHorsepower, "300,400"}, {kWeight, "2000:3000:500"}},
      {{kAvailable, "1"}, {kWeight, "2000,3000"}},
      {{kHorsepower, "300,400,500"},
       {kAvailable, "1:5:1"},
       {kWeight, "2000,3000"}},
      {{kQuarterMile, "1:4:1"}, {kAvailable, "3"}, {kHorsepower, "300,400"}},
      {{kAvailable, "1:5:1"},
       {kWeight, "2000,3000"},
       {kQuarterMile, "1:4:1"},
       {kHorsepower, "300,400"}},
      {{kQuarterMile, "4,1,3"},
       {kHorsepower, "300,400"},
       {kAvailable, "5,2,1,3,2"}},
      {{kWeight, "2000,2500,3000"},
       {kAvailable, "2,4,4"},
       {kQuarterMile, "1:4:1"}},
  };
  for (const Options& options : grids) {
    SCOPED_TRACE(Describe(options));
    const SweepGrid grid = Grid(options);
    for (std::int64_t begin = 0; begin <= grid.rows(); ++begin) {
      for (std::int64_t end = begin; end <= grid.rows(); ++end) {
        ASSERT_EQ(CountFitting(grid, {begin, end}),
                  FittingOneByOne(grid, {begin, end}))
            << begin << " to " << end;
      }
    }
  }
}

// A grid too large to form combination by combination in a test: its whole
// count is known (14 of the 20 shift pairs fit: quarter-mile shifts up to
// the available shifts), and slices across its
// middle and end still agree with the count one by one.
TEST(SweepCountTest, LargeGridsWithoutFormingThem) {
  const SweepGrid grid = Grid({{kQuarterMile, "1:4:1"},
                               {kHorsepower, "125:1000:0.000001"},
                               {kAvailable, "1:5:1"},
                               {kWeight, "1500:4500:0.5"}});
  const std::int64_t horsepowers = 875'000'001;
  const std::int64_t weights = 6001;
  ASSERT_EQ(grid.rows(), 20 * horsepowers * weights);
  EXPECT_EQ(CountFitting(grid, {0, grid.rows()}), 14 * horsepowers * weights);
  for (const std::int64_t begin :
       {grid.rows() / 2 - 20'000, grid.rows() / 3 + 7, grid.rows() - 30'011}) {
    const CombinationRange range{begin, begin + 30'011};
    EXPECT_EQ(CountFitting(grid, range), FittingOneByOne(grid, range)) << begin;
  }
}

TEST(SweepCountTest, TextInEachFormat) {
  EXPECT_EQ(SweepCountText(formats::OutputFormat::kCsv, 8, 5),
            "combinations,fitting\n8,5\n");
  EXPECT_EQ(SweepCountText(formats::OutputFormat::kJson, 8, 5),
            "{\"combinations\":8,\"fitting\":5}\n");
}

}  // namespace
}  // namespace quorvel::commands
