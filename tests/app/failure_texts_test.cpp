// The words of failures: the shipped English file and the program's own English agree, both
// language files word every reason, and the placeholders are filled.
#include "app/failure_texts.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "support/temp_dir.h"

namespace pelkano {
namespace {

const char* const kKeys[] = {
    "MSG40",  "MSG41",  "MSG42",  "MSG43",  "MSG44",  "MSG45",  "MSG46",  "MSG47",  "MSG48",
    "MSG49",  "MSG50",  "MSG51",  "MSG52",  "MSG53",  "MSG54",  "MSG60",  "MSG61",  "MSG62",
    "MSG63",  "MSG64",  "MSG65",  "MSG66",  "MSG67",  "MSG68",  "MSG69",  "MSG80",  "MSG81",
    "MSG82",  "MSG83",  "MSG84",  "MSG86",  "MSG87",  "MSG88",  "MSG92",  "MSG93",  "MSG94",
    "MSG95",  "MSG96",  "MSG97",  "MSG98",  "MSG99",  "MSG105", "MSG120", "MSG121", "MSG122",
    "MSG123", "MSG124", "MSG125", "MSG126", "MSG127", "MSG128", "MSG129", "MSG130", "MSG131",
    "MSG132", "MSG165", "MSG166", "MSG167", "MSG168", "MSG169", "MSG170", "MSG171", "MSG185",
    "MSG186", "MSG187", "MSG188", "MSG189"};

MessageTables Shipped(const char* name) {
  MessageTables t;
  EXPECT_EQ(LoadMsgFile(test::DataDir() + name, t), 0) << name;
  return t;
}

TEST(FailureTexts, ShippedFilesWordEveryKeyAndTheEnglishOneIsTheProgramsOwn) {
  const MessageTables english = Shipped("Pelkano.msg");
  const MessageTables japanese = Shipped("Pelkano_ja.msg");
  for (const char* key : kKeys) {
    SCOPED_TRACE(key);
    EXPECT_EQ(english.GetMsg("MSG", key), EnglishMsg(key));
    EXPECT_FALSE(japanese.GetMsg("MSG", key).empty());
    EXPECT_NE(japanese.GetMsg("MSG", key), english.GetMsg("MSG", key));
  }
}

TEST(FailureTexts, ReasonsAndPlaceholders) {
  MessageTables texts;
  texts.Load(DecodeLines("[MSG]\r\nMSG41=read %1 (%2)\r\nMSG64=denied\r\nMSG52=\"%1 %3 %%2\"\r\n"));
  ReadReport denied;
  denied.failure = SystemFailure(EACCES, "a.TTL");
  EXPECT_EQ(ReadFailureText("a.TTL", denied, &texts), "read a.TTL (denied)");
  EXPECT_EQ(ReadFailureText("a.TTL", denied, nullptr),
            "The tool definition file \"a.TTL\" cannot be read: Permission denied.");
  // A key the file lacks falls back to English; an errno without a key to the system's words.
  ReadReport other;
  other.failure = SystemFailure(EMFILE, "a.TTL");
  EXPECT_EQ(FileReasonText(other.failure, &texts), "Too many open files.");
  // Unknown placeholders stay as they are.
  ToolWriteResult r;
  r.problem = WriteProblem::CannotWrite;
  r.file = {FileProblem::IsFolder, 0, "b.TTL"};
  EXPECT_EQ(WriteFailureText("b.TTL", r, &texts), "b.TTL %3 %It is a folder.");
}

// The notes of what a save or a copy left out name the magazine.
TEST(FailureTexts, NotesOfLeftOutCommentsAndNames) {
  const WriteNote comment{WriteNoteKind::CommentLeftOut, 7, 0, "# \xF0\x9F\x98\x80", {}};
  EXPECT_EQ(WriteNoteText(comment, nullptr),
            "A comment line of magazine 7 cannot be written in the file's encoding; it was left "
            "out.");
  const WriteNote name{WriteNoteKind::NameLeftOut, 3, 1, {}, {}};
  EXPECT_EQ(WriteNoteText(name, nullptr),
            "The name of magazine 3 holds a double quote or a line break, which the file cannot "
            "hold.");
}

}  // namespace
}  // namespace pelkano
