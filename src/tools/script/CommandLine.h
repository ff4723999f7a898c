#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace turf::cli {

// What reading a command line found: nothing wrong (an empty error), an argument no option
// matches (`unknown`, which the tools answer with their usage), or a bad or missing value.
struct Parsed {
  std::string error;
  bool unknown = false;
};

// The one reader of the programs' command lines: each program lists its options, and the
// arguments are read in order, stopping at the first that is wrong.
class CommandLine {
 public:
  // Reads an option's value into the program's settings; returns what is wrong with it, or
  // nothing.
  using Reader = std::function<std::string(std::string_view value)>;

  // An option without a value that sets `target`. One that `endsReading` (a tool's --help)
  // stops the reading there, so nothing after it can be wrong.
  CommandLine& Flag(std::string_view name, bool& target, bool endsReading = false);
  CommandLine& Value(std::string_view name, Reader read);
  // A value taken as it is.
  CommandLine& Text(std::string_view name, std::string& target);
  // A value that must be a whole number in decimal and nothing else.
  CommandLine& WholeNumber(std::string_view name, std::uint64_t& target);
  // Where an argument that is no option goes ("-" included); without one, such an argument
  // is unknown. The last one given wins.
  CommandLine& Operand(std::string& target);

  Parsed Parse(const std::vector<std::string_view>& args) const;

 private:
  struct Option {
    std::string_view name;
    bool* flag = nullptr;
    bool endsReading = false;
    Reader read;
  };
  std::vector<Option> options_;
  std::string* operand_ = nullptr;
};

// The arguments after the program's name.
std::vector<std::string_view> Arguments(int argc, char** argv);

// What a tool does with what its command line asked: the status to exit with at once (0 after
// printing its usage for --help, 2 after its usage for an unknown option or after naming what
// is wrong with a value), or none to go on and run.
std::optional<int> ToolExit(const Parsed& parsed, bool help, std::string_view program,
                            void (*usage)(std::ostream&));

}  // namespace turf::cli
