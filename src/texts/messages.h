#pragma once
// The text definition file ("Pelkano.msg"): loaded into its tables, looked up by section and
// key. A missing text is the empty text; GetMsg never fails. LoadMsgFile returns 0 when read, 1
// when the file does not exist and 2 when something by that name exists but cannot be read as a
// file (a folder, no permission, a read error); the caller shows the message, this module none.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "common/text_file.h"

namespace pelkano {

inline constexpr size_t kMsgMaxLines = 10001;

struct MsgEntry {
  std::string text;
  std::string subList;  // "m:k," pairs in file order, k indexing the sub-text table
};

class MessageTables {
 public:
  // Table numbers: FRMLIST 1, FRMFSET 2, FRMEDITOR 3, FRMINFO 4, MSG 5, STRING 6, sub-texts 7,
  // FRMLIMIT 8, FRMIMPORT 9, FRMCOMPARE 10, SHEET 11; 0 for any other name.
  static int TableOf(std::string_view sectionName);
  static constexpr int kLastTable = 11;

  void Load(const DecodedText& text);
  std::string GetMsg(std::string_view section, std::string_view key) const;

  // For tests and tools: the entry of a table, nullptr when not defined.
  const MsgEntry* Entry(int table, long number) const;
  const std::string* SubText(long k) const;
  long LargestNumber(int table) const;
  // No text of any section: an empty file, a binary one, or a file of another kind.
  bool empty() const;

 private:
  // Sparse, so that a large entry number in a small file costs one entry, not a huge table.
  std::array<std::map<long, MsgEntry>, kLastTable + 1> tables_;
  std::map<long, std::string> subTexts_;
};

// Reads the file at path into tables (all replaced); 1 or 2 without touching them when it is
// missing or cannot be read.
int16_t LoadMsgFile(const std::string& path, MessageTables& tables,
                    const std::string& codePage = kDefaultCodePage);

// The bytes of the English text definition file the program ships, built into it.
std::string_view ShippedEnglishTexts();
// The tables of those texts.
MessageTables ShippedEnglishTables();

// The kind texts copied from [STRING] once at start-up.
struct KindTexts {
  std::array<std::string, 11> kindKeyword;   // Str0..Str9, Str15; entry kind + 1
  std::array<std::string, 4> arborKindText;  // Str10..Str13
  std::array<std::string, 2> stageTypeText;  // Str20, Str21
};

KindTexts LoadStringTables(const MessageTables& tables);

// The value cleaning of entry lines: "##" comment cut, spaces trimmed, quotes removed.
std::string CleanMsgValue(std::string_view value);

}  // namespace pelkano
