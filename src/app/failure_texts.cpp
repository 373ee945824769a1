/*
 * Puts the results of reads and saves into sentences, in the language of the given texts or in
 * English. The functions that take a result or a note choose an [MSG] key and its arguments;
 * MsgText looks the key up, falls back to the built-in table and has Substitute fill in the
 * arguments. The reason of a file failure is worded first by FileReasonText and then passed on as
 * an argument of the outer sentence. Arguments go by position, the first for %1, so their order at
 * a call must fit the text of the key. Nothing is kept between calls.
 */
#include "app/failure_texts.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace pelkano {

namespace {

// The texts of the shipped English language file, for a file that lacks a key and for the
// command line.
constexpr std::pair<std::string_view, std::string_view> kEnglish[] = {
    {"MSG40",
     "This file names magazine numbers up to %1, but \"Magazine Max\" in Pelkano.INI gives only "
     "%2 slots: %3 tools beyond them were not read. Saving keeps the old file as a backup."},
    {"MSG41", "The tool definition file \"%1\" cannot be read: %2"},
    {"MSG140", "The tool sheets could not be written: %1"},
    {"MSG141", "There is no tool to print."},
    {"MSG142", "The tool sheets could not be printed."},
    {"MSG42", "The file has been saved, with these notes:"},
    {"MSG43", "The kind text \"%1\" cannot be read back from the file; %2 was written instead."},
    {"MSG44", "Magazine %1 has the kind code %2, which the file cannot hold; it was left out."},
    {"MSG45", "The header text cannot be written in the file's encoding; it was left out."},
    {"MSG46", "The settings could not be written to \"%1\"."},
    {"MSG47", "The start magazine number is below 0."},
    {"MSG48",
     "The name of magazine %1 holds a double quote or a line break, which the file cannot hold."},
    {"MSG49", "The name of magazine %1 cannot be written in the file's encoding (%2)."},
    {"MSG50", "No free backup name was found next to the file."},
    {"MSG51", "The file could not be kept as the backup \"%1\": %2 Nothing was written."},
    {"MSG52", "The file \"%1\" cannot be written: %2"},
    {"MSG53",
     "Neither the text editor \"%1\" (key Text Editer in Pelkano.INI) nor the desktop's default "
     "application (%2) could be started to open \"%3\"."},
    {"MSG54",
     "The file \"%1\" has been changed by another program since it was read. Save anyway, keeping "
     "the changed file as a backup?"},
    {"MSG60", "No file name is given."},
    {"MSG61", "The name is not a valid file name."},
    {"MSG62", "It is a folder."},
    {"MSG63", "It is not a regular file."},
    {"MSG64", "Permission denied."},
    {"MSG65", "No such file or folder."},
    {"MSG66", "The disk is full."},
    {"MSG67", "The file system is read-only."},
    {"MSG68", "The name is too long."},
    {"MSG69", "Input/output error."},
    {"MSG70",
     "\"%1\" is not a usable text definition file (it needs [Config] Version and the kind texts "
     "CUT ... T-T in [STRING]). The language file was not changed."},
    {"MSG71", "The settings could not be written to \"%1\". The language file was not changed."},
    {"MSG72",
     "A file name holding a line break cannot be recorded. The language file was not changed."},
    {"MSG80",
     "Magazine numbers run only up to %1: the tools do not fit from magazine %2 on. Nothing was "
     "pasted."},
    {"MSG81", "%1 tools would be replaced. Do you want to continue?"},
    {"MSG82", "The text holds no tool. Nothing was pasted."},
    {"MSG83", "The tools of %1 magazines will be deleted. Do you want to continue?"},
    {"MSG84", "The tool table has been changed. Do you want to save the changes?"},
    {"MSG85", "Discard the changes to this tool?"},
    {"MSG86",
     "The file \"%1\" is open in another Pelkano too (process %2). A save in one of them replaces "
     "what the other saved."},
    {"MSG87", "The text holds a format error at line %1: %2 Nothing was pasted."},
    {"MSG88", "Some lines of the text were read with warnings:"},
    {"MSG90", "edit of magazine %1"},
    {"MSG91", "new tool in magazine %1"},
    {"MSG92", "delete of magazine %1"},
    {"MSG93", "delete of %1 tools"},
    {"MSG94", "cut of magazines %1"},
    {"MSG95", "paste into magazines %1"},
    {"MSG96", "duplicate into magazines %1"},
    {"MSG97", "move to magazines %1"},
    {"MSG98", "swap of magazines %1 and %2"},
    {"MSG99", "copy to magazines %1"},
    {"MSG100", "the batch holder"},
    {"MSG105",
     "A comment line of magazine %1 cannot be written in the file's encoding; it was left out."},
    {"MSG120", "The file \"%1\" cannot be read as a tool library: %2"},
    {"MSG121", "The tool library \"%1\" was not found."},
    {"MSG122", "The tools were written to \"%1\"; the format carried every value."},
    {"MSG123", "The tools were written to \"%1\". The format could not carry:"},
    {"MSG124", "The export to \"%1\" could not be written: %2"},
    {"MSG125", "import of %1 tools"},
    {"MSG126", "The tool definition file \"%1\" cannot be read for the compare: %2"},
    {"MSG127", "The table holds no tool to export."},
    {"MSG128", "Select the tool library to import"},
    {"MSG129", "Export the tools"},
    {"MSG130", "Select the folder for the tool bits"},
    {"MSG131", "Select the tool definition file to compare with"},
    {"MSG132", "The tool library \"%1\" holds no tool."},
    {"MSG165", "The file's encoding (%1) cannot hold these characters of the name: %2"},
    {"MSG166",
     "The file will not keep holder stages %1: it ends the holder at the first stage that is "
     "narrower than the one below it or has a height below 0. Store all the same?"},
    {"MSG167",
     "Stage %1 will not be saved: the file ends the holder at the first stage that is narrower "
     "than the one below it or has a height below 0."},
    {"MSG168", "R is larger than D / 2: no tool has a corner radius beyond its half diameter."},
    {"MSG169", "The centre of the corner lies beyond the tool's axis."},
    {"MSG170", "The neck is shorter than the cutting length."},
    {"MSG171", "The holder's first stage is narrower than the shank it holds."},
    {"MSG185",
     "The file \"%1\" is not a text definition file. The program starts with its built-in "
     "English texts."},
    {"MSG186", "The settings could not be written to \"%1\": %2"},
    {"MSG187", "The settings file \"%1\" could not be created: %2 The settings are not kept."},
    {"MSG188", "Nothing was saved: the box \"%1\" needs a whole number from 1 to %2 (inclusive)."},
    {"MSG189",
     "The settings could not be written to \"%1\": %2 The language file was not changed."},
};

// Goes over text once and writes to out, so an inserted argument is never searched for
// placeholders itself: a path such as "a%2b" given for %1 comes out unchanged.
std::string Substitute(std::string_view text, std::initializer_list<std::string> args) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // One digit from 1 to 9 counts: "%12" is argument 1 followed by the character 2, while "%0" or
    // a % at the very end stays as it is. The length test comes first so that text[i + 1] is not
    // read past the end.
    if (c == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      const auto n = static_cast<size_t>(text[i + 1] - '1');
      // A number beyond the arguments leaves the placeholder standing: with two arguments, "%3"
      // appears in the result as written.
      if (n < args.size()) {
        out += *(args.begin() + n);
        // Steps over the digit; the loop's own ++i steps over the %.
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

// The [MSG] key of a system error the language file words, or nothing.
std::string_view ErrnoKey(int e) {
  // Some codes share a sentence: a path part that is no folder (ENOTDIR) reads as no such file, a
  // used-up quota (EDQUOT) as a full disk. EISDIR gives the key that FileReasonText uses for
  // FileProblem::IsFolder.
  switch (e) {
    case EACCES:
    case EPERM: return "MSG64";
    case ENOENT:
    case ENOTDIR: return "MSG65";
    case ENOSPC:
    case EDQUOT: return "MSG66";
    case EROFS: return "MSG67";
    case ENAMETOOLONG: return "MSG68";
    case EIO: return "MSG69";
    case EISDIR: return "MSG62";
    // The empty key sends FileReasonText on to strerror.
    default: return {};
  }
}

}  // namespace

std::string_view EnglishMsg(std::string_view key) {
  // Whole keys are compared from the top, so the table needs no order and "MSG4" does not find
  // "MSG40". The view returned points into the constant table and stays valid for the whole run.
  for (const auto& [k, text] : kEnglish) {
    if (k == key) return text;
  }
  return {};
}

std::string MsgText(const MessageTables* texts, std::string_view key,
                    std::initializer_list<std::string> args) {
  std::string text;
  if (texts) text = texts->GetMsg("MSG", key);
  // Only emptiness is tested, so null texts and a blank entry both end up with the English words.
  // If the table lacks the key too, the result is an empty string.
  if (text.empty()) text = std::string(EnglishMsg(key));
  // The arguments go in after the text is chosen, so a translation may put %2 before %1.
  return Substitute(text, args);
}

// The named problems return a sentence, or nothing for None; System leaves the switch and is
// worded from the errno value in failure.systemError.
std::string FileReasonText(const FileFailure& failure, const MessageTables* texts) {
  switch (failure.problem) {
    case FileProblem::None: return {};
    case FileProblem::EmptyName: return MsgText(texts, "MSG60");
    case FileProblem::InvalidName: return MsgText(texts, "MSG61");
    case FileProblem::IsFolder: return MsgText(texts, "MSG62");
    case FileProblem::NotAFile: return MsgText(texts, "MSG63");
    case FileProblem::System: break;
  }
  // EACCES, for example, gives MSG64, in English "Permission denied."
  if (std::string_view key = ErrnoKey(failure.systemError); !key.empty())
    return MsgText(texts, key);
  // The system's own words for the rest (English on most systems).
  std::string why = std::strerror(failure.systemError);
  // The reason is set inside other sentences, as in MSG51, where "Nothing was written." follows it
  // directly, so it has to end in a full stop like the reasons in the table. back() must not be
  // called on an empty string, hence the first test.
  if (!why.empty() && why.back() != '.') why += '.';
  return why;
}

std::string ReadFailureText(const std::string& path, const ReadReport& report,
                            const MessageTables* texts) {
  // For the path "a.tbl" and the system error ENOENT the English result is: The tool definition
  // file "a.tbl" cannot be read: No such file or folder.
  return MsgText(texts, "MSG41", {path, FileReasonText(report.failure, texts)});
}

std::string WriteFailureText(const std::string& path, const ToolWriteResult& result,
                             const MessageTables* texts) {
  switch (result.problem) {
    case WriteProblem::None: return {};
    case WriteProblem::StartMagazineNegative: return MsgText(texts, "MSG47");
    case WriteProblem::NameNotWritable:
      return MsgText(texts, "MSG48", {std::to_string(result.badMagazine)});
    case WriteProblem::NameNotEncodable:
      return MsgText(texts, "MSG49", {std::to_string(result.badMagazine), result.encodingName});
    case WriteProblem::NoBackupName: return MsgText(texts, "MSG50");
    case WriteProblem::BackupFailed:
      // %1 is the path in result.file, that of the backup, and not the parameter path, which names
      // the file being saved and is used only for MSG52.
      return MsgText(texts, "MSG51", {result.file.path, FileReasonText(result.file, texts)});
    // Both share MSG52; what sets them apart for the user is the reason taken from result.file.
    case WriteProblem::InvalidPath:
    case WriteProblem::CannotWrite: break;
  }
  return MsgText(texts, "MSG52", {path, FileReasonText(result.file, texts)});
}

std::string WriteNoteText(const WriteNote& note, const MessageTables* texts) {
  switch (note.kind) {
    // The code goes in as text already; the numbers of other notes pass through std::to_string, as
    // MsgText takes only strings.
    case WriteNoteKind::KindTextAsCode: return MsgText(texts, "MSG43", {note.text, note.code});
    case WriteNoteKind::MagazineLeftOut:
      return MsgText(texts, "MSG44",
                     {std::to_string(note.magazine), std::to_string(note.toolKind)});
    case WriteNoteKind::HeaderLeftOut: return MsgText(texts, "MSG45");
    case WriteNoteKind::CommentLeftOut:
      return MsgText(texts, "MSG105", {std::to_string(note.magazine)});
    // The words of the save's refusal of such a name.
    case WriteNoteKind::NameLeftOut:
      return MsgText(texts, "MSG48", {std::to_string(note.magazine)});
  }
  // Reached only by a kind outside the cases above, which then has no words.
  return {};
}

std::string SkippedSlotsText(const ReadReport& report, int16_t magazineMax,
                             const MessageTables* texts) {
  if (report.skippedSlots <= 0) return {};
  // With highestMagazine 120, magazineMax 99 and skippedSlots 3 the English text speaks of numbers
  // up to 120, only 99 slots and 3 tools not read.
  return MsgText(texts, "MSG40",
                 {std::to_string(report.highestMagazine), std::to_string(magazineMax),
                  std::to_string(report.skippedSlots)});
}

}  // namespace pelkano
