// Starts the process services from a floating-point environment that the
// program must not keep (rounding downward, every exception trapping), then
// shows what float arithmetic gives: the bits of 1/3, and 1/0, 0/0 and
// 1e38 * 10.

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "io/console_services.h"
#include "io/fatal_report.h"
#include "io/fd_record_target.h"

namespace {

volatile float one = 1.0f;
volatile float three = 3.0f;
volatile float zero = 0.0f;
volatile float large = 1e38f;

const char* Text(float value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  return "finite";
}

}  // namespace

int main() {
  fesetround(FE_DOWNWARD);
  feenableexcept(FE_ALL_EXCEPT);
  quorvel::InitializeProcess();

  const float third = one / three;
  std::uint32_t bits = 0;
  std::memcpy(&bits, &third, sizeof bits);
  char line[128];
  const int size = std::snprintf(
      line, sizeof line, "third=%08x divide=%s invalid=%s overflow=%s", bits,
      Text(one / zero), Text(zero / zero), Text(large * 10.0f));
  quorvel::FdRecordTarget output = quorvel::ConsoleOutputTarget();
  const quorvel::IoStatus status =
      output.Write({line, static_cast<std::size_t>(size)});
  if (!status) quorvel::ReportFatalError(status.error());
  quorvel::StopProgram();
}
