#include "platform/Services.h"

// Here rather than in the header, so that the many files that reach the services through the
// engine do not all compile the standard streams.
#include <iostream>

namespace turf {

void DebugLog::Write(std::string_view line) {
  if (echo_) std::clog << line << '\n';
  if (lines_.size() == kKept) lines_.pop_front();
  lines_.emplace_back(line);
}

}  // namespace turf
