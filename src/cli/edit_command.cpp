// pelkano-tool edit: a tool file changed from a script exactly as a user changes it in the
// windows: the steps click rows, open tools, type through the key filter, leave boxes, pick,
// click, scroll, answer questions, choose a language file and save, against the list window, the
// editor with its feed and limit dialogs and the information dialog of the program without a
// display. Every message box, beep and program start is printed as it happens.
#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/exchange_forms.h"
#include "app/startup.h"
#include "cli/commands.h"
#include "cli/drawing_output.h"
#include "cli/editor_json.h"
#include "cli/options.h"
#include "cli/session_options.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "common/text_file.h"
#include "editor/headless_program.h"
#include "editor/typing.h"

namespace pelkano::cli {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

struct EditOptions {
  std::string file;
  std::string script;
  std::optional<std::string> out;
  std::optional<int16_t> magazineMax;
  std::optional<std::string> texts;
};

enum class StepKind {
  Row,
  Open,
  Add,
  Delete,
  Batch,
  Type,
  Paste,
  Leave,
  Pick,
  Click,
  Scroll,
  Answer,
  MagIni,
  Info,
  Save,
  Select,
  Command,
  Drop,
  Clipboard,
  Find,
  Close,
  File
};

// The windows a step can address.
enum class Window { List, Editor, Feed, Limit, Info, Import, Export, Compare };

struct Step {
  StepKind kind = StepKind::Add;
  Window window = Window::List;  // where the user works for it
  std::string control;           // a control of that window
  std::string text;              // typed, pasted, the answer, the start magazine, the language file
  long number = 0;               // the row, the list index, the scroll value
  std::vector<int> rows;         // a selection, the current row first
  bool copy = false;             // a drop with Ctrl
};

// The list window's commands a script may run, by the names of their menu items.
constexpr std::array<std::string_view, 12> kListCommands = {
    "save", "copy", "cut",       "paste",  "delete", "duplicate",
    "undo", "redo", "selectall", "import", "export", "compare"};

// "N-M" as the rows N to M.
std::optional<std::vector<int>> RowRange(const std::string& text) {
  const size_t dash = text.find('-');
  if (dash == std::string::npos) return std::nullopt;
  const std::optional<double> from = ToNumber(text.substr(0, dash));
  const std::optional<double> to = ToNumber(text.substr(dash + 1));
  if (!from || !to || *from != static_cast<int>(*from) || *to != static_cast<int>(*to) ||
      *from > *to || *to - *from > 40000)
    return std::nullopt;
  std::vector<int> rows;
  for (int n = static_cast<int>(*from); n <= static_cast<int>(*to); ++n) rows.push_back(n);
  return rows;
}

constexpr std::string_view kFeedPrefix = "ToolFSet.";
constexpr std::string_view kLimitPrefix = "ToolLimit.";
constexpr std::string_view kImportPrefix = "Import.";
constexpr std::string_view kExportPrefix = "Export.";
constexpr std::string_view kComparePrefix = "Compare.";

// "ToolFSet.FA(3)" is FA(3) of the feed dialog, "ToolLimit.CloseB" a control of the limit
// dialog, "Import.Tick(2)" one of the import's preview; a name without a dialog is the editor's.
void Address(Step& step, const std::string& name) {
  step.window = Window::Editor;
  step.control = name;
  for (const auto& [prefix, window] :
       {std::pair{kFeedPrefix, Window::Feed}, std::pair{kLimitPrefix, Window::Limit},
        std::pair{kImportPrefix, Window::Import}, std::pair{kExportPrefix, Window::Export},
        std::pair{kComparePrefix, Window::Compare}}) {
    if (StartsWith(name, prefix)) {
      step.window = window;
      step.control = name.substr(prefix.size());
    }
  }
}

const char* WindowName(Window w) {
  switch (w) {
    case Window::List: return "the list window";
    case Window::Editor: return "the editor";
    case Window::Feed: return "ToolFSet";
    case Window::Limit: return "ToolLimit";
    case Window::Info: return "Info";
    case Window::Import: return "Import";
    case Window::Export: return "Export";
    case Window::Compare: return "Compare";
  }
  return "";
}

// The form of a window whose controls a step addresses by name; null for the list window and the
// information dialog, whose steps are their own, and for a list dialog not shown.
FormModel* FormOf(HeadlessProgram& p, Window w) {
  switch (w) {
    case Window::Editor: return &p.editor();
    case Window::Feed: return &p.feed();
    case Window::Limit: return &p.limit();
    case Window::Import: return p.list().importForm();
    case Window::Export: return p.list().exportForm();
    case Window::Compare: return p.list().compareForm();
    case Window::List:
    case Window::Info: break;
  }
  return nullptr;
}

// A relative path of a step as seen from the script's folder, so that a script and its files
// travel together.
std::string FromScriptFolder(const std::string& path, const std::string& script) {
  if (path.empty() || path.front() == '/') return path;
  const size_t slash = script.rfind('/');
  return slash == std::string::npos ? path : script.substr(0, slash + 1) + path;
}

// The dialogs of the list window's File menu, made when their command runs.
bool ListDialog(Window w) {
  return w == Window::Import || w == Window::Export || w == Window::Compare;
}

// The control of a step's window by name and sort; null where it has none.
template <class T>
T* FindIn(HeadlessProgram& p, Window w, std::string_view name) {
  const FormModel* form = FormOf(p, w);
  return form ? form->Find<T>(name) : nullptr;
}

// A button or a check box.
const ControlState* FindClickableIn(HeadlessProgram& p, Window w, std::string_view name) {
  if (const ButtonControl* b = FindIn<ButtonControl>(p, w, name)) return &b->state;
  if (const CheckControl* c = FindIn<CheckControl>(p, w, name)) return &c->state;
  return nullptr;
}

bool Shown(HeadlessProgram& p, Window w) {
  switch (w) {
    case Window::List: return p.listWindow().visible;
    case Window::Editor: return p.editor().visible();
    case Window::Feed: return p.feed().visible();
    case Window::Limit: return p.limit().visible();
    case Window::Info: return p.info() != nullptr && p.info()->visible();
    case Window::Import:
    case Window::Export:
    case Window::Compare: return FormOf(p, w) != nullptr;
  }
  return false;
}

// In the order of Window, so that a window's value indexes its entry.
constexpr std::array<Window, 8> kWindows = {Window::List,   Window::Editor, Window::Feed,
                                            Window::Limit,  Window::Info,   Window::Import,
                                            Window::Export, Window::Compare};
using ShownWindows = std::array<bool, kWindows.size()>;

ShownWindows ShownNow(HeadlessProgram& p) {
  ShownWindows shown{};
  for (size_t i = 0; i < kWindows.size(); ++i) shown[i] = Shown(p, kWindows[i]);
  return shown;
}

// The active window as the user's steps move it: the window a step works in is activated first
// (a side dialog that loses the activation to the editor hides, as on screen), and a window that
// a step shows becomes the active one.
class Activation {
 public:
  explicit Activation(HeadlessProgram& program) : p_(program) {}

  void TurnTo(Window w) {
    if (w == active_) return;
    if (active_ == Window::Feed) p_.feed().Deactivated(ActivationTarget::ProgramWindow);
    if (active_ == Window::Limit) p_.limit().Deactivated(ActivationTarget::ProgramWindow);
    active_ = w;
    if (w == Window::Editor) p_.editor().Activated();
    if (w == Window::List) p_.list().Activated();
    if (w == Window::Info) p_.info()->Activated();
  }

  // After a step, with the windows shown before it: a dialog it showed goes before the editor,
  // the editor before the list; when the active window went away, the one beneath it.
  void After(const ShownWindows& before) {
    const ShownWindows now = ShownNow(p_);
    const auto appeared = [&](Window w) {
      const auto i = static_cast<size_t>(w);
      return !before[i] && now[i];
    };
    for (const Window w : {Window::Import, Window::Export, Window::Compare, Window::Feed,
                           Window::Limit, Window::Info, Window::Editor, Window::List}) {
      if (appeared(w)) {
        TurnTo(w);
        return;
      }
    }
    if (!now[static_cast<size_t>(active_)]) {
      active_ = now[static_cast<size_t>(Window::Editor)] ? Window::Editor : Window::List;
      if (active_ == Window::Editor) p_.editor().Activated();
      if (active_ == Window::List && now[static_cast<size_t>(Window::List)]) p_.list().Activated();
    }
  }

 private:
  HeadlessProgram& p_;
  Window active_ = Window::List;
};

CommandResult Usage(const std::string& why) {
  std::fprintf(stderr, "pelkano-tool edit: %s\n", why.c_str());
  return UsageError();
}

std::optional<EditOptions> Parse(const std::vector<std::string>& args) {
  const CommandSyntax syntax{
      .options = {Valued("--script"), Valued("--out"), MagazineMaxOption(), Valued("--texts")},
      .positional = OneFile()};
  const ParsedArgs p = ParseArgs(syntax, args);
  if (p.error) {
    Usage(*p.error);
    return std::nullopt;
  }
  EditOptions o{p.positional[0], p.Value("--script").value_or(std::string()), p.Value("--out"),
                MagazineMaxOf(p), p.Value("--texts")};
  if (o.script.empty()) {
    Usage("--script STEPS.json is required");
    return std::nullopt;
  }
  return o;
}

// The steps of a script, checked against the control names of their windows before anything
// runs. nullopt after a message naming the step.
std::optional<std::vector<Step>> ReadSteps(const std::string& path, HeadlessProgram& program) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Usage("cannot read the script \"" + path + "\"");
    return std::nullopt;
  }
  std::stringstream bytes;
  bytes << in.rdbuf();
  const json script = json::parse(bytes.str(), nullptr, false);
  if (script.is_discarded() || !script.is_array()) {
    Usage("the script is not a JSON list of steps");
    return std::nullopt;
  }
  std::vector<Step> steps;
  bool saved = false;
  for (size_t i = 0; i < script.size(); ++i) {
    const json& s = script[i];
    const auto fail = [i](const std::string& why) {
      Usage("step " + std::to_string(i) + ": " + why);
      return std::nullopt;
    };
    if (!s.is_object()) return fail("not an object");
    if (saved) return fail("a step after the save");
    Step step;
    const auto number = [&](const char* key, long& out) {
      if (!s.contains(key) || !s[key].is_number_integer()) return false;
      out = s[key].get<long>();
      return true;
    };
    const auto string = [&](const char* key, std::string& out) {
      if (!s.contains(key) || !s[key].is_string()) return false;
      out = s[key].get<std::string>();
      return true;
    };
    const auto isTrue = [&](const char* key) { return s[key].is_boolean() && s[key].get<bool>(); };
    const auto address = [&](const char* key) {
      std::string name;
      if (!string(key, name)) return false;
      Address(step, name);
      return true;
    };
    if (s.contains("row") || s.contains("open") || s.contains("delete")) {
      const char* key = s.contains("row") ? "row" : s.contains("open") ? "open" : "delete";
      step.kind = s.contains("row")    ? StepKind::Row
                  : s.contains("open") ? StepKind::Open
                                       : StepKind::Delete;
      if (!number(key, step.number)) return fail(std::string(key) + " needs a row number");
    } else if (s.contains("add") || s.contains("batch") || s.contains("save")) {
      const char* key = s.contains("add") ? "add" : s.contains("batch") ? "batch" : "save";
      step.kind = s.contains("add")     ? StepKind::Add
                  : s.contains("batch") ? StepKind::Batch
                                        : StepKind::Save;
      if (!isTrue(key)) return fail(std::string(key) + " takes true");
      saved = step.kind == StepKind::Save;
    } else if (s.contains("type") || s.contains("paste") || s.contains("leave")) {
      const char* key = s.contains("type") ? "type" : s.contains("paste") ? "paste" : "leave";
      step.kind = s.contains("type")    ? StepKind::Type
                  : s.contains("paste") ? StepKind::Paste
                                        : StepKind::Leave;
      if (!address(key) || FindIn<TextControl>(program, step.window, step.control) == nullptr)
        return fail("no text box " + s[key].dump());
      if (step.kind != StepKind::Leave && !string("text", step.text))
        return fail(std::string(key) + " needs a text");
    } else if (s.contains("pick")) {
      step.kind = StepKind::Pick;
      if (!address("pick") || (!ListDialog(step.window) &&
                               FindIn<ListControl>(program, step.window, step.control) == nullptr))
        return fail("no list " + s["pick"].dump());
      if (!number("index", step.number)) return fail("pick needs an index");
    } else if (s.contains("click")) {
      step.kind = StepKind::Click;
      // A list dialog's controls exist only once it is shown: they are checked then.
      if (!address("click") || (!ListDialog(step.window) &&
                                FindClickableIn(program, step.window, step.control) == nullptr))
        return fail("no button or check box " + s["click"].dump());
    } else if (s.contains("scroll")) {
      step.kind = StepKind::Scroll;
      if (!address("scroll") ||
          FindIn<ScrollControl>(program, step.window, step.control) == nullptr)
        return fail("no scroll bar " + s["scroll"].dump());
      if (!number("value", step.number)) return fail("scroll needs a value");
    } else if (s.contains("answer")) {
      step.kind = StepKind::Answer;
      if (!string("answer", step.text) ||
          (step.text != "ok" && step.text != "cancel" && step.text != "yes" && step.text != "no"))
        return fail("answer is one of ok, cancel, yes, no");
    } else if (s.contains("magini")) {
      step.kind = StepKind::MagIni;
      if (!string("magini", step.text)) return fail("magini needs a text");
    } else if (s.contains("select")) {
      step.kind = StepKind::Select;
      step.window = Window::List;
      const json& v = s["select"];
      if (v.is_string()) {
        const std::optional<std::vector<int>> rows = RowRange(v.get<std::string>());
        if (!rows) return fail("select takes a list of rows or \"N-M\"");
        step.rows = *rows;
      } else if (v.is_array()) {
        for (const json& n : v) {
          if (!n.is_number_integer()) return fail("select takes a list of rows or \"N-M\"");
          step.rows.push_back(n.get<int>());
        }
      } else {
        return fail("select takes a list of rows or \"N-M\"");
      }
    } else if (s.contains("command")) {
      step.kind = StepKind::Command;
      step.window = Window::List;
      if (!string("command", step.text) ||
          std::find(kListCommands.begin(), kListCommands.end(), step.text) == kListCommands.end())
        return fail(
            "command is one of save, copy, cut, paste, delete, duplicate, undo, redo, "
            "selectall, import, export, compare");
    } else if (s.contains("drop")) {
      step.kind = StepKind::Drop;
      step.window = Window::List;
      if (!number("drop", step.number)) return fail("drop needs a row number");
      step.copy = s.contains("copy") && isTrue("copy");
    } else if (s.contains("clipboard")) {
      step.kind = StepKind::Clipboard;
      if (!string("clipboard", step.text)) return fail("clipboard needs a text");
    } else if (s.contains("find")) {
      step.kind = StepKind::Find;
      step.window = Window::List;
      if (!string("find", step.text)) return fail("find needs a text");
    } else if (s.contains("close")) {
      step.kind = StepKind::Close;
      step.window = Window::List;
      if (!isTrue("close")) return fail("close takes true");
    } else if (s.contains("file")) {
      step.kind = StepKind::File;
      if (!string("file", step.text) || step.text.empty())
        return fail("file needs the path the next file dialog chooses");
    } else if (s.contains("info")) {
      step.kind = StepKind::Info;
      if (!string("info", step.text) || step.text.empty())
        return fail("info needs the name of a text definition file");
    } else {
      return fail("unknown step " + s.dump());
    }
    steps.push_back(std::move(step));
  }
  return steps;
}

const char* IconName(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Exclamation: return "exclamation";
    case MsgIcon::Question: return "question";
    case MsgIcon::Information: return "information";
    case MsgIcon::Critical: return "critical";
    case MsgIcon::None: break;
  }
  return "none";
}

void PrintLine(const ordered_json& j) {
  const std::string text = JsonLine(j);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

// The events of the run, printed as they happen, and the answers queued for the questions.
class EventLog {
 public:
  explicit EventLog(CollectingPlatform& platform) {
    platform.answerer = [this](const CollectedMessage& m) { return Answer(m); };
    platform.onBeep = [] { PrintLine({{"beep", true}}); };
    platform.chooser = [this](const FileDialogRequest& r) { return Choose(r); };
    platform.onStart = [](const std::string& program, const std::vector<std::string>& args) {
      ordered_json argv = ordered_json::array({program});
      for (const std::string& a : args) argv.push_back(a);
      PrintLine({{"launch", argv}});
    };
  }
  void Queue(const std::string& answer) { answers_.push_back(answer); }
  // The file the next file dialog chooses (printed as the script gives it); without one a
  // dialog is cancelled.
  void QueueFile(const std::string& given, const std::string& path) {
    files_.emplace_back(given, path);
  }
  // An answer that fits none of the question's buttons.
  const std::optional<std::string>& misfit() const { return misfit_; }

 private:
  MsgResult Answer(const CollectedMessage& m) {
    ordered_json line{{"message", m.text}, {"icon", IconName(m.icon)}};
    MsgResult result = MsgResult::Ok;
    if (m.buttons != MsgButtons::Ok) {
      const bool yesNo = AsksYesNo(m.buttons);
      std::string answer = yesNo ? "no" : "cancel";
      if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
      }
      const bool fits = m.buttons == MsgButtons::YesNoCancel
                            ? answer == "yes" || answer == "no" || answer == "cancel"
                        : yesNo ? answer == "yes" || answer == "no"
                                : answer == "ok" || answer == "cancel";
      if (!fits) {
        misfit_ = answer;
        answer = yesNo ? "no" : "cancel";
      }
      line["answer"] = answer;
      result = answer == "yes"  ? MsgResult::Yes
               : answer == "no" ? MsgResult::No
               : answer == "ok" ? MsgResult::Ok
                                : MsgResult::Cancel;
    }
    PrintLine(line);
    return result;
  }

  std::optional<std::string> Choose(const FileDialogRequest& request) {
    ordered_json line{{"file dialog", request.title}};
    std::optional<std::string> chosen;
    line["chosen"] = nullptr;
    if (!files_.empty()) {
      line["chosen"] = files_.front().first;
      chosen = files_.front().second;
      files_.pop_front();
    }
    PrintLine(line);
    return chosen;
  }

  std::deque<std::string> answers_;
  std::deque<std::pair<std::string, std::string>> files_;
  std::optional<std::string> misfit_;
};

bool Usable(const ControlState& state) { return state.enabled && state.visible; }

// The list window's state after the run: selection, rows shown by the find box, history.
ordered_json ListJson(HeadlessProgram& program, MemoryClipboard& clipboard) {
  ListCommands& list = program.list();
  ordered_json j;
  j["current"] = list.CurrentRow();
  j["selected"] = list.SelectedRows();
  j["shown"] = list.ShownCount();
  ordered_json first = ordered_json::array();
  for (int n = 1; n <= list.RowCount() && first.size() < 20; ++n) {
    if (list.RowShown(n)) first.push_back(n);
  }
  j["firstShown"] = first;
  j["modified"] = list.Modified();
  ordered_json changed = ordered_json::array();
  for (const int slot : program.state().history.ChangedSlots(program.state().table))
    changed.push_back(slot + 1);
  j["changed"] = changed;
  j["undo"] = program.state().history.UndoLabels();
  j["redo"] = program.state().history.RedoLabels();
  j["title"] = list.window.caption;
  j["clipboard"] = clipboard.Text();
  ordered_json differs = ordered_json::array();
  for (int n = 1; n <= list.RowCount(); ++n) {
    if (list.RowDiffers(n)) differs.push_back(n);
  }
  // Only after a compare, so that a run without one prints what it always printed.
  if (!differs.empty()) j["differs"] = differs;
  return j;
}

// A dialog of the list window's File menu that a step brought up, as the user sees it.
void PrintListDialog(const ImportForm* import, const CompareForm* compare) {
  if (import) {
    ordered_json rows = ordered_json::array();
    for (size_t i = 0; i < import->RowCount(); ++i) {
      const ImportRowText& r = import->Row(i);
      rows.push_back(ordered_json{{"tick", import->Tick(i).checked()},
                                  {"status", r.status},
                                  {"magazine", r.magazine},
                                  {"kind", r.kind},
                                  {"diameter", r.diameter},
                                  {"name", r.name},
                                  {"notes", r.notes}});
    }
    PrintLine({{"Import", {{"summary", import->Summary.state.caption}, {"rows", rows}}}});
  }
  if (compare) {
    ordered_json lines = ordered_json::array();
    for (size_t i = 0; i < compare->lines().size(); ++i)
      lines.push_back(compare->MagazineText(i) + ": " + compare->lines()[i].text);
    PrintLine({{"Compare", {{"summary", compare->Summary.state.caption}, {"lines", lines}}}});
  }
}

}  // namespace

CommandResult RunEdit(const std::vector<std::string>& args) {
  const std::optional<EditOptions> o = Parse(args);
  if (!o) return UsageError();
  if (o->texts && !FileExists(*o->texts))
    return Usage("text definition file \"" + *o->texts + "\" not found");

  HeadlessProgram program(SessionOptions(o->file, o->texts, o->magazineMax));
  EventLog log(program.platform());
  if (!program.Start()) return ExitStatus(1);
  ListCommands& list = program.list();
  if (const int status = ReadStatus(list, o->file, "edit"); status != 0) return ExitStatus(status);
  const std::optional<std::vector<Step>> steps = ReadSteps(o->script, program);
  if (!steps) return UsageError();

  HeadlessListWindow& listWindow = program.listWindow();
  // The clipboard of the desktop, which the script fills as another program would.
  MemoryClipboard clipboard;
  list.SetClipboard(&clipboard);
  Activation activation(program);
  const int magazineMax = program.state().magazineMax();
  for (size_t i = 0; i < steps->size(); ++i) {
    const Step& s = (*steps)[i];
    const auto fail = [i](const std::string& why) {
      std::fprintf(stderr, "pelkano-tool edit: step %zu: %s\n", i, why.c_str());
      return ExitStatus(kUsageError);
    };
    if (s.kind != StepKind::Answer && s.kind != StepKind::Clipboard && s.kind != StepKind::File) {
      if (!Shown(program, s.window)) return fail(std::string(WindowName(s.window)) + " is hidden");
      activation.TurnTo(s.window);
    }
    const bool withRow = s.kind == StepKind::Row || s.kind == StepKind::Open ||
                         s.kind == StepKind::Delete || s.kind == StepKind::Drop;
    if (withRow && (s.number < 1 || s.number > magazineMax))
      return fail("rows run from 1 to " + std::to_string(magazineMax));
    const ShownWindows before = ShownNow(program);
    const ImportForm* importBefore = list.importForm();
    const CompareForm* compareBefore = list.compareForm();
    const int row = static_cast<int>(s.number);
    const std::string& c = s.control;
    switch (s.kind) {
      case StepKind::Row: list.RowClick(row); break;
      case StepKind::Open:
        list.RowClick(row);
        list.DetailAndEdit();
        break;
      case StepKind::Add: list.AddTool(); break;
      case StepKind::Delete:
        list.RowClick(row);
        list.DeleteTool();
        break;
      case StepKind::Batch:
        list.BatchArborFocus();
        list.BatchArborEdit();
        break;
      case StepKind::Type:
      case StepKind::Paste:
      case StepKind::Leave: {
        if (!Usable(FindIn<TextControl>(program, s.window, c)->state))
          return fail(c + " is disabled or hidden");
        FormModel& form = *FormOf(program, s.window);
        if (s.kind == StepKind::Type) {
          TypeInto(form, c, s.text);
        } else if (s.kind == StepKind::Paste) {
          if (form.AcceptPaste(c, s.text)) form.UserEdit(c, s.text);
        } else {
          form.Leave(c);
        }
        break;
      }
      case StepKind::Pick: {
        const ListControl* l = FindIn<ListControl>(program, s.window, c);
        if (l == nullptr) return fail("no list " + c + " in " + WindowName(s.window));
        if (!Usable(l->state)) return fail(c + " is disabled or hidden");
        if (s.number < 0 || s.number >= static_cast<long>(l->entries().size()))
          return fail(c + " has no entry " + std::to_string(s.number));
        FormOf(program, s.window)->UserPick(c, static_cast<int>(s.number));
        break;
      }
      case StepKind::Click:
        if (FindClickableIn(program, s.window, c) == nullptr)
          return fail("no button or check box " + c + " in " + WindowName(s.window));
        if (!Usable(*FindClickableIn(program, s.window, c)))
          return fail(c + " is disabled or hidden");
        FormOf(program, s.window)->UserClick(c);
        break;
      case StepKind::Scroll: {
        const ScrollControl* bar = FindIn<ScrollControl>(program, s.window, c);
        if (!Usable(bar->state)) return fail(c + " is disabled");
        if (s.number < 0 || s.number > bar->maximum())
          return fail(c + " runs from 0 to " + std::to_string(bar->maximum()));
        FormOf(program, s.window)->UserScroll(c, static_cast<int>(s.number));
        break;
      }
      case StepKind::Answer: log.Queue(s.text); break;
      case StepKind::File: log.QueueFile(s.text, FromScriptFolder(s.text, o->script)); break;
      case StepKind::MagIni:
        list.MagIni.SetText(s.text);
        list.CheckStartMagazine();
        break;
      case StepKind::Info: {
        // The list's information button, then RangB, the file dialog choosing the named file.
        InfoForm& info = program.OpenInfo();
        activation.TurnTo(Window::Info);
        const bool bare = s.text.find_first_of("/\\") == std::string::npos;
        const std::string chosen = bare ? program.state().appPath + s.text : s.text;
        CollectingPlatform& platform = program.platform();
        auto queued = std::move(platform.chooser);
        platform.chooser = [&chosen](const FileDialogRequest&) {
          return std::optional<std::string>(chosen);
        };
        info.UserClick(info.RangB.state.name);
        platform.chooser = std::move(queued);
        break;
      }
      case StepKind::Save:
        if (o->out) list.ToolFileName.SetText(*o->out);
        list.SaveAndExit();
        break;
      case StepKind::Select:
        for (const int n : s.rows) {
          if (n < 1 || n > magazineMax)
            return fail("rows run from 1 to " + std::to_string(magazineMax));
        }
        list.UserSelect(s.rows, s.rows.empty() ? 0 : s.rows.front());
        break;
      case StepKind::Command:
        if (s.text == "save" && o->out) list.ToolFileName.SetText(*o->out);
        list.RunCommand(s.text);
        break;
      case StepKind::Drop: list.DropRows(row, s.copy); break;
      case StepKind::Clipboard: clipboard.SetText(s.text); break;
      case StepKind::Find: list.UserEdit(list.FindBox.state.name, s.text); break;
      case StepKind::Close:
        // A Yes to the question writes what a save writes.
        if (o->out) list.ToolFileName.SetText(*o->out);
        list.CloseBox();
        break;
    }
    if (log.misfit()) return fail("the answer " + *log.misfit() + " fits none of the buttons");
    if (listWindow.ended) break;
    const ImportForm* importNow = list.importForm();
    const CompareForm* compareNow = list.compareForm();
    PrintListDialog(importNow != importBefore ? importNow : nullptr,
                    compareNow != compareBefore ? compareNow : nullptr);
    activation.After(before);
  }
  ordered_json fields = FieldsJson(program, false);
  fields["List"] = ListJson(program, clipboard);
  PrintLine({{"fields", fields}});
  list.SetClipboard(nullptr);
  // As normalize: a file that could not be written is a failure of the run, its message kept.
  return ExitStatus(list.saveFailed() ? kCannotWrite : 0);
}

}  // namespace pelkano::cli
