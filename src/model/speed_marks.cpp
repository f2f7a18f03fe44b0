#include "model/speed_marks.h"

namespace quorvel {
namespace {

constexpr std::string_view kQuarterMileEventName = "quarter_mile";

// Every row sits at its mark's place and names the event at its place: the
// marks' events come first, in the marks' order, the quarter mile's after
// them.
constexpr bool RowsInOrder() {
  for (std::size_t i = 0; i < kSpeedMarks.size(); ++i) {
    if (static_cast<std::size_t>(kSpeedMarks[i].id) != i ||
        static_cast<std::size_t>(kSpeedMarks[i].event) != i) {
      return false;
    }
  }
  return static_cast<std::size_t>(TraceEvent::kQuarterMile) == kSpeedMarkCount;
}
static_assert(RowsInOrder());

// Passing a mark passes the lower ones first (the figure table relies on
// it), and each mark's time is a figure of its own.
constexpr bool RisingSpeedsOwnTimes() {
  for (std::size_t i = 0; i < kSpeedMarks.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (kSpeedMarks[j].mph >= kSpeedMarks[i].mph ||
          kSpeedMarks[j].time == kSpeedMarks[i].time) {
        return false;
      }
    }
  }
  return true;
}
static_assert(RisingSpeedsOwnTimes());

// The threshold is the speed in ft/s (1 mph is 22/15 ft/s), rounded to
// float.
constexpr bool ThresholdsAreTheSpeeds() {
  for (const StandardSpeedMark& mark : kSpeedMarks) {
    if (mark.threshold != static_cast<float>(mark.mph * 22.0 / 15.0)) {
      return false;
    }
  }
  return true;
}
static_assert(ThresholdsAreTheSpeeds());

// The event is named "<mph>_mph", as --marks names the step of a speed in
// mph (0-60mph's is "60_mph"): the trace names a step that both mark once.
constexpr bool EventNamedBySpeed(const StandardSpeedMark& mark) {
  constexpr std::string_view kSuffix = "_mph";
  std::string_view digits = mark.eventName;
  if (!digits.ends_with(kSuffix)) return false;
  digits.remove_suffix(kSuffix.size());
  if (digits.empty() || digits.front() == '0') return false;
  std::uint32_t value = 0;
  for (const char digit : digits) {
    if (digit < '0' || digit > '9') return false;
    value = value * 10 + static_cast<std::uint32_t>(digit - '0');
  }
  return value == mark.mph;
}

constexpr bool EventsNamedBySpeed() {
  for (const StandardSpeedMark& mark : kSpeedMarks) {
    if (!EventNamedBySpeed(mark)) return false;
  }
  return true;
}
static_assert(EventsNamedBySpeed());

}  // namespace

std::string_view TraceEventName(TraceEvent event) {
  return IsSpeedMarkEvent(event) ? SpeedMarkOf(event).eventName
                                 : kQuarterMileEventName;
}

}  // namespace quorvel
