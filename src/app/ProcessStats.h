#pragma once

#include <cstdint>

namespace turf::app {

// The most memory the process has held resident so far, in KiB (0 where unknown).
std::int64_t PeakResidentKiB();

}  // namespace turf::app
