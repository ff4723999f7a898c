#pragma once

#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>

// How a runner script line is read: words split at the first blank, numbers read whole.
// Shared by the runner and by the tools that prepare scripts for it (the fuzz target).
namespace turf::script {

inline std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) {
    s.remove_prefix(1);
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

// Splits off the first word; `rest` keeps everything after the single separating blank.
inline std::string_view FirstWord(std::string_view line, std::string_view& rest) {
  const std::size_t space = line.find_first_of(" \t");
  if (space == std::string_view::npos) {
    rest = {};
    return line;
  }
  rest = line.substr(space + 1);
  return line.substr(0, space);
}

// Everything before a '#', which starts a comment (except in `type`, which takes its line whole).
inline std::string_view WithoutComment(std::string_view rest) {
  const std::size_t hash = rest.find('#');
  return hash == std::string_view::npos ? rest : rest.substr(0, hash);
}

// A number that is the whole of `text` (blanks around it aside).
template <class T>
bool ParseNumber(std::string_view text, T& value) {
  text = Trim(text);
  if (text.empty()) return false;
#if !defined(__cpp_lib_to_chars)
  // The libc++ of Debian's emscripten reads only integers with from_chars; strtod reads the
  // same decimal numbers once the sign and hexadecimal forms from_chars refuses are refused.
  if constexpr (std::is_floating_point_v<T>) {
    if (text.front() == '+' || text.find_first_of("xX") != std::string_view::npos) return false;
    const std::string whole(text);
    char* end = nullptr;
    const double read = std::strtod(whole.c_str(), &end);
    if (end != whole.c_str() + whole.size()) return false;
    value = static_cast<T>(read);
    return true;
  } else
#endif
  {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
  }
}

}  // namespace turf::script
