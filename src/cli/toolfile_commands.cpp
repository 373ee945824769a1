// dump, normalize and check: the tool definition file reader and writer on the command line.
// The defaults come from the program folder as at start-up, read without writing anything there.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/app_state.h"
#include "app/failure_texts.h"
#include "app/program_folder.h"
#include "app/startup.h"
#include "cli/commands.h"
#include "cli/drawing_output.h"
#include "cli/options.h"
#include "cli/tool_setup.h"
#include "common/numbers.h"
#include "editor/plausibility.h"
#include "exchange/pelkano_json.h"
#include "settings/settings.h"
#include "texts/messages.h"
#include "toolfile/layout.h"
#include "toolfile/reader.h"
#include "toolfile/writer.h"

namespace pelkano::cli {

namespace {

// The words after the command, parsed. An unset magazineMax or texts leaves the choice to
// PrepareTable, which then looks in the program folder.
struct Options {
  std::vector<std::string> files;
  std::optional<int16_t> magazineMax;
  std::optional<std::string> texts;
};

void Usage(const std::string& why) { std::fprintf(stderr, "pelkano-tool: %s\n", why.c_str()); }

// Parses the words after the command; nullopt after printing why on a usage error.
std::optional<Options> Parse(const std::vector<std::string>& args, size_t fileCount) {
  // fileCount also picks the wording for missing files: 1 for dump and check, 2 for normalize's
  // input and output.
  const CommandSyntax syntax{
      .options = {MagazineMaxOption(), Valued("--texts")},
      .positional = {.count = fileCount,
                     .missing = fileCount == 1 ? "one file expected"
                                               : "an input and an output file expected"}};
  ParsedArgs p = ParseArgs(syntax, args);
  if (p.error) {
    Usage(*p.error);
    return std::nullopt;
  }
  // The braces evaluate left to right, so positional is already moved out when the other two are
  // read from p; they must not depend on it.
  return Options{std::move(p.positional), MagazineMaxOf(p), p.Value("--texts")};
}

std::optional<ToolSetup> Prepare(const Options& o) { return PrepareTable(o.magazineMax, o.texts); }

}  // namespace

// Fills a ToolSetup in a fixed order: the code page first, as LoadMsgFile takes it, then the empty
// table, then the texts. Only a texts file named by the caller and not found gives nullopt; when
// the one chosen from the program folder does not load, the kind codes serve as keywords.
std::optional<ToolSetup> PrepareTable(const std::optional<int16_t>& slotCount,
                                      const std::optional<std::string>& texts) {
  ToolSetup s;
  const std::string folder = ProgramFolderToRead();
  // Peek only: a command-line tool must not create or change the program's settings file.
  const Settings settings(folder + kIniFileName);
  s.codePage = settings.CodePage();
  // The caller's count wins, then Magazine Max from the settings, then kDefaultMagazineMax when
  // the setting gives no count.
  const int16_t magazineMax =
      slotCount
          ? *slotCount
          : MagazineCountOf(settings.Peek("Config", "Magazine Max")).value_or(kDefaultMagazineMax);
  MakeEmptyTable(s.table, magazineMax);

  std::string msgPath;
  if (texts) {
    msgPath = *texts;
    if (!FileExists(msgPath)) {
      Usage("text definition file \"" + msgPath + "\" not found");
      return std::nullopt;
    }
  } else {
    msgPath = ChooseMsgFile(folder, settings);
  }
  MessageTables tables;
  if (LoadMsgFile(msgPath, tables, s.codePage) == 0) {
    s.kinds = LoadStringTables(tables);
    s.headerText = tables.GetMsg("String", "Str80");
  } else {
    std::fprintf(stderr,
                 "pelkano-tool: no text definition file at \"%s\"; using the three-letter kind "
                 "keywords and no header text\n",
                 msgPath.c_str());
    // The keywords sit one place higher than the codes: kKindCodes[0] goes to kindKeyword[1], and
    // entry 0 is not touched.
    for (size_t k = 0; k < kKindCount; ++k) s.kinds.kindKeyword[k + 1] = toolfile::kKindCodes[k];
  }
  return s;
}

namespace {

// A negative kind marks an empty slot, so kinds 3, -1 and 0 count as 2 tools.
size_t ToolCount(const ToolTable& t) {
  size_t n = 0;
  for (const auto& r : t.records) n += r.kind >= 0 ? 1 : 0;
  return n;
}

}  // namespace

std::string FormatErrorText(const ReadReport& report) {
  return "format error at line " + std::to_string(report.errorLine) + ", column " +
         std::to_string(report.errorColumn) + ": " + report.errorText;
}

// On stderr, so that dump's output stays JSON and a script's log keeps what the read left out.
void PrintReadWarnings(const std::string& file, const ReadReport& report) {
  for (const auto& w : report.warnings)
    std::fprintf(stderr, "pelkano-tool: %s:%ld: %s\n", file.c_str(), w.line, w.text.c_str());
  if (report.moreWarnings > 0)
    std::fprintf(stderr, "pelkano-tool: %s: %ld more warnings not listed\n", file.c_str(),
                 report.moreWarnings);
}

namespace {

// The values that cannot make a real tool, per magazine. A holder stage the file does not keep
// is never read, so no stage doubt comes from a file.
void PrintDoubts(const ToolTable& table) {
  // Records are indexed from 0 and magazines numbered from 1: a doubt in records[4] is printed for
  // magazine 5.
  for (size_t slot = 0; slot < table.records.size(); ++slot) {
    for (const Doubt& d : ToolDoubts(table.records[slot]))
      std::printf("magazine %zu: %s\n", slot + 1, DoubtText(d, nullptr).c_str());
  }
}

}  // namespace

// Gives the folder to read from without creating it. When seed is set and the folder is not there
// yet, the shipped folder stands in. The error_code overload reports a failed test as false
// instead of throwing, so with seed set a folder that cannot be examined also leads to shippedDir.
std::string ProgramFolderToRead() {
  const FolderChoice choice = ProgramFolderOfThisProcess();
  std::error_code ec;
  if (choice.seed && !std::filesystem::is_directory(choice.folder, ec)) return choice.shippedDir;
  return choice.folder;
}

// Puts one JSON object on stdout for each outcome past the usage checks, and repeats the read
// result as the exit status. Messages for people go to stderr.
CommandResult RunDump(const std::vector<std::string>& args) {
  auto o = Parse(args, 1);
  if (!o) return UsageError();
  auto s = Prepare(*o);
  if (!s) return UsageError();
  ReadReport report;
  const std::string& file = o->files[0];
  const ReadResult result = ReadToolFile(file, s->table, s->codePage, &report);
  if (result == ReadResult::NoSuchFile) {
    std::fprintf(stderr, "pelkano-tool: %s: no such file\n", file.c_str());
    // The literal has to agree with the status returned below it.
    std::puts("{\"result\": 1}");
    return ExitStatus(CodeOf(result));
  }
  if (report.failure)
    std::fprintf(stderr, "pelkano-tool: %s\n", ReadFailureText(file, report, nullptr).c_str());
  PrintReadWarnings(file, report);
  // A failed read is dumped as well, with the tools the table holds at that point; the error
  // object added below tells it from a complete one.
  nlohmann::ordered_json j = exchange::TableJson(s->table, CodeOf(result), {});
  if (result == ReadResult::Failed) {
    j["error"] = {
        {"line", report.errorLine}, {"column", report.errorColumn}, {"text", report.errorText}};
  }
  // Texts are valid UTF-8 after decoding; replace rather than throw should one ever not be.
  const std::string out = JsonLine(j);
  std::fwrite(out.data(), 1, out.size(), stdout);
  return ExitStatus(CodeOf(result));
}

// Reads one file and writes its table to another. Each way the read can fail returns before
// WriteToolFile, so the write starts only after a read to the end.
CommandResult RunNormalize(const std::vector<std::string>& args) {
  auto o = Parse(args, 2);
  if (!o) return UsageError();
  auto s = Prepare(*o);
  if (!s) return UsageError();
  ReadReport report;
  const std::string& in = o->files[0];
  const std::string& out = o->files[1];
  const ReadResult result = ReadToolFile(in, s->table, s->codePage, &report);
  if (result == ReadResult::NoSuchFile) {
    std::fprintf(stderr, "pelkano-tool: %s: no such file\n", in.c_str());
    return ExitStatus(CodeOf(result));
  }
  PrintReadWarnings(in, report);
  if (report.failure) {
    std::fprintf(stderr, "pelkano-tool: %s Nothing was written.\n",
                 ReadFailureText(in, report, nullptr).c_str());
    return ExitStatus(CodeOf(result));
  }
  if (result != ReadResult::Read) {
    // A half-read table is not written: the output would silently lack the rest of the file.
    std::fprintf(stderr, "pelkano-tool: %s: %s; nothing written\n", in.c_str(),
                 FormatErrorText(report).c_str());
    return ExitStatus(CodeOf(result));
  }
  if (std::string skipped = SkippedSlotsText(report, s->table.magazineMax(), nullptr);
      !skipped.empty())
    std::fprintf(stderr, "pelkano-tool: %s\n", skipped.c_str());
  // options points into s, so s must stay alive and unmoved until WriteToolFile returns.
  const ToolWriteOptions options{&s->kinds, s->headerText, s->table.iniMagazine};
  ToolWriteResult written = WriteToolFile(out, s->table, options);
  if (!written.ok) {
    std::fprintf(stderr, "pelkano-tool: %s\n", WriteFailureText(out, written, nullptr).c_str());
    return ExitStatus(kCannotWrite);
  }
  for (const auto& note : written.notes)
    std::fprintf(stderr, "pelkano-tool: %s\n", WriteNoteText(note, nullptr).c_str());
  if (!written.backupPath.empty())
    std::fprintf(stderr, "pelkano-tool: the old %s was kept as %s\n", out.c_str(),
                 written.backupPath.c_str());
  return ExitStatus(0);
}

// Reports on a file without writing one. Its findings go to stdout, and once the file is read the
// exit status depends on the read result alone: warnings, doubts and skipped tools do not change
// it.
CommandResult RunCheck(const std::vector<std::string>& args) {
  auto o = Parse(args, 1);
  if (!o) return UsageError();
  auto s = Prepare(*o);
  if (!s) return UsageError();
  ReadReport report;
  const std::string& file = o->files[0];
  const ReadResult result = ReadToolFile(file, s->table, s->codePage, &report);
  for (const auto& w : report.warnings) std::printf("%ld: %s\n", w.line, w.text.c_str());
  std::string summary = file + ": ";
  if (result == ReadResult::NoSuchFile) {
    summary += "no such file";
  } else if (report.failure) {
    // Replaces the file name prefix instead of adding to it, since ReadFailureText is given the
    // file itself.
    summary = ReadFailureText(file, report, nullptr);
  } else {
    summary += result == ReadResult::Read ? "read to the end" : FormatErrorText(report);
    // The total includes warnings that were counted but not kept: 100 kept and 20 more give "120
    // warnings (20 not listed)".
    summary += "; " + std::to_string(ToolCount(s->table)) + " tools; " +
               std::to_string(report.warnings.size() + size_t(report.moreWarnings)) + " warnings";
    if (report.moreWarnings > 0)
      summary += " (" + std::to_string(report.moreWarnings) + " not listed)";
  }
  std::printf("%s\n", summary.c_str());
  // Doubts are printed after a format error too, for the tools the table holds by then.
  if (result != ReadResult::NoSuchFile && !report.failure) PrintDoubts(s->table);
  if (report.skippedSlots > 0)
    std::printf("%s: %ld tools beyond the %d slots not read, magazine numbers up to %ld\n",
                file.c_str(), report.skippedSlots, int(s->table.magazineMax()),
                report.highestMagazine);
  return ExitStatus(CodeOf(result));
}

}  // namespace pelkano::cli
