#pragma once
// The line every benchmark ends with, one per target, so that runs on different days and machines
// compare: "RATIO <name> <measured> <= <target>". scripts/bench.sh collects them.
#include <cstdio>

namespace bench {

// Prints the line; true when the measured ratio meets its target.
inline bool PrintRatio(const char* name, double measured, double target) {
  std::printf("RATIO %s %.4f <= %g\n", name, measured, target);
  std::fflush(stdout);
  return measured <= target;
}

}  // namespace bench
