/*
 * Copies the line into a string of its own so the newline can join it.
 */
#include "platform/ErrorLine.h"

#include <cstdio>
#include <string>

namespace turf {

void WriteErrorLine(std::string_view line) {
  std::string text(line);
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace turf
