/*
 * Checks how mark text becomes thresholds. The single rounding of NearestFloatOfRatio is compared
 * with floats computed directly, ReadMarks is run on every accepted form for the kind, thresholds,
 * shares and column names it yields, and text that is no mark is checked for its message.
 * Thresholds are compared as exact floats, so a rounding step taken through a double where the
 * ratio should round once would show up here.
 */
#include "values/mark_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/quarter_mile.h"

namespace quorvel::values {
namespace {

TEST(MarkTextTest, RoundsRatiosOnceToTheNearestFloat) {
  // Three report thresholds, and ratios whose double lies on a midpoint
  // between two floats or next to one.
  EXPECT_EQ(NearestFloatOfRatio(60 * 22, 15), 88.0f);
  // At 22/15 ft/s per mph, 80 and 100 mph must give the very floats that SpeedMarkOf holds for its
  // own speed marks.
  EXPECT_EQ(NearestFloatOfRatio(80 * 22, 15),
            SpeedMarkOf(SpeedMark::kEighty).threshold);
  EXPECT_EQ(NearestFloatOfRatio(100 * 22, 15),
            SpeedMarkOf(SpeedMark::kHundred).threshold);
  // 1 + 2^-24 is the midpoint of 1 and the next float: ties to even.
  EXPECT_EQ(NearestFloatOfRatio((1u << 24) + 1, 1u << 24), 1.0f);
  // (2^24 + 3) / 2^24 lies midway between 1 + 2^-23 and 1 + 2^-22. Ties to even picks 1 + 2^-22,
  // whose last mantissa bit is 0.
  EXPECT_EQ(NearestFloatOfRatio((1u << 24) + 3, 1u << 24),
            std::nextafter(1.0f, 2.0f) + 0x1p-23f);
  // Just above the midpoint: up, where a double (1 + 2^-24) would tie.
  const std::uint64_t big = std::uint64_t{1} << 38;
  // The ratio is 1 + 2^-24 + 2^-38, a hair above the midpoint of 1 and the next float, so it must
  // round up.
  EXPECT_EQ(NearestFloatOfRatio(big + (big >> 24) + 1, big),
            std::nextafter(1.0f, 2.0f));
  // These ratios have no finite binary form. The float division of exactly held operands also
  // rounds once, so it gives the expected float.
  EXPECT_EQ(NearestFloatOfRatio(1, 3), 1.0f / 3.0f);
  EXPECT_EQ(NearestFloatOfRatio(2743, 3), 2743.0f / 3.0f);
  // Each whole km/h below 2000 in ft/s: for each of these n, the single rounding is expected to
  // agree with the float of the double quotient.
  for (std::uint64_t n = 1; n < 2000; ++n) {
    const double exact = static_cast<double>(n * 3125) / 3429.0;
    EXPECT_EQ(NearestFloatOfRatio(n * 3125, 3429), static_cast<float>(exact))
        << n;
  }
}

TEST(MarkTextTest, ReadsEachForm) {
  const auto marks = ReadMarks("0-100kmh,80-120kmh,0-60mph,60ft,eighth,400m");
  ASSERT_TRUE(marks) << marks.error();
  ASSERT_EQ(marks->size(), 6u);
  const Mark& kmh = (*marks)[0];
  EXPECT_EQ(kmh.kind, Mark::Kind::kSpeed);
  EXPECT_EQ(kmh.timeColumn, "time_to_100_kmh_s");
  EXPECT_EQ(kmh.speedColumn, "");
  EXPECT_EQ(kmh.label, "0-100kmh");
  EXPECT_EQ((*marks)[4].label, "eighth");
  // 91.134445f is the float nearest 312500/3429 ft/s. 100 km/h is about 62.137 mph, so its share
  // is 0.5 + 2.137/40, about 0.553.
  EXPECT_EQ(kmh.upper.feetPerSecond, 91.134445f);
  // 100 km/h is 62.1 mph: between 60 and 80 mph.
  EXPECT_EQ(kmh.upper.shiftShare, 0.5 + (100.0 / 1.609344 - 60.0) / 40.0);
  // An interval names both of its speed events, a 0-S mark only its upper one, and a distance its
  // feet.
  const Mark& interval = (*marks)[1];
  EXPECT_EQ(interval.kind, Mark::Kind::kInterval);
  EXPECT_EQ(interval.timeColumn, "time_80_to_120_kmh_s");
  EXPECT_EQ(interval.lowerEvent, "80_kmh");
  EXPECT_EQ(interval.upperEvent, "120_kmh");
  EXPECT_EQ(kmh.upperEvent, "100_kmh");
  EXPECT_EQ((*marks)[4].upperEvent, "660_ft");
  // Interval speeds go through the same single rounding of S·3125/3429 as a 0-S mark.
  EXPECT_EQ(interval.lower.feetPerSecond, NearestFloatOfRatio(80 * 3125, 3429));
  EXPECT_EQ(interval.upper.feetPerSecond,
            NearestFloatOfRatio(120 * 3125, 3429));
  // 0-60mph comes out at exactly 88 ft/s, and at 60 mph its share is exactly 0.5.
  EXPECT_EQ((*marks)[2].upper.feetPerSecond, 88.0f);
  EXPECT_EQ((*marks)[2].upper.shiftShare, 0.5);
  const Mark& sixtyFeet = (*marks)[3];
  EXPECT_EQ(sixtyFeet.kind, Mark::Kind::kDistance);
  // Feet are taken as written. 400 m becomes 400/0.3048 ft, written as 4000000/3048 so that both
  // operands are exact doubles.
  EXPECT_EQ(sixtyFeet.feet, 60.0);
  EXPECT_EQ(sixtyFeet.timeColumn, "time_to_60_ft_s");
  EXPECT_EQ(sixtyFeet.speedColumn, "speed_at_60_ft_mph");
  EXPECT_EQ((*marks)[4].feet, 660.0);
  EXPECT_EQ((*marks)[4].timeColumn, "time_to_660_ft_s");
  // eighth is 660 of the quarter mile's 1320 ft, so its distance share is 0.5, and 1320ft gets
  // 1.0.
  EXPECT_EQ((*marks)[4].distanceShare, 0.5);
  EXPECT_EQ((*marks)[5].feet, 4000000.0 / 3048.0);
  EXPECT_EQ((*marks)[5].speedColumn, "speed_at_400_m_mph");
  const auto quarter = ReadMarks("1320ft");
  ASSERT_TRUE(quarter);
  EXPECT_EQ((*quarter)[0].distanceShare, 1.0);
}

TEST(MarkTextTest, RefusesWhatIsNoMark) {
  const struct {
    const char* list;
    const char* says;
  } cases[] = {
      {"", "--marks '' is empty"},
      {"60ft,", "--marks '' is empty"},
      {"0-100", "--marks '0-100' needs the speeds' unit, kmh or mph"},
      {"100-80kmh", "--marks '100-80kmh' must go from a lower speed"},
      {"80-80mph", "--marks '80-80mph' must go from a lower speed"},
      {"0-0mph", "--marks '0-0mph' must go from a lower speed"},
      {"1500m",
       "--marks '1500m' is not a distance from the start to the "
       "quarter mile"},
      {"1321ft", "--marks '1321ft' is not a distance from the start"},
      {"403m", "--marks '403m' is not a distance from the start"},
      {"0ft", "--marks '0ft' is not a distance from the start"},
      {"0-100km/h", "--marks '0-100km/h' is not a mark"},
      {"60 ft", "--marks '60 ft' is not a mark"},
      {"0-100KMH", "--marks '0-100KMH' is not a mark"},
      {"-60ft", "--marks '-60ft' is not a mark"},
      {"60.5ft", "--marks '60.5ft' is not a mark"},
      {"quarter", "--marks 'quarter' is not a mark"},
      {"0-100000mph", "--marks '0-100000mph' has a number above 99999"},
      {"0-99999999999999999999mph", "has a number above 99999"},
  };
  // Each message must contain the quoted phrase and also kMarkForms. A trailing comma leaves an
  // empty last mark, quoted as ''. Capitals, 'km/h', a blank, a sign or a point each make text
  // that is no mark. A number past 64 bits is still reported as above 99999.
  for (const auto& c : cases) {
    const auto marks = ReadMarks(c.list);
    ASSERT_FALSE(marks) << c.list;
    EXPECT_NE(marks.error().find(c.says), std::string::npos) << marks.error();
    EXPECT_NE(marks.error().find(std::string(kMarkForms)), std::string::npos)
        << c.list;
  }
  // Marks clash by their columns, so 660ft and eighth clash although 0-60mph stands between them.
  // The earlier one is quoted first, and this message alone carries no kMarkForms.
  const auto twice = ReadMarks("660ft,0-60mph,eighth");
  ASSERT_FALSE(twice);
  EXPECT_EQ(twice.error(), "--marks '660ft' and 'eighth' are the same mark");
}

}  // namespace
}  // namespace quorvel::values
