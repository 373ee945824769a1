#pragma once
// Tool libraries of other programs, in and out. A reader turns a source into SourceTools (in
// millimetres and the record's floats, with what could not be carried said per tool); the plan
// places them into a table; a writer turns slots into the files of a format.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "table/table_history.h"
#include "table/tool_table.h"

namespace pelkano::exchange {

enum class Format { Auto, Json, Csv, LinuxCnc, FreeCad, Fusion };
enum class Units { Millimetre, Inch };

// One tool as a source gives it, already mapped to a record.
struct SourceTool {
  std::optional<int> number;            // the source's tool number, the magazine number it asks for
  std::string sourceName;               // as the source names it, for the lines that report it
  ToolRecord record;                    // kind kKindEmpty when skipped
  std::vector<std::string> notCarried;  // "flutes 4", "vendor Acme": held by the source only
  std::vector<std::string> approximated;  // "D 0.2501 in -> 6.35254 mm": changed on the way in
  std::optional<std::string> skipped;     // why the tool is left out ("not importable: shape x")
  // The record fields the source gives, by the dump's names ("diameter", "arborD", or one value
  // "arborD[3]"); nullopt: all of them. A tool that updates one of the same kind changes only
  // these; the rest of record holds a new tool's values, for a slot that was empty.
  std::optional<std::vector<std::string>> carried;
};

struct SourceTools {
  std::vector<SourceTool> tools;  // in source order
  // Pelkano's own formats carry the table's batch arbor and start magazine too.
  bool hasTableValues = false;
  int16_t iniMagazine = 0;
  int16_t batchArborKind = 0;
  std::array<float, kArborDiameters> batchArborD{};
  std::array<float, kArborStages> batchArborH{};
  std::array<uint8_t, kArborStages> batchArborFlag{};
  // Pelkano's own formats: names kept at any length, as the table held them.
  bool ownFormat = false;
  std::vector<std::string> warnings;  // about the source as a whole (unknown CSV columns, ...)
  std::optional<std::string> error;   // unreadable or not of the format: nothing usable
};

struct ReadOptions {
  Format format = Format::Auto;
  Units units = Units::Millimetre;  // for sources that carry no unit (LinuxCNC)
};

// Reads a file, a FreeCAD library (.fctl), bit (.fctb) or folder of bits. error set when the
// source cannot be read or is not of the format; a missing source is error with missing = true.
struct ReadOutcome {
  SourceTools source;
  Format format = Format::Auto;  // the format read
  bool missing = false;
};
ReadOutcome ReadSource(const std::string& path, const ReadOptions& options);
Format FormatOf(const std::string& path, std::string_view head);  // by extension, then content

// Readers of one format from bytes (a folder's files are read by ReadSource).
SourceTools ReadPelkanoJson(std::string_view bytes);
SourceTools ReadCsv(std::string_view bytes);
SourceTools ReadLinuxCnc(std::string_view bytes, Units units);
SourceTools ReadFreeCadBit(std::string_view bytes);  // one .fctb
SourceTools ReadFusionJson(std::string_view bytes);
SourceTools ReadFusionTools(std::string_view zipBytes);  // .tools: the JSON zipped

// Stores a length or angle given in the source's unit into a record field, saying what changed
// (the inch conversion is exact in double, the float may not be).
float StoreValue(double value, Units units, const char* field, SourceTool& tool);

enum class PlanStatus { New, Changed, Unchanged, Conflict, Skipped };

struct PlanEntry {
  PlanStatus status = PlanStatus::New;
  int sourceIndex = 0;
  int slot = -1;                       // where it goes; -1 for skipped
  std::vector<std::string> changes;    // "D 6 -> 8", "name \"a\" -> \"b\""
  std::vector<std::string> placement;  // "number 5 taken; placed at 9", "name shortened"
  bool apply = true;                   // ticked: conflicts only with replace
};

struct PlanOptions {
  std::optional<int> at;  // magazine number of the first tool
  bool renumber = false;
  bool replace = false;
  const TextEncoding* encoding = nullptr;  // the table's file encoding, for names
};

// The batch arbor and start magazine of a source that carries them: taken when the table holds
// none (or the same), otherwise a conflict like a slot's.
struct TableValuesPlan {
  PlanStatus status = PlanStatus::Unchanged;
  std::vector<std::string> changes;  // "batch arbor kind 0 -> 1", "start magazine 0 -> 5"
  bool apply = false;
  BatchArbor arbor;
  int16_t iniMagazine = 0;
};

struct ImportPlan {
  std::vector<PlanEntry> entries;              // one per source tool, in source order
  std::vector<ToolRecord> records;             // the record each entry would store, same order
  std::optional<TableValuesPlan> tableValues;  // only for a source with hasTableValues
  // Entries of status Conflict not applied: import refuses to write then.
  size_t RefusedConflicts() const;
};

ImportPlan PlanImport(const ToolTable& table, const SourceTools& source, const PlanOptions& o);
// The report line of an entry and its indented detail lines, as import prints them.
std::vector<std::string> PlanLines(const ImportPlan& plan, const SourceTools& source, size_t i);
// The same for the table values: "CHANGED table start magazine 0 -> 5"; empty without them.
std::vector<std::string> TableValuesLines(const ImportPlan& plan);
const char* StatusText(PlanStatus status);  // "NEW", "CHANGED", ...
// Stores the entries with apply set (and the batch arbor when the table values apply) as one
// step of the history; the slots stored, ascending. The start magazine is left to the caller:
// the list keeps its own, outside the history.
std::vector<int> ApplyImport(ToolTable& table, TableHistory& history, const ImportPlan& plan,
                             const std::string& label);

struct ExportFile {
  std::string path;  // relative to the output (empty: the output itself)
  std::string bytes;
};
struct ExportOptions {
  Format format = Format::Json;
  Units units = Units::Millimetre;
  bool withZ = true;  // LinuxCNC: the projection length as Z
};
struct Exported {
  std::vector<ExportFile> files;
  std::vector<std::string> lost;  // "12: holder stages", one per tool and field the format lacks
};
// slots empty: every used slot of the table.
Exported ExportTable(const ToolTable& table, std::span<const int> slots, const ExportOptions& o);

struct DiffLine {
  int magazine = 0;  // 0: the table's own values (batch arbor, start magazine)
  std::string text;  // "D 6 -> 8", "only in B"; for 0 "batch arbor: ..." or "start magazine: ..."
};
// Lines for the magazines in ascending order, the table's own values first.
std::vector<DiffLine> DiffTables(const ToolTable& a, const ToolTable& b);

}  // namespace pelkano::exchange
