#pragma once
// Within the tool file unit: what the tools' clipboard text (tools_text.h) shares with the file's
// reader and writer, so that a text and a file never differ in their rules.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "table/tool_table.h"
#include "toolfile/reader.h"
#include "toolfile/writer.h"

namespace pelkano::toolfile {

inline constexpr size_t kMagazineNumbers = 32767;  // the most a "MAGAZINE" token can name

// The slots a text names, of any magazine number 1..32767, for the reader: only those named are
// made, in a list, so that a text of a few tools costs no table of 32767 records. Kept apart from
// the reader's own unit, which stays as it is for files.
class TextSlots {
 public:
  // The size of the text, to guess how many tools it may hold.
  explicit TextSlots(size_t textBytes) : textBytes_(textBytes) {}
  // The record of the tokens ahead of any "MAGAZINE".
  ToolRecord& Ahead() { return ahead_; }
  // The record of a slot (magazine slot + 1), made when new; valid up to the next call.
  ToolRecord& Designate(int slot);
  // The tools with a kind, ascending by magazine number. Without any "MAGAZINE" token, the tokens
  // make one tool of magazine 0, with the comments before them.
  std::vector<std::pair<int, ToolRecord>> Take(bool magazineSeen,
                                               std::vector<std::string>&& commentsAhead);

 private:
  // The fewest bytes of a tool's text ("MAGAZINE1=FLA/\n").
  static constexpr size_t kLeastToolBytes = 15;

  size_t Find(int magazine);
  void Grow();

  size_t textBytes_;
  ToolRecord ahead_;
  bool designated_ = false;
  bool sorted_ = true;
  std::vector<std::pair<int, ToolRecord>> tools_;
  std::vector<int32_t> index_;  // by magazine number, once one came out of order
};

// The reader's rules over UTF-8 lines (LF or CR LF) whose slots are any magazine numbers
// 1..32767: the tools that have a kind, ascending by number, as ReadToolsText gives them.
ReadResult ReadTextSlots(std::string_view text, std::vector<std::pair<int, ToolRecord>>& tools,
                         ReadReport& report);

// The lines of the given slots (ascending, each once, within the table and used) as the file has
// them, each ended by LF, in UTF-8. A slot whose name the format cannot hold is left out with a
// NameNotWritable note.
std::string FormatSlotsText(const ToolTable& table, const std::vector<int>& slots,
                            const ToolWriteOptions& options, std::vector<WriteNote>& notes);

}  // namespace pelkano::toolfile
