#include "toolfile/tools_text.h"

#include <algorithm>

#include "toolfile/slot_text.h"

namespace pelkano {

namespace toolfile {

ToolRecord& TextSlots::Designate(int slot) {
  if (!designated_) {
    designated_ = true;
    // Tokens ahead of the first "MAGAZINE" are slot 0's in a file: magazine 1.
    if (!(ahead_ == ToolRecord{})) tools_.emplace_back(1, std::move(ahead_));
  }
  return tools_[Find(slot + 1)].second;
}

// Texts name their numbers in ascending order as a rule: a new number is then the list's last,
// and an index by number is made only once one comes out of order.
size_t TextSlots::Find(int magazine) {
  if (index_.empty()) {
    if (tools_.empty() || magazine > tools_.back().first) {
      if (tools_.size() == tools_.capacity()) Grow();
      tools_.emplace_back(magazine, ToolRecord{});
      return tools_.size() - 1;
    }
    if (magazine == tools_.back().first) return tools_.size() - 1;
    index_.assign(kMagazineNumbers + 1, -1);
    for (size_t i = 0; i < tools_.size(); ++i)
      index_[static_cast<size_t>(tools_[i].first)] = static_cast<int32_t>(i);
  }
  int32_t& at = index_[static_cast<size_t>(magazine)];
  if (at < 0) {
    if (magazine < tools_.back().first) sorted_ = false;
    if (tools_.size() == tools_.capacity()) Grow();
    at = static_cast<int32_t>(tools_.size());
    tools_.emplace_back(magazine, ToolRecord{});
  }
  return static_cast<size_t>(at);
}

// Each doubling of the list would move every record and touch as much new memory again.
void TextSlots::Grow() {
  const size_t guess = std::min(kMagazineNumbers, textBytes_ / kLeastToolBytes + 1);
  tools_.reserve(std::max(guess, tools_.size() * 2));
}

std::vector<std::pair<int, ToolRecord>> TextSlots::Take(bool magazineSeen,
                                                        std::vector<std::string>&& commentsAhead) {
  if (!designated_ && ahead_.kind >= 0) {
    if (!magazineSeen) ahead_.comments = std::move(commentsAhead);
    tools_.emplace_back(magazineSeen ? 1 : 0, std::move(ahead_));
  }
  if (!sorted_) {
    std::sort(tools_.begin(), tools_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  std::erase_if(tools_, [](const auto& t) { return t.second.kind < 0; });
  // The guess was for a text of nothing but tools.
  if (tools_.capacity() > 2 * tools_.size()) tools_.shrink_to_fit();
  return std::move(tools_);
}

}  // namespace toolfile

std::string FormatToolsText(const ToolTable& table, std::span<const int> slots,
                            const ToolWriteOptions& options, std::vector<WriteNote>* notes) {
  std::vector<int> used;
  used.reserve(slots.size());
  for (const int slot : slots) {
    if (table.IsSlot(slot) && table.records[static_cast<size_t>(slot)].kind >= 0)
      used.push_back(slot);
  }
  std::sort(used.begin(), used.end());
  used.erase(std::unique(used.begin(), used.end()), used.end());
  std::vector<WriteNote> ignored;
  if (used.empty()) return {};
  return toolfile::FormatSlotsText(table, used, options, notes ? *notes : ignored);
}

ToolsFromText ReadToolsText(std::string_view utf8Text) {
  static constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (utf8Text.starts_with(kBom)) utf8Text.remove_prefix(kBom.size());
  ToolsFromText out;
  out.result = toolfile::ReadTextSlots(utf8Text, out.tools, out.report);
  if (out.result != ReadResult::Read) out.tools.clear();
  return out;
}

}  // namespace pelkano
