// import, export and diff: the tool libraries of other programs, and the compare of two tables.
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/failure_texts.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "cli/tool_setup.h"
#include "common/text_file.h"
#include "exchange/exchange.h"
#include "exchange/pelkano_json.h"
#include "toolfile/reader.h"
#include "toolfile/writer.h"

namespace pelkano::cli {

namespace {

using exchange::Format;
using exchange::Units;

// These numbers are repeated as text in the usage of main.cpp, for import. RunExport also uses
// kSourceUnreadable, for a table that it cannot read.
inline constexpr int kSourceMissing = 1;
inline constexpr int kSourceUnreadable = 2;
inline constexpr int kConflicts = 3;

// Messages go to stderr, so that stdout carries nothing but import's plan or diff's result and can
// be piped on.
void Say(const std::string& text) { std::fprintf(stderr, "pelkano-tool: %s\n", text.c_str()); }

// Both the check of --format and the later conversion come through here. They must pass the same
// autoTaken, since the commands dereference the result without testing it. With autoTaken false,
// "auto" falls through to nullopt like any unknown word.
std::optional<Format> FormatNamed(const std::string& name, bool autoTaken) {
  if (name == "auto" && autoTaken) return Format::Auto;
  if (name == "json") return Format::Json;
  if (name == "csv") return Format::Csv;
  if (name == "linuxcnc") return Format::LinuxCnc;
  if (name == "freecad") return Format::FreeCad;
  if (name == "fusion") return Format::Fusion;
  return std::nullopt;
}

// The switch has no default, so a compiler that warns of unhandled enumerators points here when a
// format is added. The empty string after it only serves a value outside the enumeration.
const char* FormatName(Format f) {
  switch (f) {
    case Format::Auto: return "auto";
    case Format::Json: return "json";
    case Format::Csv: return "csv";
    case Format::LinuxCnc: return "linuxcnc";
    case Format::FreeCad: return "freecad";
    case Format::Fusion: return "fusion";
  }
  return "";
}

OptionRule FormatOption(bool autoTaken) {
  return Valued(
      "--format",
      [autoTaken](const std::string& v) -> std::optional<std::string> {
        // The sense is turned round here: a format found means no complaint, so nullopt goes back
        // and ParseArgs takes the value.
        if (FormatNamed(v, autoTaken)) return std::nullopt;
        return std::string("--format takes ") + (autoTaken ? "auto, " : "") +
               "json, csv, linuxcnc, freecad or fusion, not \"" + v + "\"";
      },
      "a format");
}

OptionRule UnitsOption() {
  return Valued(
      "--units",
      [](const std::string& v) -> std::optional<std::string> {
        if (v == "mm" || v == "inch") return std::nullopt;
        return "--units takes mm or inch, not \"" + v + "\"";
      },
      "mm or inch");
}

Units UnitsOf(const ParsedArgs& p) {
  // Only "inch" has to be tested, because UnitsOption has already refused any word but mm and
  // inch. Without the option the result is millimetres.
  return p.Value("--units").value_or("mm") == "inch" ? Units::Inch : Units::Millimetre;
}

// Reads a table file as every command does; the status to exit with when it cannot be used,
// with its message said. A missing file is the caller's to judge (missingOk).
std::optional<int> ReadTable(const std::string& file, ToolSetup& s, bool missingOk,
                             int unreadableStatus, bool* missing = nullptr) {
  ReadReport report;
  const ReadResult result = ReadToolFile(file, s.table, s.codePage, &report);
  // A missing file is settled before the report is looked at. With missingOk the caller gets
  // nullopt, the same as after a good read, and can tell the two apart only through *missing.
  if (result == ReadResult::NoSuchFile) {
    if (missing) *missing = true;
    if (missingOk) return std::nullopt;
    Say(file + ": no such file");
    // A missing file has its own status and does not use unreadableStatus. RunDiff is the caller
    // that drops this difference and exits with 2 for both.
    return CodeOf(result);
  }
  PrintReadWarnings(file, report);
  // A failure noted in the report is asked for before the result, as it has its own text. Any
  // other result but Read is then told as a format error.
  if (report.failure) {
    Say(ReadFailureText(file, report, nullptr));
    return unreadableStatus;
  }
  if (result != ReadResult::Read) {
    Say(file + ": " + FormatErrorText(report));
    return unreadableStatus;
  }
  // Skipped slots are only told. The read still counts as good, and the command goes on with the
  // slots that were taken.
  if (std::string skipped = SkippedSlotsText(report, s.table.magazineMax(), nullptr);
      !skipped.empty())
    Say(skipped);
  return std::nullopt;
}

std::optional<int> PositiveMagazine(const std::string& v) {
  // The limit of five characters keeps std::stoi from throwing, as 99999 still fits an int. Digits
  // only means that "+5" and "-5" are refused, while "00012" passes and gives 12.
  if (v.empty() || v.size() > 5 || v.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  const int n = std::stoi(v);
  if (n < 1 || n > 32767) return std::nullopt;
  return n;
}

// Writes the table with the backup rules; the status.
int WriteTable(const std::string& path, ToolSetup& s) {
  // The start magazine is taken from the table at this moment, so RunImport has to set iniMagazine
  // before it calls this.
  const ToolWriteOptions options{&s.kinds, s.headerText, s.table.iniMagazine};
  ToolWriteResult written = WriteToolFile(path, s.table, options);
  if (!written.ok) {
    Say(WriteFailureText(path, written, nullptr));
    return kCannotWrite;
  }
  for (const auto& note : written.notes) Say(WriteNoteText(note, nullptr));
  if (!written.backupPath.empty()) Say("the old " + path + " was kept as " + written.backupPath);
  return 0;
}

}  // namespace

// Target and source are both read and the whole plan is made before the table is touched, and the
// file is written as the very last step. Each earlier return therefore leaves the target file as
// it was.
CommandResult RunImport(const std::vector<std::string>& args) {
  const CommandSyntax syntax{
      .options = {Valued("--into", nullptr, "a file name"), FormatOption(true),
                  Valued(
                      "--at",
                      [](const std::string& v) -> std::optional<std::string> {
                        if (PositiveMagazine(v)) return std::nullopt;
                        return "--at needs a magazine number from 1 to 32767, not \"" + v + "\"";
                      },
                      "a magazine number"),
                  Flag("--renumber"), UnitsOption(), Flag("--replace"), Flag("--dry-run"),
                  Valued("--out", nullptr, "a file name"), MagazineMaxOption(), Valued("--texts")},
      .positional = {.count = 1, .missing = "one source expected"}};
  const ParsedArgs p = ParseArgs(syntax, args);
  if (p.error) {
    Say(*p.error);
    return UsageError();
  }
  const std::optional<std::string> into = p.Value("--into");
  // "--into=" gets through ParseArgs with an empty value, because the option has no check, so
  // emptiness is tested here too.
  if (!into || into->empty()) {
    Say("import needs --into FILE.TTL");
    return UsageError();
  }
  auto s = PrepareTable(MagazineMaxOf(p), p.Value("--texts"));
  if (!s) return UsageError();
  const std::string& sourcePath = p.positional[0];

  bool newTable = false;
  // A target that does not exist yet is allowed and is remembered in newTable. One that exists but
  // cannot be read ends the run, as writing would replace contents that were never loaded.
  if (auto status = ReadTable(*into, *s, true, kCannotWrite, &newTable)) {
    Say("nothing written");
    return ExitStatus(*status);
  }
  exchange::ReadOptions readOptions;
  // The dereference relies on FormatOption(true) having checked the same word. The default "auto"
  // is likewise known only when the second argument is true.
  readOptions.format = *FormatNamed(p.Value("--format").value_or("auto"), true);
  readOptions.units = UnitsOf(p);
  const exchange::ReadOutcome read = exchange::ReadSource(sourcePath, readOptions);
  if (read.missing) {
    Say(sourcePath + ": no such file");
    return ExitStatus(kSourceMissing);
  }
  if (read.source.error) {
    Say(sourcePath + ": " + *read.source.error);
    return ExitStatus(kSourceUnreadable);
  }
  for (const auto& w : read.source.warnings) Say(sourcePath + ": " + w);

  exchange::PlanOptions planOptions;
  if (auto at = p.Value("--at")) planOptions.at = PositiveMagazine(*at);
  planOptions.renumber = p.Has("--renumber");
  planOptions.replace = p.Has("--replace");
  planOptions.encoding = &s->table.fileEncoding;
  const exchange::ImportPlan plan = exchange::PlanImport(s->table, read.source, planOptions);
  // The plan is printed ahead of the conflict and dry-run tests, so a refused import and a dry run
  // show it as well.
  for (const auto& line : exchange::TableValuesLines(plan)) std::printf("%s\n", line.c_str());
  for (size_t i = 0; i < plan.entries.size(); ++i)
    for (const auto& line : exchange::PlanLines(plan, read.source, i))
      std::printf("%s\n", line.c_str());
  // stdout may be buffered while stderr is not. Without the flush the messages below could appear
  // ahead of the plan when both go to one place.
  std::fflush(stdout);

  // A single refused conflict stops the whole import, not just its entry. The test stands before
  // --dry-run, so a dry run with conflicts also exits with 3 and a script can use it as a check.
  if (const size_t conflicts = plan.RefusedConflicts(); conflicts > 0) {
    Say(std::to_string(conflicts) + (conflicts == 1 ? " conflict" : " conflicts") +
        " without --replace: nothing written");
    return ExitStatus(kConflicts);
  }
  if (p.Has("--dry-run")) {
    Say("dry run: nothing written");
    return ExitStatus(0);
  }
  // The history starts empty and serves only to tell whether ApplyImport changed anything: CanUndo
  // is asked for below.
  TableHistory history;
  const std::vector<int> stored = exchange::ApplyImport(s->table, history, plan, "import");
  bool startChanged = false;
  // The start magazine is compared and set apart from the history. startChanged makes an import
  // that alters nothing else still count as a change and get written.
  if (plan.tableValues && plan.tableValues->apply &&
      s->table.iniMagazine != plan.tableValues->iniMagazine) {
    s->table.iniMagazine = plan.tableValues->iniMagazine;
    startChanged = true;
  }
  const std::optional<std::string> out = p.Value("--out");
  // Without --out an unchanged table is not written, and a new one is not created. With --out the
  // file is written even then, since the caller asked for a result under that name.
  if (!out && !history.CanUndo() && !startChanged) {
    Say("nothing to change: " + *into + (newTable ? " not made" : " not written"));
    return ExitStatus(0);
  }
  return ExitStatus(WriteTable(out ? *out : *into, *s));
}

CommandResult RunExport(const std::vector<std::string>& args) {
  const CommandSyntax syntax{
      .options = {FormatOption(false), Valued("--out", nullptr, "a file or folder name"),
                  Flag("--no-z"), UnitsOption(), MagazineMaxOption(), Valued("--texts")},
      .positional = {.count = 1, .missing = "one file expected"}};
  const ParsedArgs p = ParseArgs(syntax, args);
  if (p.error) {
    Say(*p.error);
    return UsageError();
  }
  const std::optional<std::string> format = p.Value("--format");
  const std::optional<std::string> out = p.Value("--out");
  // Both options are required, which ParseArgs does not know, and a missing --format is told first
  // when both are absent.
  if (!format || !out || out->empty()) {
    Say(!format ? "export needs --format" : "export needs --out PATH");
    return UsageError();
  }
  auto s = PrepareTable(MagazineMaxOf(p), p.Value("--texts"));
  if (!s) return UsageError();
  const std::string& file = p.positional[0];
  if (auto status = ReadTable(file, *s, false, kSourceUnreadable)) {
    Say("nothing written");
    return ExitStatus(*status);
  }
  exchange::ExportOptions options;
  // The false matches FormatOption(false) above: an export has to name its format, so "auto" never
  // gets this far.
  options.format = *FormatNamed(*format, false);
  options.units = UnitsOf(p);
  options.withZ = !p.Has("--no-z");
  const exchange::Exported exported = exchange::ExportTable(s->table, {}, options);
  if (exported.files.empty()) {
    Say(std::string("the ") + FormatName(options.format) + " export gave no file: nothing written");
    return ExitStatus(kCannotWrite);
  }
  // The files are written one after another, and the first failure ends the run. Those already
  // written stay in place.
  for (const exchange::ExportFile& f : exported.files) {
    std::string path = *out;
    // An empty path in the export means that --out names the file itself. Otherwise --out is a
    // folder: with --out lib and a path of a/b the file becomes lib/a/b, and the folder lib/a is
    // made first.
    if (!f.path.empty()) {
      // A format of several files writes them into the folder OUT.
      const std::filesystem::path target = std::filesystem::path(*out) / f.path;
      std::error_code ec;
      // With an error code the call reports a failure instead of throwing, and folders that
      // already exist are no error.
      std::filesystem::create_directories(target.parent_path(), ec);
      if (ec) {
        Say(target.parent_path().string() + ": " + ec.message() + "; not written");
        return ExitStatus(kCannotWrite);
      }
      path = target.string();
    }
    const WriteResult w = WriteFileAtomic(path, f.bytes);
    if (!w.ok) {
      Say(path + ": " + FileReasonText(w.failure, nullptr) + "; not written");
      return ExitStatus(kCannotWrite);
    }
  }
  // One line per tool: "12: radius, cutLength".
  std::string line;
  std::string magazine;
  for (const auto& lost : exported.lost) {
    // Entries for one magazine are joined only when they follow each other. "12: radius" and then
    // "12: cutLength" has m equal to "12" both times, and colon + 2 skips the colon and the blank,
    // which leaves "cutLength" to append.
    const size_t colon = lost.find(": ");
    const std::string m = colon == std::string::npos ? std::string() : lost.substr(0, colon);
    // An entry without ": " has an empty m and is not joined to the one before it. That also keeps
    // colon + 2 from being reached with npos.
    if (!line.empty() && m == magazine && !m.empty()) {
      line += ", " + lost.substr(colon + 2);
      continue;
    }
    // A line is held back until an entry of another group arrives, so the last one is still
    // waiting after the loop and is said there.
    if (!line.empty())
      Say(std::string("not carried in ") + FormatName(options.format) + ": " + line);
    line = lost;
    magazine = m;
  }
  if (!line.empty()) Say(std::string("not carried in ") + FormatName(options.format) + ": " + line);
  return ExitStatus(0);
}

CommandResult RunDiff(const std::vector<std::string>& args) {
  const CommandSyntax syntax{.options = {Flag("--json"), MagazineMaxOption(), Valued("--texts")},
                             .positional = {.count = 2, .missing = "two files expected"}};
  const ParsedArgs p = ParseArgs(syntax, args);
  if (p.error) {
    Say(*p.error);
    return UsageError();
  }
  auto a = PrepareTable(MagazineMaxOf(p), p.Value("--texts"));
  if (!a) return UsageError();
  // The copy is made before either file is read, so both tables start from the same prepared state
  // and the second takes over nothing from the first.
  ToolSetup b = *a;
  constexpr int kCannotRead = 2;
  // When the first file fails the second is not read. The status is 2 even for a missing file,
  // because 1 already means that the tables differ.
  if (ReadTable(p.positional[0], *a, false, kCannotRead) ||
      ReadTable(p.positional[1], b, false, kCannotRead))
    return ExitStatus(kCannotRead);
  const std::vector<exchange::DiffLine> lines = exchange::DiffTables(a->table, b.table);
  if (p.Has("--json")) {
    nlohmann::ordered_json j;
    j["equal"] = lines.empty();
    auto list = nlohmann::ordered_json::array();
    // The two inner pairs each begin with a string, so nlohmann::json makes an object of them and
    // not a nested array.
    for (const auto& l : lines) list.push_back({{"magazine", l.magazine}, {"text", l.text}});
    j["differences"] = std::move(list);
    const std::string text = exchange::JsonLine(j);
    std::fwrite(text.data(), 1, text.size(), stdout);
  } else {
    for (const auto& l : lines) {
      // Magazine 0 marks a difference printed without a number in front. The JSON form keeps it as
      // "magazine": 0.
      if (l.magazine == 0) {
        std::printf("%s\n", l.text.c_str());
      } else {
        std::printf("%d: %s\n", l.magazine, l.text.c_str());
      }
    }
  }
  // As with the diff tool, the status alone answers whether the two are equal, with or without
  // --json.
  return ExitStatus(lines.empty() ? 0 : 1);
}

}  // namespace pelkano::cli
