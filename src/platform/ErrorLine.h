#pragma once

#include <string_view>

namespace turf {

// Writes `line` and a newline to standard error in one write. Plain bytes through the C
// library's stderr: no format string, so the browser's module carries no printf (whose
// formatting engine is a few kilobytes of its download) and no standard streams.
void WriteErrorLine(std::string_view line);

}  // namespace turf
