// pelkano-tool render: the program without a display opens one magazine of a tool file as the
// list window's details and edit opens it (or clicks its row for the preview) and prints the
// editor's controls and the drawing as the user would see them.
#include <charconv>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "cli/commands.h"
#include "cli/drawing_output.h"
#include "cli/editor_json.h"
#include "cli/options.h"
#include "cli/session_options.h"
#include "common/numbers.h"
#include "common/text_file.h"
#include "editor/headless_program.h"

namespace pelkano::cli {

namespace {

using nlohmann::ordered_json;

constexpr double kMaxViewSize = 20000;

struct RenderOptions {
  std::string file;
  std::optional<long> magazine;
  bool preview = false;
  bool fields = false;
  bool record = false;
  bool dimensions = false;
  std::string svgPath;
  std::string pngPath;
  std::optional<double> width;
  std::optional<double> height;
  std::optional<int16_t> magazineMax;
  std::optional<std::string> texts;
  bool magazineOutOfRange = false;  // a whole number, but none a table can have
};

CommandResult Usage(const std::string& why) {
  std::fprintf(stderr, "pelkano-tool render: %s\n", why.c_str());
  return UsageError();
}

// A whole number in decimal; out of range when it is one but too large for any table.
std::optional<long> WholeNumber(const std::string& text, bool& outOfRange) {
  long n = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, n);
  if (ptr != end || text.empty()) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    outOfRange = true;
    return std::nullopt;
  }
  return ec == std::errc() ? std::optional<long>(n) : std::nullopt;
}

// The view size given, from 0 to kMaxViewSize.
OptionRule SizeOption(const char* name) {
  return Valued(name, [name](const std::string& value) -> std::optional<std::string> {
    const std::optional<double> v = ToNumber(value);
    if (v && *v >= 0 && *v <= kMaxViewSize) return std::nullopt;
    return std::string(name) + " needs a number from 0 to " + FormatDouble(kMaxViewSize);
  });
}

// nullopt and a usage message on a usage error.
std::optional<RenderOptions> Parse(const std::vector<std::string>& args) {
  const auto magazine = [](const std::string& value) -> std::optional<std::string> {
    bool outOfRange = false;
    if (WholeNumber(value, outOfRange) || outOfRange) return std::nullopt;
    return "--magazine needs a whole number, not \"" + value + "\"";
  };
  const CommandSyntax syntax{
      .options = {Flag("--preview"), Flag("--fields"), Flag("--record"), Flag("--dimensions"),
                  Valued("--magazine", magazine), Valued("--svg"), Valued("--png"),
                  SizeOption("--width"), SizeOption("--height"), MagazineMaxOption(),
                  Valued("--texts")},
      .positional = OneFile()};
  const ParsedArgs p = ParseArgs(syntax, args);
  if (p.error) {
    Usage(*p.error);
    return std::nullopt;
  }
  RenderOptions o;
  o.file = p.positional[0];
  // Each in turn, as one out of range is remembered past a later one.
  for (const std::string& value : p.Values("--magazine"))
    o.magazine = WholeNumber(value, o.magazineOutOfRange);
  o.preview = p.Has("--preview");
  o.fields = p.Has("--fields");
  o.record = p.Has("--record");
  o.dimensions = p.Has("--dimensions");
  o.svgPath = p.Value("--svg").value_or(std::string());
  o.pngPath = p.Value("--png").value_or(std::string());
  if (const std::optional<std::string> w = p.Value("--width")) o.width = ToNumber(*w);
  if (const std::optional<std::string> h = p.Value("--height")) o.height = ToNumber(*h);
  o.magazineMax = MagazineMaxOf(p);
  o.texts = p.Value("--texts");
  if (!o.magazine && !o.magazineOutOfRange) {
    Usage("--magazine N is required");
    return std::nullopt;
  }
  // Without an output option the controls are what the user sees.
  if (!o.fields && !o.record && o.svgPath.empty() && o.pngPath.empty()) o.fields = true;
  return o;
}

// The message boxes the program would have shown, one per line group on stderr.
void PrintMessages(const std::vector<CollectedMessage>& messages) {
  for (const CollectedMessage& m : messages) {
    std::string text = m.text;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
      text.replace(at, 2, "\n");
    if (m.buttons != MsgButtons::Ok) {
      const bool yes = m.answer == MsgResult::Yes || m.answer == MsgResult::Ok;
      text += yes ? " [answered yes]" : " [answered no]";
    }
    std::fprintf(stderr, "pelkano-tool render: %s\n", text.c_str());
  }
}

}  // namespace

CommandResult RunRender(const std::vector<std::string>& args) {
  const std::optional<RenderOptions> o = Parse(args);
  if (!o) return UsageError();
  if (o->texts && !FileExists(*o->texts))
    return Usage("text definition file \"" + *o->texts + "\" not found");

  HeadlessOptions h = SessionOptions(o->file, o->texts, o->magazineMax);
  double& width = o->preview ? h.previewWidth : h.viewWidth;
  double& height = o->preview ? h.previewHeight : h.viewHeight;
  width = o->width.value_or(width);
  height = o->height.value_or(height);

  HeadlessProgram program(std::move(h));
  if (!program.Start()) {
    PrintMessages(program.messages());
    return ExitStatus(1);
  }
  ListCommands& list = program.list();
  if (list.lastReadResult() != ReadResult::Read) {
    PrintMessages(program.messages());
    return ExitStatus(ReadStatus(list, o->file, "render"));
  }
  const int magazineMax = program.state().magazineMax();
  if (o->magazineOutOfRange || *o->magazine < 0 || *o->magazine > magazineMax) {
    std::fprintf(stderr, "pelkano-tool render: magazine numbers run from 0 to %d\n", magazineMax);
    return ExitStatus(kNoSuchMagazine);
  }

  // Before the row's click, which draws the preview and opens the editor.
  if (o->dimensions)
    program.editor().ShowDimensions(o->preview ? RedrawTarget::List : RedrawTarget::Editor, true);
  const int n = static_cast<int>(*o->magazine);
  if (n == 0) {
    list.BatchArborFocus();
    if (!o->preview) list.BatchArborEdit();
  } else {
    list.RowClick(n);
    if (!o->preview) list.DetailAndEdit();
  }
  PrintMessages(program.messages());

  const ToolEditerForm& editor = program.editor();
  const RedrawTarget target = o->preview ? RedrawTarget::List : RedrawTarget::Editor;
  const DisplayList& drawing = o->preview ? program.preview().list() : program.view().list();
  if (const CommandResult written = WriteDrawingFiles(drawing, o->svgPath, o->pngPath, "render");
      written.status != 0)
    return written;
  std::optional<ordered_json> out;
  if (o->fields) out = FieldsJson(program, o->preview);
  if (o->record) {
    ordered_json record = RecordJson(editor.lastDrawing(target), drawing);
    out = out ? ordered_json{{"fields", *out}, {"record", record}} : record;
  }
  if (out) {
    const std::string text = JsonLine(*out);
    std::fwrite(text.data(), 1, text.size(), stdout);
  }
  return ExitStatus(0);
}

}  // namespace pelkano::cli
