#pragma once
// The find box of the list window: a query of terms separated by blanks, all of which a row must
// match. "d:6", "d:6-10" (and "r:", "l:") compare the diameter, the radius or the cutting length
// with the floats the file would store; "empty" and "used" the slot's state; a kind code (CUT,
// BAL, ... T-T) the kind; any other term is a part of the name, in any case. An empty slot has no
// name and no values: only "empty" matches it. A term that cannot be read makes the query match
// nothing and is reported by its text and reason, for the box's tool tip.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "table/tool_table.h"

namespace pelkano {

struct FindProblem {
  enum class Why : uint8_t {
    NoValue,        // "d:"
    NotANumber,     // "d:x", "d:6,5", "d:1-2-3"
    OpenRange,      // "d:5-", "d:-5"
    ReversedRange,  // "d:10-5"
    TooLarge,       // beyond the largest float
  };
  std::string term;
  Why why = Why::NotANumber;

  bool operator==(const FindProblem&) const = default;
};

class FindQuery {
 public:
  // No terms: every row matches.
  bool empty() const { return terms_ == 0 && !problem_; }
  bool valid() const { return !problem_.has_value(); }
  // The first term that cannot be read.
  const std::optional<FindProblem>& problem() const { return problem_; }

 private:
  friend FindQuery ParseFind(std::string_view text);
  friend bool Matches(const FindQuery& query, const ToolRecord& record, std::string& scratch);
  friend int FilterRows(const FindQuery& query, const ToolTable& table,
                        std::vector<uint8_t>& shown);

  struct Range {
    float ToolRecord::*field;
    float low;
    float high;
  };
  int terms_ = 0;
  bool wantEmpty_ = false;
  // Set by "used", a kind, a range or a name: none of them matches an empty slot.
  bool wantUsed_ = false;
  std::vector<int16_t> kinds_;
  std::vector<Range> ranges_;
  std::vector<std::string> names_;  // case-folded UTF-8
  std::optional<FindProblem> problem_;
};

FindQuery ParseFind(std::string_view text);

bool Matches(const FindQuery& query, const ToolRecord& record);
// The same, folding the name into scratch, which a caller of many rows keeps.
bool Matches(const FindQuery& query, const ToolRecord& record, std::string& scratch);

// shown[slot] is 1 where the slot matches, else 0; returns how many match.
int FilterRows(const FindQuery& query, const ToolTable& table, std::vector<uint8_t>& shown);

// The English words of a problem, naming its term.
std::string FindProblemText(const FindProblem& problem);

// text with every letter in one case (UTF-8 in, UTF-8 out), so that a part of a name can be
// found in either case; bytes that are no UTF-8 are kept.
void AppendCaseFolded(std::string_view text, std::string& out);

}  // namespace pelkano
