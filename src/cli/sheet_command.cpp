// pelkano-tool sheet: the tool sheets of a tool file as a PDF or one SVG per page, as the list
// window's Export PDF writes them.
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/sheet_request.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "cli/session_options.h"
#include "common/text_file.h"
#include "editor/headless_program.h"
#include "editor/sheet_layout.h"
#include "render/sheet_painter.h"
#include "settings/settings.h"

namespace pelkano::cli {

namespace {

CommandResult Usage(const std::string& why) {
  std::fprintf(stderr, "pelkano-tool sheet: %s\n", why.c_str());
  return UsageError();
}

// Takes the whole text or nothing: from_chars accepts neither leading blanks nor a plus sign, and
// ptr must reach the end, so "6x" is refused although its 6 parses. A number too large for int
// comes back as an error in ec.
std::optional<int> PerPage(const std::string& text) {
  int n = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  if (n < kSheetPerPageMin || n > kSheetPerPageMax) return std::nullopt;
  return n;
}

}  // namespace

CommandResult RunSheet(const std::vector<std::string>& args) {
  // The sense is inverted here: nullopt means the value is good, a string is the complaint to
  // print.
  const auto perPage = [](const std::string& value) -> std::optional<std::string> {
    if (PerPage(value)) return std::nullopt;
    return "--per-page needs a whole number from " + std::to_string(kSheetPerPageMin) + " to " +
           std::to_string(kSheetPerPageMax);
  };
  const auto paper = [](const std::string& value) -> std::optional<std::string> {
    if (PaperNamed(value)) return std::nullopt;
    return "--paper is a4 or letter, not \"" + value + "\"";
  };
  const CommandSyntax syntax{
      .options = {Valued("--pdf", nullptr, "a file name"), Valued("--svg", nullptr, "a folder"),
                  Valued("--magazines"), Valued("--per-page", perPage), Valued("--paper", paper),
                  MagazineMaxOption(), Valued("--texts")},
      .positional = OneFile()};
  const ParsedArgs p = ParseArgs(syntax, args);
  if (p.error) return Usage(*p.error);
  const std::string file = p.positional[0];
  const std::string pdfPath = p.Value("--pdf").value_or(std::string());
  const std::string svgFolder = p.Value("--svg").value_or(std::string());
  // An option left out and one given as empty text look the same here. Giving both options is
  // allowed and writes both outputs.
  if (pdfPath.empty() && svgFolder.empty()) return Usage("--pdf OUT.pdf or --svg DIR is required");
  const std::optional<std::string> texts = p.Value("--texts");
  if (texts && !FileExists(*texts))
    return Usage("text definition file \"" + *texts + "\" not found");

  HeadlessProgram program(SessionOptions(file, texts, MagazineMaxOf(p)));
  if (!program.Start()) {
    for (const CollectedMessage& m : program.messages())
      std::fprintf(stderr, "pelkano-tool sheet: %s\n", m.text.c_str());
    return ExitStatus(1);
  }
  ListCommands& list = program.list();
  // A started program does not yet mean a file that was read, so the read is tested apart. The
  // messages go out first; ReadStatus then adds its own line when the file is missing.
  if (list.lastReadResult() != ReadResult::Read) {
    for (const CollectedMessage& m : program.messages())
      std::fprintf(stderr, "pelkano-tool sheet: %s\n", m.text.c_str());
    return ExitStatus(ReadStatus(list, file, "sheet"));
  }
  const AppState& state = program.state();

  SheetRequest request;
  if (const std::optional<std::string> chosen = p.Value("--magazines")) {
    // The selection is resolved against the loaded table, so a bad --magazines text is refused
    // only at this point, after the read.
    std::optional<std::vector<int>> named = MagazineSelection(state.table, *chosen);
    if (!named) return Usage("--magazines needs numbers and ranges such as 1-20,25");
    request.slots = std::move(*named);
  } else {
    request.slots = UsedSlots(state.table);
  }
  request.fileName = FileNameOf(file).empty() ? file : FileNameOf(file);
  request.date = TodayText();
  request.machine = SheetMachine(state.settings());
  // The dereferences here and for perPage below have no check of their own; they rely on the paper
  // and perPage checks handed to the syntax having refused other values.
  request.paper = p.Value("--paper") ? *PaperNamed(*p.Value("--paper")) : LocalePaper();
  if (const std::optional<std::string> n = p.Value("--per-page")) request.perPage = *PerPage(*n);

  const FontSession fonts;
  // request is moved from here and must not be used afterwards. source holds a reference to sheet,
  // so sheet has to outlive both exports.
  const SheetDocument sheet(state.table, state.texts, state.kindTexts, std::move(request));
  const SheetPageSource source = [&sheet](int index) { return sheet.Page(index); };
  const auto fail = [](const std::string& why) {
    std::fprintf(stderr, "pelkano-tool sheet: %s\n", why.c_str());
    return ExitStatus(kCannotWrite);
  };
  // A failed PDF ends the command before an SVG is written; a failed SVG export leaves the
  // finished PDF in place.
  if (!pdfPath.empty()) {
    const ExportResult written =
        ExportSheetPdf(sheet.pageCount(), source, pdfPath, sheet.fileName());
    if (!written.ok) return fail(written.error);
  }
  if (!svgFolder.empty()) {
    const ExportResult written = ExportSheetSvgs(sheet.pageCount(), source, svgFolder);
    if (!written.ok) return fail(written.error);
  }
  return ExitStatus(0);
}

}  // namespace pelkano::cli
