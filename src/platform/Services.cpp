#include "platform/Services.h"

// The C library's stderr rather than std::clog: the standard streams and their locales would be
// a sixth of the browser's download.
#include <cstdio>

namespace turf {

void DebugLog::Write(std::string_view line) {
  if (echo_) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  if (lines_.size() == kKept) lines_.pop_front();
  lines_.emplace_back(line);
}

}  // namespace turf
