// Feeds arbitrary bytes to the reader of --marks, and checks what the
// columns and the run rely on: a list is read whole or refused with one
// line that names --marks; every mark read has a time column named by the
// one pattern, a distance a speed column too and a place from the start to
// the quarter mile, a speed a positive finite threshold, an interval a
// lower threshold below its upper one, and every share lies in [0, 1]; no
// two marks share a column.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "model/motion_law.h"
#include "values/mark_text.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool ShareFits(double share) { return share >= 0.0 && share <= 1.0; }

void CheckSpeed(const quorvel::SpeedThreshold& threshold) {
  Check(threshold.feetPerSecond > 0.0f &&
        std::isfinite(threshold.feetPerSecond));
  Check(ShareFits(threshold.shiftShare));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto marks = quorvel::values::ReadMarks(text);
  if (!marks) {
    Check(marks.error().starts_with("--marks "));
    Check(marks.error().find('\n') == std::string::npos);
    return 0;
  }
  Check(!marks->empty());
  std::set<std::string> columns;
  for (const quorvel::Mark& mark : *marks) {
    Check(mark.timeColumn.starts_with("time_") &&
          mark.timeColumn.ends_with("_s"));
    Check(columns.insert(mark.timeColumn).second);
    Check(!mark.label.empty() && !mark.upperEvent.empty());
    switch (mark.kind) {
      case quorvel::Mark::Kind::kDistance:
        Check(mark.speedColumn.starts_with("speed_at_"));
        Check(columns.insert(mark.speedColumn).second);
        Check(mark.feet > 0.0 && mark.feet <= quorvel::kQuarterMile);
        Check(ShareFits(mark.distanceShare));
        break;
      case quorvel::Mark::Kind::kInterval:
        CheckSpeed(mark.lower);
        Check(mark.lower.feetPerSecond < mark.upper.feetPerSecond);
        Check(!mark.lowerEvent.empty());
        [[fallthrough]];
      case quorvel::Mark::Kind::kSpeed:
        CheckSpeed(mark.upper);
        Check(mark.speedColumn.empty());
        break;
    }
  }
  return 0;
}
