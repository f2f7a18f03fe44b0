// The marks drivers quote beyond the report's: the time to a speed
// (0-100 km/h), between two speeds (80-120 km/h) and at a distance (60 ft,
// 1/8 mile, 400 m) with the speed there. Each is measured on the same run
// as the report's figures, found as the run finds its own marks, and given
// the run's allowances by one rule that reproduces the report's times at
// the report's marks.
//
// The allowance rule: a time carries the whole wheelspin time and a share
// of the quarter-mile shift time that grows with the mark. A speed mark of
// v mph carries v / 120 of it up to 60 mph (half at 60, as zero to sixty
// does), 0.5 + (v - 60) / 40 from 60 to 80 mph and all of it from 80 mph
// on (as zero to eighty and zero to hundred do); a distance mark of d feet
// carries d / 1320 of it (all at the quarter mile). A mark near the start
// so carries almost no shift time, and a later mark never carries less.

#ifndef QUORVEL_MODEL_MARKS_H_
#define QUORVEL_MODEL_MARKS_H_

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/motion_law.h"
#include "model/quarter_mile.h"
#include "model/vehicle.h"

namespace quorvel {

// The share of the quarter-mile shift time that the time to a speed of
// `mph` carries; exactly 0.5 at 60 and 1 at 80 and above.
// Precondition: mph > 0.
double SpeedShiftShare(double mph);

// The share that the time at a distance of `feet` carries: feet / 1320,
// exactly 1 at the quarter mile.
// Precondition: 0 < feet <= 1320.
double DistanceShiftShare(double feet);

// A speed as a run passes it: the reported speed that a step's speed must
// strictly exceed, rounded to float once as the report's marks are (80 mph
// is 117.333336 ft/s), and the share of the shift time its time carries.
struct SpeedThreshold {
  float feetPerSecond = 0.0f;
  double shiftShare = 0.0;
};

struct Mark {
  enum class Kind {
    kSpeed,     // the time from the start to `upper`
    kInterval,  // the time from `lower` to `upper`
    kDistance,  // the time at `feet`, and the speed there
  };
  Kind kind = Kind::kSpeed;
  SpeedThreshold lower;  // kInterval
  SpeedThreshold upper;  // kSpeed, kInterval
  // kDistance: compared with the search's distance (SearchDistance) as the
  // quarter mile's 1320 ft is, and its shift share.
  double feet = 0.0;
  double distanceShare = 0.0;
  // The output columns: the time's, and for a distance the speed's (empty
  // otherwise). Formed with the mark where it is read.
  std::string timeColumn;
  std::string speedColumn;
  // The mark as the user wrote it ("0-100kmh", "eighth").
  std::string label;
  // What a trace's event column calls the steps of `upper` (or of the
  // distance) and of `lower`: "100_kmh", "80_kmh", "660_ft".
  std::string upperEvent;
  std::string lowerEvent;
};

// A mark's figures: its time (s) and, for a distance, the speed there
// (mph). Empty when the run does not reach the mark within the quarter
// mile; a distance mark, at most the quarter mile, always has both.
struct MarkFigures {
  std::optional<float> time;
  std::optional<float> speed;

  friend bool operator==(const MarkFigures&, const MarkFigures&) = default;
};

// The step at which the run `locator` searches first passes `threshold`
// within its steps (1 to steps.lastStep); empty when it does not.
std::optional<std::int32_t> SpeedStep(const RunLocator& locator,
                                      const RunSteps& steps,
                                      const SpeedThreshold& threshold);

// The step a distance of `feet` is read at: the last step before the one
// whose search distance passes it, as the quarter mile is read (0 when the
// first step passes it).
// Precondition: 0 < feet <= 1320.
std::int32_t DistanceStep(const RunLocator& locator, const RunSteps& steps,
                          double feet);

// The figures of each of `marks`, in order, of the run whose terms
// `locator` searches and whose steps are `steps`, with the allowances of
// `vehicle` and `fixed` (as FinishRun adds them). A speed or distance time is
// formed as the report's are: the crossing time as the finish holds it (the
// speed's step time as a float; the distance's last step before the mark, as
// the quarter mile is read, its time in double), then AllowedTime with the
// mark's share, rounded to float; an interval is the upper time less the lower
// one. So the marks 0-60, 0-80 and 0-100 mph and 1320 ft give the report's
// figures bit for bit. Precondition: steps.lastStep < kMaxGridStep.
std::vector<MarkFigures> MeasureMarks(const RunLocator& locator,
                                      const RunSteps& steps,
                                      const VehicleSpec& vehicle,
                                      const FixedValues& fixed,
                                      std::span<const Mark> marks);

}  // namespace quorvel

#endif  // QUORVEL_MODEL_MARKS_H_
