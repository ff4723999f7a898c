#pragma once

#include <cstdint>

namespace turf::bench {

// How many times operator new (any form) has been called in this program so far. The bench
// binary replaces the global allocation functions to count them (see AllocationCount.cpp); the
// difference of two readings is what the code between them allocated, the standard library's
// allocations inside the game's strings and vectors included.
std::uint64_t AllocationsSoFar();

}  // namespace turf::bench
