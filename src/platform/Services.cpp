/*
 * Appends a line to the log, dropping the oldest once kKept are held.
 */
#include "platform/Services.h"

#include "platform/ErrorLine.h"

namespace turf {

void DebugLog::Write(std::string_view line) {
  if (echo_) WriteErrorLine(line);
  if (lines_.size() == kKept) lines_.pop_front();
  lines_.emplace_back(line);
}

}  // namespace turf
