// pelkano-tool draw: draws a tool view from a snapshot of the editor's fields, for scripts, tests
// and golden files, and prints the display list or exports it as SVG or PNG.
#include <QGuiApplication>
#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/drawing_output.h"
#include "cli/options.h"
#include "common/numbers.h"
#include "common/text_file.h"
#include "render/display_list_painter.h"
#include "view/display_list.h"
#include "view/tool_view.h"
#include "view/view_params.h"

namespace pelkano::cli {

namespace {

using nlohmann::json;

// Turns a JSON snapshot into a tool drawing. RunDraw reads the file and has ParseSnapshot fill a
// Snapshot, DrawToolView draws that into a RecordingCanvas, and the resulting display list goes
// first to WriteDrawingFiles and then, if wanted, to stdout as JSON. The small readers answer a
// value of the wrong type or range with an empty optional or an error, so the first bad member
// ends the run before anything is drawn. WriteDrawingFiles takes the command's name for its
// messages and is the one place that needs the process-wide Qt application; a run that prints only
// JSON creates none.
constexpr double kDefaultWidth = 400;
constexpr double kDefaultHeight = 440;
constexpr double kMaxViewSize = 20000;

// Members absent from the JSON keep the values set here and in ViewInput, so "{}" is a complete
// snapshot of 400 by 440.
struct Snapshot {
  ViewInput input;
  double width = kDefaultWidth;
  double height = kDefaultHeight;
  bool fromList = false;
};

// The first problem found in the snapshot, as a sentence for the user.
struct SnapshotError {
  std::string message;
};

// A number is accepted where a text is expected and formatted first, so 6.5 and "6.5" can both
// stand for a field; true, null, arrays and objects give nullopt.
std::optional<std::string> TextOf(const json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number()) return FormatDouble(value.get<double>());
  return std::nullopt;
}

std::optional<float> FloatOf(const json& value) {
  if (!value.is_number()) return std::nullopt;
  double d = value.get<double>();
  // The range is tested on the double, because converting a value beyond the float range is
  // undefined: 1e39 is refused here, while 0.1 passes and is rounded to the nearest float.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(d);
}

// Both bounds are inclusive. A number outside them and a value that is no number give the same
// nullopt, so the caller's message has to state the range.
std::optional<long> IntegerOf(const json& value, long low, long high) {
  if (value.is_number_integer()) {
    long v = value.get<long>();
    if (v >= low && v <= high) return v;
    return std::nullopt;
  }
  // 3.0 is an integer as JSON writers produce it; 3.5 is not.
  if (value.is_number_float()) {
    double d = value.get<double>();
    // The bounds are compared as doubles before the cast, since a double such as 1e300 does not
    // fit a long. With bounds 0 and 3, 3.0 gives 3, and both 3.5 and 4.0 fall through to nullopt.
    if (d == std::floor(d) && d >= static_cast<double>(low) && d <= static_cast<double>(high)) {
      return static_cast<long>(d);
    }
  }
  return std::nullopt;
}

// N comes from the target array, so the length check and its message follow the field's own size.
// Elements are stored as they are read: after an error at index 2, out already holds the new
// elements 0 and 1, and the caller must discard it.
template <size_t N>
std::optional<SnapshotError> ReadFloats(const json& value, const char* name,
                                        std::array<float, N>& out) {
  if (!value.is_array() || value.size() != N) {
    return SnapshotError{std::string("\"") + name + "\" must be an array of " + std::to_string(N) +
                         " numbers"};
  }
  for (size_t i = 0; i < N; ++i) {
    std::optional<float> f = FloatOf(value[i]);
    if (!f) {
      return SnapshotError{std::string("\"") + name + "\"[" + std::to_string(i) +
                           "] is not a number a 32-bit float can hold"};
    }
    out[i] = *f;
  }
  return std::nullopt;
}

template <size_t N>
std::optional<SnapshotError> ReadFlags(const json& value, const char* name,
                                       std::array<uint8_t, N>& out) {
  if (!value.is_array() || value.size() != N) {
    return SnapshotError{std::string("\"") + name + "\" must be an array of " + std::to_string(N) +
                         " integers from 0 to 255"};
  }
  for (size_t i = 0; i < N; ++i) {
    std::optional<long> v = IntegerOf(value[i], 0, 255);
    if (!v) {
      return SnapshotError{std::string("\"") + name + "\"[" + std::to_string(i) +
                           "] is not an integer from 0 to 255"};
    }
    out[i] = static_cast<uint8_t>(*v);
  }
  return std::nullopt;
}

// Fills snap in place and stops at the first problem, leaving it partly filled; RunDraw then
// returns without drawing. The json type keeps its members sorted by key, so with several mistakes
// the one reported is the first in that order, capitals before small letters, and not the first in
// the file.
std::optional<SnapshotError> ParseSnapshot(const json& doc, Snapshot& snap) {
  if (!doc.is_object()) return SnapshotError{"the snapshot must be a JSON object"};
  ViewInput& in = snap.input;
  struct TextMember {
    const char* name;
    std::string* target;
  };
  // The tables hold pointers into snap.input, so a match writes straight into the field. A further
  // text or index member needs just its row here.
  const TextMember texts[] = {{"Length", &in.length}, {"ShD", &in.shD},    {"ShN", &in.shN},
                              {"ShT", &in.shT},       {"ShNb", &in.shNb},  {"ShTb", &in.shTb},
                              {"Shift", &in.shift},   {"MagNo", &in.magNo}};
  struct IndexMember {
    const char* name;
    int* target;
    int high;
  };
  // The third value is the highest index allowed, itself included: Tool takes 0 to 9, ViewScale 0
  // or 1.
  const IndexMember indexes[] = {{"Tool", &in.tool, 9},
                                 {"LenDef", &in.lenDef, 3},
                                 {"Arbor", &in.arbor, 3},
                                 {"ViewScale", &in.viewScale, 1}};

  for (const auto& [key, value] : doc.items()) {
    bool known = false;
    if (key == "Para") {
      known = true;
      if (!value.is_array() || value.size() != in.para.size()) {
        return SnapshotError{"\"Para\" must be an array of 8 texts"};
      }
      for (size_t i = 0; i < in.para.size(); ++i) {
        std::optional<std::string> text = TextOf(value[i]);
        if (!text) return SnapshotError{"\"Para\"[" + std::to_string(i) + "] is not a text"};
        in.para[i] = *text;
      }
    }
    for (const TextMember& m : texts) {
      if (key != m.name) continue;
      known = true;
      std::optional<std::string> text = TextOf(value);
      if (!text) return SnapshotError{"\"" + key + "\" must be a text"};
      *m.target = *text;
    }
    for (const IndexMember& m : indexes) {
      if (key != m.name) continue;
      known = true;
      std::optional<long> index = IntegerOf(value, 0, m.high);
      if (!index) {
        return SnapshotError{"\"" + key + "\" must be a list index from 0 to " +
                             std::to_string(m.high)};
      }
      *m.target = static_cast<int>(*index);
    }
    // Declared inside the loop, so each member starts without an error; the array readers set it
    // and the check after the chain returns it.
    std::optional<SnapshotError> error;
    if (key == "editArborD") {
      known = true;
      error = ReadFloats(value, "editArborD", in.editArborD);
    } else if (key == "editArborH") {
      known = true;
      error = ReadFloats(value, "editArborH", in.editArborH);
    } else if (key == "editArborFlag") {
      known = true;
      error = ReadFlags(value, "editArborFlag", in.editArborFlag);
    } else if (key == "batchArborD") {
      known = true;
      error = ReadFloats(value, "batchArborD", in.batchArborD);
    } else if (key == "batchArborH") {
      known = true;
      error = ReadFloats(value, "batchArborH", in.batchArborH);
    } else if (key == "batchArborFlag") {
      known = true;
      error = ReadFlags(value, "batchArborFlag", in.batchArborFlag);
    } else if (key == "batchArborKind") {
      known = true;
      std::optional<long> kind = IntegerOf(value, 0, 3);
      if (!kind) return SnapshotError{"\"batchArborKind\" must be a holder kind from 0 to 3"};
      in.batchArborKind = static_cast<int16_t>(*kind);
    } else if (key == "width" || key == "height") {
      known = true;
      // The comparisons are negated so that a NaN, which fails both, would be refused too. The
      // ends count as valid: 0 and 20000 pass, -1 and 20001 do not.
      if (!value.is_number() || !(value.get<double>() >= 0) ||
          !(value.get<double>() <= kMaxViewSize)) {
        return SnapshotError{"\"" + key + "\" must be a number from 0 to " +
                             FormatDouble(kMaxViewSize)};
      }
      (key == "width" ? snap.width : snap.height) = value.get<double>();
    } else if (key == "fromList") {
      known = true;
      if (!value.is_boolean()) return SnapshotError{"\"fromList\" must be true or false"};
      snap.fromList = value.get<bool>();
    }
    if (error) return error;
    // Names are compared with their case, so "lenDef" for "LenDef" ends here with a message and is
    // not silently drawn with the default.
    if (!known) return SnapshotError{"unknown member \"" + key + "\""};
  }
  return std::nullopt;
}

// Bad words, an unreadable file and a bad snapshot all end here with status 64 and the usage; a
// drawing that cannot be written has its own status.
CommandResult Fail(const std::string& message) {
  std::fprintf(stderr, "pelkano-tool draw: %s\n", message.c_str());
  return UsageError();
}

}  // namespace

CommandResult RunDraw(const std::vector<std::string>& args) {
  // Any word starting with a dash is an option here, and a value is always the next word.
  const CommandSyntax syntax{
      .options = {Flag("--record"), Flag("--dimensions"), Valued("--svg", nullptr, "a file name"),
                  Valued("--png", nullptr, "a file name")},
      .positional = {.count = 1,
                     .missing = "no snapshot given",
                     .surplus = "more than one snapshot given",
                     .emptyIsUnset = true},
      .optionPrefix = "-",
      .valueAfterEquals = false};
  // The error has to be tested before positional[0] is read, because that word exists only when
  // the syntax's count of one was met.
  const ParsedArgs p = ParseArgs(syntax, args);
  if (p.error) return Fail(*p.error);
  const std::string& snapshotPath = p.positional[0];
  const std::string svgPath = p.Value("--svg").value_or(std::string());
  const std::string pngPath = p.Value("--png").value_or(std::string());
  // Without an output option the display list is what the user sees.
  const bool record = p.Has("--record") || (svgPath.empty() && pngPath.empty());

  std::optional<std::string> bytes = ReadFileBytes(snapshotPath);
  if (!bytes) return Fail("cannot read " + snapshotPath);
  // With false as its third argument the parser throws nothing and returns a discarded value for
  // malformed text, which the next line tests.
  json doc = json::parse(*bytes, nullptr, false);
  if (doc.is_discarded()) return Fail(snapshotPath + ": not valid JSON");
  Snapshot snap;
  if (std::optional<SnapshotError> error = ParseSnapshot(doc, snap)) {
    return Fail(snapshotPath + ": " + error->message);
  }

  RecordingCanvas canvas(snap.width, snap.height);
  ToolViewOptions options;
  options.redrawFromList = snap.fromList;
  options.dimensions = p.Has("--dimensions");
  ToolViewResult result = DrawToolView(snap.input, canvas, options);
  // The list is a reference obtained from canvas, which therefore has to stay alive until the
  // files and the JSON are written.
  const DisplayList& list = canvas.list();

  // Files come before the JSON, so a failed export leaves stdout empty. "--svg a.svg" alone prints
  // nothing; adding "--record" gives both.
  if (const CommandResult written = WriteDrawingFiles(list, svgPath, pngPath, "draw");
      written.status != 0)
    return written;
  if (record) {
    const std::string text = JsonLine(RecordJson(result, list));
    std::fwrite(text.data(), 1, text.size(), stdout);
  }
  return ExitStatus(0);
}

namespace {

// Texts need a font database, which only exists with a GUI application; the tool runs without a
// display, so it makes one on the offscreen platform the first time a drawing is written.
QtMessageHandler previousHandler = nullptr;

// The offscreen platform's note about a missing runtime folder is no concern of the tool's user.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // Other messages go on to the handler that was installed before; where there was none, they are
  // dropped.
  if (message.contains(QLatin1String("XDG_RUNTIME_DIR"))) return;
  if (previousHandler) previousHandler(type, context, message);
}

void EnsureFonts() {
  // Qt allows one application object per process, so an existing one is used as it is, and a
  // second call does nothing.
  if (QGuiApplication::instance() != nullptr) return;
  previousHandler = qInstallMessageHandler(QuietHandler);
  // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so these are
  // static like the application itself, and writable.
  static int argc = 3;
  static char name[] = "pelkano-tool";
  static char option[] = "-platform";
  static char platform[] = "offscreen";
  static char* argv[] = {name, option, platform, nullptr};
  static QGuiApplication app(argc, argv);
}

}  // namespace

CommandResult WriteDrawingFiles(const DisplayList& list, const std::string& svgPath,
                                const std::string& pngPath, const std::string& command) {
  if (!svgPath.empty() || !pngPath.empty()) EnsureFonts();
  const auto fail = [&command](const std::string& message) {
    std::fprintf(stderr, "pelkano-tool %s: %s\n", command.c_str(), message.c_str());
    return ExitStatus(kCannotWrite);
  };
  // SVG is written first and a failure returns at once: the PNG is then not tried, while a PNG
  // that fails leaves the finished SVG in place.
  if (!svgPath.empty()) {
    ExportResult exported = ExportSvg(list, svgPath);
    if (!exported.ok) return fail(exported.error);
  }
  if (!pngPath.empty()) {
    ExportResult exported = ExportPng(list, pngPath);
    if (!exported.ok) return fail(exported.error);
  }
  return ExitStatus(0);
}

}  // namespace pelkano::cli
