// The standard speed marks, 60, 80 and 100 mph: the speeds whose times from
// the start the report gives. One row each holds what the program knows of
// a mark: its speed, the threshold a step's speed must pass, the share of
// the shift time its time carries, where the run's figures keep that time,
// and the trace's event at its step with the event's name. The run, the
// trace, the figure table and the run chart read this table, and checks at
// compile time keep the enumerators, the counts and the rows in step: a
// new standard mark is its two enumerators, one row here, its field in
// QuarterMileFigures, and its figure (figures.h).

#ifndef QUORVEL_MODEL_SPEED_MARKS_H_
#define QUORVEL_MODEL_SPEED_MARKS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/vehicle.h"

namespace quorvel {

// In the order the replay tests them, by rising speed.
enum class SpeedMark : std::size_t { kSixty, kEighty, kHundred };

// What the run marks at a step: the first step past each speed mark, in
// SpeedMark's order, then the last step before the quarter mile.
enum class TraceEvent : std::size_t {
  kSixtyMph,
  kEightyMph,
  kHundredMph,
  kQuarterMile,
};

struct StandardSpeedMark {
  SpeedMark id;
  // The speed, mph; the run chart names the mark by it ("0-60 mph").
  std::uint32_t mph;
  // The reported speed (0.88 of the corrected speed) that a step's speed
  // must strictly exceed to pass the mark: the speed in ft/s as a float.
  float threshold;
  // The share of the quarter-mile shift time that the time to the mark
  // carries (AllowedTime).
  double shiftShare;
  // The run's figure that holds the time to the mark, allowances included.
  float QuarterMileFigures::*time;
  // The trace's event at the first step past the mark, and its name in the
  // trace's event column.
  TraceEvent event;
  std::string_view eventName;
};

// In SpeedMark order. The thresholds are the floats the report has always
// compared with, formed by the same float arithmetic.
inline constexpr std::array kSpeedMarks = {
    StandardSpeedMark{SpeedMark::kSixty, 60, 88.0f, 0.5,
                      &QuarterMileFigures::zeroToSixtyTime,
                      TraceEvent::kSixtyMph, "60_mph"},
    StandardSpeedMark{SpeedMark::kEighty, 80, 352.0f / 3.0f, 1.0,
                      &QuarterMileFigures::zeroToEightyTime,
                      TraceEvent::kEightyMph, "80_mph"},
    StandardSpeedMark{SpeedMark::kHundred, 100, 440.0f / 3.0f, 1.0,
                      &QuarterMileFigures::zeroToHundredTime,
                      TraceEvent::kHundredMph, "100_mph"},
};
inline constexpr std::size_t kSpeedMarkCount = kSpeedMarks.size();
inline constexpr std::size_t kTraceEventCount = kSpeedMarkCount + 1;

// The row of `mark`.
constexpr const StandardSpeedMark& SpeedMarkOf(SpeedMark mark) {
  return kSpeedMarks[static_cast<std::size_t>(mark)];
}

// Whether `event` is a speed mark's (not the quarter mile's).
constexpr bool IsSpeedMarkEvent(TraceEvent event) {
  return static_cast<std::size_t>(event) < kSpeedMarkCount;
}

// The mark whose event `event` is.
// Precondition: IsSpeedMarkEvent(event).
constexpr const StandardSpeedMark& SpeedMarkOf(TraceEvent event) {
  return kSpeedMarks[static_cast<std::size_t>(event)];
}

// The trace's name for the step `event` marks: the mark's ("60_mph"), or
// "quarter_mile".
std::string_view TraceEventName(TraceEvent event);

}  // namespace quorvel

#endif  // QUORVEL_MODEL_SPEED_MARKS_H_
