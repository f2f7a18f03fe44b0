// The program's control flow: entry, run, top speed, report, print and
// re-run questions, pass after pass.

#ifndef QUORVEL_DIALOGUE_MAIN_LOOP_H_
#define QUORVEL_DIALOGUE_MAIN_LOOP_H_

#include "io/console.h"
#include "io/io_error.h"
#include "model/vehicle.h"

namespace quorvel::dialogue {

// Runs passes until the user declines a re-run (returns success) or a read,
// parse, write or printer open fails (returns that error). `fixed` are the
// values handed to the calculations; the program always uses the defaults.
[[nodiscard]] IoStatus RunMainLoop(Console& console,
                                   const FixedValues& fixed = {});

}  // namespace quorvel::dialogue

#endif  // QUORVEL_DIALOGUE_MAIN_LOOP_H_
