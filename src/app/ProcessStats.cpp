/*
 * Scans Linux's /proc/self/status for the VmHWM line and returns its number, or 0 when the file or
 * the line is absent.
 */
#include "app/ProcessStats.h"

#include <fstream>
#include <string>

namespace turf::app {

std::int64_t PeakResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The number parser skips the blanks after the label and stops at the unit, so "VmHWM:  1234
    // kB" gives 1234.
    if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6));
  }
  return 0;
}

}  // namespace turf::app
