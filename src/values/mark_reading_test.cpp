/*
 * Tests that ReadMarkReading maps each printed figure column to the same mark its written form
 * gives, down to the float thresholds and shift shares. The written form becomes the label, and
 * TargetColumn gives the column back. Texts shaped like columns but naming none get one fixed
 * message, while other texts carry ReadMark's own.
 */
#include "values/mark_reading.h"

#include <gtest/gtest.h>

#include <string>

#include "values/mark_text.h"

namespace quorvel::values {
namespace {

// A column names the very mark its written form does: the same threshold,
// distance and shares, so a target by column solves as one by mark.
TEST(MarkReadingTest, AColumnNamesTheMarkAsWritten) {
  // Each row pairs a column with the --marks text of the same mark. time_80_to_120_kmh_s reads as
  // the interval 80-120kmh, and speed_at_ columns set `speed` on a distance mark.
  const struct {
    std::string column;
    std::string written;
    bool speed;
  } cases[] = {
      {"time_to_100_kmh_s", "0-100kmh", false},
      {"time_to_30_mph_s", "0-30mph", false},
      {"time_to_660_ft_s", "660ft", false},
      {"time_to_400_m_s", "400m", false},
      {"speed_at_60_ft_mph", "60ft", true},
      {"speed_at_400_m_mph", "400m", true},
      {"time_80_to_120_kmh_s", "80-120kmh", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    const auto byColumn = ReadMarkReading(c.column);
    const auto written = ReadMark(c.written);
    ASSERT_TRUE(byColumn.has_value()) << byColumn.error();
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(byColumn->speed, c.speed);
    const Mark& mark = byColumn->mark;
    EXPECT_EQ(mark.kind, written->kind);
    EXPECT_EQ(mark.upper.feetPerSecond, written->upper.feetPerSecond);
    EXPECT_EQ(mark.upper.shiftShare, written->upper.shiftShare);
    EXPECT_EQ(mark.lower.feetPerSecond, written->lower.feetPerSecond);
    EXPECT_EQ(mark.feet, written->feet);
    EXPECT_EQ(mark.distanceShare, written->distanceShare);
    EXPECT_EQ(mark.label, c.written);
    EXPECT_EQ(TargetColumn(*byColumn), c.column);
  }
  // eighth is 660 ft, so its time column is the one 660ft prints.
  const auto eighth = ReadMarkReading("eighth");
  ASSERT_TRUE(eighth.has_value());
  EXPECT_FALSE(eighth->speed);
  EXPECT_EQ(eighth->mark.label, "eighth");
  EXPECT_EQ(TargetColumn(*eighth), "time_to_660_ft_s");
}

TEST(MarkReadingTest, RefusesColumnsNoMarkPrints) {
  // time_to_0660_ft_s reads as a valid 660 ft mark but prints without the zero, so the round trip
  // refuses it. time_to_1500_m_s is past the quarter mile. time_80_to_120_ft_s puts an interval on
  // a distance unit, and time_to_660ft_s has no underscore before its unit. speed_at_100_kmh_mph
  // yields 0-100kmh, which ReadMark accepts, so it fails only on its printed column.
  for (const std::string column :
       {"time_to_s", "time_to__s", "time_to_100_s", "speed_at_100_kmh_mph",
        "time_to_0660_ft_s", "time_to_1500_m_s", "time_100_to_80_kmh_s",
        "time_80_to_120_ft_s", "time_to_660ft_s"}) {
    SCOPED_TRACE(column);
    const auto reading = ReadMarkReading(column);
    ASSERT_FALSE(reading.has_value());
    EXPECT_EQ(reading.error(),
              "'" + column + "' is not a column of a mark's figures");
  }
  // Anything else is read as a mark, with ReadMark's message.
  for (const std::string text : {"0-100", "speed_at_660_ft_s", "fast"}) {
    // speed_at_660_ft_s ends in _s rather than _mph and starts with neither time prefix, so it has
    // no column shape and goes to ReadMark.
    SCOPED_TRACE(text);
    const auto unknown = ReadMarkReading(text);
    ASSERT_FALSE(unknown.has_value());
    EXPECT_EQ(unknown.error(), ReadMark(text).error());
  }
}

}  // namespace
}  // namespace quorvel::values
