/*
 * Matches arguments against a list of named options and turns the result into an exit status. The
 * registering calls keep pointers or references to the caller's variables and views of the names,
 * so both must outlive Parse, which writes through them as it reads; what it set before an error
 * stays set. Arguments supplies its input and ToolExit acts on its result.
 */
#include "tools/script/CommandLine.h"

#include <cstdlib>
#include <iostream>

namespace turf::cli {

CommandLine& CommandLine::Flag(std::string_view name, bool& target, bool endsReading) {
  options_.push_back({name, &target, endsReading, {}});
  return *this;
}

CommandLine& CommandLine::Value(std::string_view name, Reader read) {
  // The null flag is what tells Parse that this option takes a value.
  options_.push_back({name, nullptr, false, std::move(read)});
  return *this;
}

CommandLine& CommandLine::Text(std::string_view name, std::string& target) {
  return Value(name, [&target](std::string_view value) {
    target = std::string(value);
    return std::string();
  });
}

CommandLine& CommandLine::WholeNumber(std::string_view name, std::uint64_t& target) {
  return Value(name, [name, &target](std::string_view value) {
    const std::string text(value);
    char* end = nullptr;
    const unsigned long long number = std::strtoull(text.c_str(), &end, 10);
    // With no digits end stays at the start, and trailing text stops it early: 12x leaves it at x.
    if (end == text.c_str() || *end != '\0') return std::string(name) + " takes a whole number";
    target = static_cast<std::uint64_t>(number);
    return std::string();
  });
}

CommandLine& CommandLine::Operand(std::string& target) {
  operand_ = &target;
  return *this;
}

Parsed CommandLine::Parse(const std::vector<std::string_view>& args) const {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const Option* option = nullptr;
    for (const Option& o : options_) {
      // There is no break, so the last of two options with one name is used.
      if (o.name == arg) option = &o;
    }
    if (option == nullptr) {
      const bool isOption = !arg.empty() && arg.front() == '-' && arg != "-";
      if (operand_ == nullptr || isOption) return {"unknown option " + std::string(arg), true};
      *operand_ = std::string(arg);
    } else if (option->flag != nullptr) {
      *option->flag = true;
      if (option->endsReading) return {};
    } else {
      if (i + 1 >= args.size()) return {std::string(arg) + " needs a value"};
      // Consumes the next argument whatever it looks like, even another option's name.
      std::string error = option->read(args[++i]);
      if (!error.empty()) return {std::move(error)};
    }
  }
  return {};
}

std::vector<std::string_view> Arguments(int argc, char** argv) {
  return std::vector<std::string_view>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::optional<int> ToolExit(const Parsed& parsed, bool help, std::string_view program,
                            void (*usage)(std::ostream&)) {
  if (parsed.unknown) {
    usage(std::cerr);
    return 2;
  }
  if (!parsed.error.empty()) {
    std::cerr << program << ": " << parsed.error << "\n";
    return 2;
  }
  if (help) {
    usage(std::cout);
    return 0;
  }
  return std::nullopt;
}

}  // namespace turf::cli
