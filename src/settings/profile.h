#pragma once
// A profile (INI) document held as its lines, so that a change touches one line and every other
// line, comment and unknown key stays as it was. Sections and keys match without regard to case;
// the first occurrence wins, as in the classic profile functions.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelkano {

class ProfileDocument {
 public:
  ProfileDocument() = default;
  explicit ProfileDocument(std::vector<std::string> lines) : lines_(std::move(lines)) {}

  // The value of key in section, trimmed of blanks; nullopt when the section or key is missing.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  // Sets the value, adding the key at the end of its section or a new section at the end.
  void Set(std::string_view section, std::string_view key, std::string_view value);

  const std::vector<std::string>& lines() const { return lines_; }

 private:
  struct Range {
    long header = -1;  // line index of the section line
    long end = -1;     // one past the last line of the section
  };
  Range FindSection(std::string_view section) const;
  long FindKey(const Range& r, std::string_view key) const;

  std::vector<std::string> lines_;
};

// The section name of a section line ("[ name ]"), or nullopt.
std::optional<std::string> SectionName(std::string_view line);

}  // namespace pelkano
