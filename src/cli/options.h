#pragma once
// The words after a command's name, read the one way for every command of pelkano-tool: the
// options the command declares, flags or with a value, and its files. The first word that does
// not fit is the usage error, in the words every command has always said it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelkano::cli {

enum class Takes { Nothing, Value };

// Why a value is refused, as said to the user; nullopt when it is taken.
using ValueCheck = std::function<std::optional<std::string>(const std::string& value)>;

struct OptionRule {
  std::string name;  // with its dashes: "--texts"
  Takes takes = Takes::Nothing;
  ValueCheck check{};                 // none: any value, empty too
  std::string valueName = "a value";  // as missing: "--svg needs a file name"
};

inline OptionRule Flag(std::string name) {
  return {std::move(name), Takes::Nothing, nullptr, "a value"};
}
inline OptionRule Valued(std::string name, ValueCheck check = nullptr,
                         std::string valueName = "a value") {
  return {std::move(name), Takes::Value, std::move(check), std::move(valueName)};
}

struct FileRule {
  size_t count = 0;
  std::string missing{};  // said at the end when not count were given
  // Said at the first word beyond count; when empty, too many is counted at the end as missing.
  std::string surplus{};
  // An empty word names nothing: the next word takes its place, and at the end it is missing.
  bool emptyIsUnset = false;
};

struct CommandSyntax {
  std::vector<OptionRule> options;
  FileRule positional;
  std::string optionPrefix = "--";  // every word starting so is an option, known or not
  // "--opt=value" as well as "--opt value"; without, "--opt=value" is an unknown option.
  bool valueAfterEquals = true;
};

struct ParsedArgs {
  std::vector<std::string> positional;
  // Each option as given, in order, with its value ("" for a flag).
  std::vector<std::pair<std::string, std::string>> given;
  // The usage error; what was read before it is kept, the rest not read.
  std::optional<std::string> error;

  bool Has(std::string_view name) const;
  // The last value given: a repeated option overrides.
  std::optional<std::string> Value(std::string_view name) const;
  std::vector<std::string> Values(std::string_view name) const;
};

ParsedArgs ParseArgs(const CommandSyntax& syntax, const std::vector<std::string>& args);

// --magazine-max N, the slot count from 1 to 32767, as dump, normalize, check, render and edit
// take it.
OptionRule MagazineMaxOption();
// The one tool file of render and edit.
FileRule OneFile();
std::optional<int16_t> MagazineMaxOf(const ParsedArgs& parsed);

}  // namespace pelkano::cli
