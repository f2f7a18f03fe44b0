// The devices the dialogue and the report use, bundled so that the
// application can run against the real process streams or against test
// doubles.

#ifndef QUORVEL_IO_CONSOLE_H_
#define QUORVEL_IO_CONSOLE_H_

#include <functional>

#include "io/line_input.h"
#include "io/printer.h"
#include "io/record_format.h"

namespace quorvel {

struct Console {
  LineReader& input;                  // console input unit (-4)
  RecordTarget& output;               // console output unit (-1)
  std::function<void()> clearScreen;  // never fails
  PrinterDevice printer;              // opened around each printed report
};

}  // namespace quorvel

#endif  // QUORVEL_IO_CONSOLE_H_
