/*
 * Looks up and edits profile entries by scanning the stored lines anew on each call. Get and Set
 * both find the section's range first and then the key within it. No index is kept, so a range or
 * line number holds only until the next insertion.
 */
#include "settings/profile.h"

#include "common/strings.h"

namespace pelkano {

// Text after the first "]" is ignored, and "[]" is a section with an empty name, not nullopt.
std::optional<std::string> SectionName(std::string_view line) {
  std::string_view t = TrimBlanks(line);
  if (t.empty() || t[0] != '[') return std::nullopt;
  size_t close = t.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return std::string(TrimBlanks(t.substr(1, close - 1)));
}

namespace {

// The key of an entry line, or nullopt for comments and lines without "=".
std::optional<std::string_view> EntryKey(std::string_view line) {
  std::string_view t = TrimBlanks(line);
  if (t.empty() || t[0] == ';') return std::nullopt;
  size_t eq = t.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return TrimBlanks(t.substr(0, eq));
}

}  // namespace

ProfileDocument::Range ProfileDocument::FindSection(std::string_view section) const {
  Range r;
  std::string_view want = TrimBlanks(section);
  for (size_t i = 0; i < lines_.size(); ++i) {
    auto name = SectionName(lines_[i]);
    if (!name) continue;
    // Any section line ends the range, even one repeating the name, so entries under a second
    // [Config] are not found.
    if (r.header >= 0) {
      r.end = static_cast<long>(i);
      return r;
    }
    if (EqualsNoCase(*name, want)) r.header = static_cast<long>(i);
  }
  if (r.header >= 0) r.end = static_cast<long>(lines_.size());
  return r;
}

long ProfileDocument::FindKey(const Range& r, std::string_view key) const {
  std::string_view want = TrimBlanks(key);
  for (long i = r.header + 1; i < r.end; ++i) {
    auto k = EntryKey(lines_[static_cast<size_t>(i)]);
    if (k && EqualsNoCase(*k, want)) return i;
  }
  return -1;
}

std::optional<std::string> ProfileDocument::Get(std::string_view section,
                                                std::string_view key) const {
  Range r = FindSection(section);
  if (r.header < 0) return std::nullopt;
  long i = FindKey(r, key);
  if (i < 0) return std::nullopt;
  const std::string& line = lines_[static_cast<size_t>(i)];
  // The first "=" divides the line: "A = b=c" gives "b=c". FindKey returns only lines that have
  // one.
  return std::string(TrimBlanks(std::string_view(line).substr(line.find('=') + 1)));
}

// The value is stored as given, untrimmed, though Get trims it when reading.
void ProfileDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  std::string keyText(TrimBlanks(key));
  Range r = FindSection(section);
  if (r.header < 0) {
    if (!lines_.empty() && !TrimBlanks(lines_.back()).empty()) lines_.emplace_back();
    lines_.push_back("[" + std::string(TrimBlanks(section)) + "]");
    lines_.push_back(keyText + "=" + std::string(value));
    return;
  }
  long i = FindKey(r, key);
  if (i >= 0) {
    // Keep the key as the file spells it.
    std::string& line = lines_[static_cast<size_t>(i)];
    std::string existing(TrimBlanks(std::string_view(line).substr(0, line.find('='))));
    line = existing + "=" + std::string(value);
    return;
  }
  // After the last non-blank line of the section, so blank separators stay before the next one.
  long at = r.end;
  while (at > r.header + 1 && TrimBlanks(lines_[static_cast<size_t>(at - 1)]).empty()) --at;
  // With the header at 0, an entry at 1, a blank at 2 and the next section at 3, the new line goes
  // in at 2. An empty section gets it right below its header.
  lines_.insert(lines_.begin() + at, keyText + "=" + std::string(value));
}

}  // namespace pelkano
