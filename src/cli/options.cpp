/*
 * Turns the words after a command's name into options and files, or into one usage error.
 * ParseArgs hands each word to TakeFile or to the rule that Find returns, and collects what is
 * accepted in ParsedArgs. Has, Value and Values then search that list by name, so a caller tests
 * error before it relies on them or on the number of files.
 */
#include "cli/options.h"

#include "app/startup.h"

namespace pelkano::cli {

namespace {

// The pointer leads into the given list and is good only as long as that list is unchanged.
const OptionRule* Find(const std::vector<OptionRule>& options, std::string_view name) {
  for (const OptionRule& o : options) {
    if (o.name == name) return &o;
  }
  return nullptr;
}

void TakeFile(const FileRule& rule, std::string word, ParsedArgs& p) {
  // With emptyIsUnset the words "" and "a" leave just "a", without counting as two files.
  if (rule.emptyIsUnset && !p.positional.empty() && p.positional.back().empty()) {
    p.positional.back() = std::move(word);
  } else if (!rule.surplus.empty() && p.positional.size() >= rule.count) {
    p.error = rule.surplus;
  } else {
    p.positional.push_back(std::move(word));
  }
}

}  // namespace

bool ParsedArgs::Has(std::string_view name) const {
  for (const auto& [option, value] : given) {
    if (option == name) return true;
  }
  return false;
}

std::optional<std::string> ParsedArgs::Value(std::string_view name) const {
  std::optional<std::string> last;
  for (const auto& [option, value] : given) {
    if (option == name) last = value;
  }
  return last;
}

std::vector<std::string> ParsedArgs::Values(std::string_view name) const {
  std::vector<std::string> all;
  for (const auto& [option, value] : given) {
    if (option == name) all.push_back(value);
  }
  return all;
}

ParsedArgs ParseArgs(const CommandSyntax& syntax, const std::vector<std::string>& args) {
  ParsedArgs p;
  // The first error ends the loop, so a later one cannot replace it.
  for (size_t i = 0; i < args.size() && !p.error; ++i) {
    std::string word = args[i];
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    if (word.rfind(syntax.optionPrefix, 0) != 0) {
      TakeFile(syntax.positional, std::move(word), p);
      continue;
    }
    std::optional<std::string> value;
    if (const size_t eq = word.find('='); syntax.valueAfterEquals && eq != std::string::npos) {
      value = word.substr(eq + 1);
      word.resize(eq);
    }
    const OptionRule* option = Find(syntax.options, word);
    // A flag given a value is no option that the command knows.
    if (option == nullptr || (option->takes == Takes::Nothing && value)) {
      p.error = "unknown option " + word;
    } else if (option->takes == Takes::Nothing) {
      p.given.emplace_back(std::move(word), std::string());
    } else if (!value && i + 1 >= args.size()) {
      p.error = word + " needs " + option->valueName;
    } else {
      // The next word is taken whatever it looks like: "--svg --png" gives --svg the value
      // "--png".
      if (!value) value = args[++i];
      if (option->check) p.error = option->check(*value);
      if (!p.error) p.given.emplace_back(std::move(word), std::move(*value));
    }
  }
  if (p.error) return p;
  const FileRule& files = syntax.positional;
  if (files.emptyIsUnset && !p.positional.empty() && p.positional.back().empty())
    p.positional.pop_back();
  // Too many files also end here when the rule has no surplus text.
  if (p.positional.size() != files.count) p.error = files.missing;
  return p;
}

OptionRule MagazineMaxOption() {
  const auto check = [](const std::string& value) -> std::optional<std::string> {
    if (MagazineCountOf(value)) return std::nullopt;
    return "--magazine-max needs a number from 1 to 32767, not \"" + value + "\"";
  };
  return Valued("--magazine-max", check);
}

std::optional<int16_t> MagazineMaxOf(const ParsedArgs& parsed) {
  const std::optional<std::string> value = parsed.Value("--magazine-max");
  return value ? MagazineCountOf(*value) : std::nullopt;
}

FileRule OneFile() {
  return {.count = 1,
          .missing = "one file expected",
          .surplus = "one file expected",
          .emptyIsUnset = true};
}

}  // namespace pelkano::cli
