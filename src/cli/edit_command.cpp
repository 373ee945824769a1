// pelkano-tool edit: a tool file changed from a script exactly as a user changes it in the
// windows: the steps click rows, open tools, type through the key filter, leave boxes, pick,
// click, scroll, answer questions, choose a language file and save, against the list window, the
// editor with its feed and limit dialogs and the information dialog of the program without a
// display. Every message box, beep and program start is printed as it happens.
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

#include "app/startup.h"
#include "cli/commands.h"
#include "cli/drawing_output.h"
#include "cli/editor_json.h"
#include "cli/session_options.h"
#include "common/strings.h"
#include "common/text_file.h"
#include "editor/headless_program.h"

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
  Row, Open, Add, Delete, Batch, Type, Paste, Leave, Pick, Click, Scroll, Answer, MagIni, Info,
  Save
};

// The windows a step can address.
enum class Window { List, Editor, Feed, Limit, Info };

struct Step {
  StepKind kind = StepKind::Add;
  Window window = Window::List;  // where the user works for it
  std::string control;           // a control of that window
  std::string text;  // typed, pasted, the answer, the start magazine, the language file
  long number = 0;   // the row, the list index, the scroll value
};

constexpr std::string_view kFeedPrefix = "ToolFSet.";
constexpr std::string_view kLimitPrefix = "ToolLimit.";

// "ToolFSet.FA(3)" is FA(3) of the feed dialog, "ToolLimit.CloseB" a control of the limit
// dialog; a name without a dialog is the editor's.
void Address(Step& step, const std::string& name) {
  step.window = Window::Editor;
  step.control = name;
  for (const auto& [prefix, window] : {std::pair{kFeedPrefix, Window::Feed},
                                       std::pair{kLimitPrefix, Window::Limit}}) {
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
  }
  return "";
}

// The controls of a window by name; null where it has none of that sort.
TextControl* FindTextIn(HeadlessProgram& p, Window w, std::string_view name) {
  if (w == Window::Editor) return p.editor().FindText(name);
  if (w == Window::Feed) return p.feed().FindText(name);
  if (w == Window::Limit) return p.limit().FindText(name);
  return nullptr;
}

ListControl* FindListIn(HeadlessProgram& p, Window w, std::string_view name) {
  if (w == Window::Editor) return p.editor().FindList(name);
  if (w == Window::Limit) return p.limit().FindList(name);
  return nullptr;
}

// A button or a check box.
const ControlState* FindClickableIn(HeadlessProgram& p, Window w, std::string_view name) {
  if (w == Window::Editor) {
    if (const ButtonControl* b = p.editor().FindButton(name)) return &b->state;
    if (const CheckControl* c = p.editor().FindCheck(name)) return &c->state;
  } else if (w == Window::Feed) {
    if (const CheckControl* c = p.feed().FindCheck(name)) return &c->state;
    if (p.feed().CanB.state.name == name) return &p.feed().CanB.state;
  } else if (w == Window::Limit) {
    if (p.limit().CloseB.state.name == name) return &p.limit().CloseB.state;
  }
  return nullptr;
}

ScrollControl* FindScrollIn(HeadlessProgram& p, Window w, std::string_view name) {
  if (w == Window::Editor) return name == p.editor().VS1.state.name ? &p.editor().VS1 : nullptr;
  if (w == Window::Feed) return p.feed().FindScroll(name);
  return nullptr;
}

bool Shown(HeadlessProgram& p, Window w) {
  switch (w) {
    case Window::List: return p.listWindow().visible;
    case Window::Editor: return p.editor().visible();
    case Window::Feed: return p.feed().visible();
    case Window::Limit: return p.limit().visible();
    case Window::Info: return p.info() != nullptr && p.info()->visible();
  }
  return false;
}

// In the order of Window, so that a window's value indexes its entry.
constexpr std::array<Window, 5> kWindows = {Window::List, Window::Editor, Window::Feed,
                                            Window::Limit, Window::Info};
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
    for (const Window w : {Window::Feed, Window::Limit, Window::Info, Window::Editor,
                           Window::List}) {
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

int Usage(const std::string& why) {
  std::fprintf(stderr, "pelkano-tool edit: %s\n", why.c_str());
  return kUsageError;
}

std::optional<EditOptions> Parse(const std::vector<std::string>& args) {
  EditOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string word = args[i];
    if (!StartsWith(word, "--")) {
      if (!o.file.empty()) {
        Usage("one file expected");
        return std::nullopt;
      }
      o.file = word;
      continue;
    }
    std::optional<std::string> value;
    if (const size_t eq = word.find('='); eq != std::string::npos) {
      value = word.substr(eq + 1);
      word = word.substr(0, eq);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    }
    if (word != "--script" && word != "--out" && word != "--magazine-max" && word != "--texts") {
      Usage("unknown option " + word);
      return std::nullopt;
    }
    if (!value) {
      Usage(word + " needs a value");
      return std::nullopt;
    }
    if (word == "--script") {
      o.script = *value;
    } else if (word == "--out") {
      o.out = *value;
    } else if (word == "--texts") {
      o.texts = *value;
    } else if (const std::optional<int16_t> n = MagazineCountOf(*value)) {
      o.magazineMax = n;
    } else {
      Usage("--magazine-max needs a number from 1 to 32767, not \"" + *value + "\"");
      return std::nullopt;
    }
  }
  if (o.file.empty()) {
    Usage("one file expected");
    return std::nullopt;
  }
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
      step.kind = s.contains("row") ? StepKind::Row
                  : s.contains("open") ? StepKind::Open : StepKind::Delete;
      if (!number(key, step.number)) return fail(std::string(key) + " needs a row number");
    } else if (s.contains("add") || s.contains("batch") || s.contains("save")) {
      const char* key = s.contains("add") ? "add" : s.contains("batch") ? "batch" : "save";
      step.kind = s.contains("add") ? StepKind::Add
                  : s.contains("batch") ? StepKind::Batch : StepKind::Save;
      if (!isTrue(key)) return fail(std::string(key) + " takes true");
      saved = step.kind == StepKind::Save;
    } else if (s.contains("type") || s.contains("paste") || s.contains("leave")) {
      const char* key = s.contains("type") ? "type" : s.contains("paste") ? "paste" : "leave";
      step.kind = s.contains("type") ? StepKind::Type
                  : s.contains("paste") ? StepKind::Paste : StepKind::Leave;
      if (!address(key) || FindTextIn(program, step.window, step.control) == nullptr)
        return fail("no text box " + s[key].dump());
      if (step.kind != StepKind::Leave && !string("text", step.text))
        return fail(std::string(key) + " needs a text");
    } else if (s.contains("pick")) {
      step.kind = StepKind::Pick;
      if (!address("pick") || FindListIn(program, step.window, step.control) == nullptr)
        return fail("no list " + s["pick"].dump());
      if (!number("index", step.number)) return fail("pick needs an index");
    } else if (s.contains("click")) {
      step.kind = StepKind::Click;
      if (!address("click") || FindClickableIn(program, step.window, step.control) == nullptr)
        return fail("no button or check box " + s["click"].dump());
    } else if (s.contains("scroll")) {
      step.kind = StepKind::Scroll;
      if (!address("scroll") || FindScrollIn(program, step.window, step.control) == nullptr)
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
    platform.onStart = [](const std::string& program, const std::vector<std::string>& args) {
      ordered_json argv = ordered_json::array({program});
      for (const std::string& a : args) argv.push_back(a);
      PrintLine({{"launch", argv}});
    };
  }
  void Queue(const std::string& answer) { answers_.push_back(answer); }
  // An answer that fits none of the question's buttons.
  const std::optional<std::string>& misfit() const { return misfit_; }

 private:
  MsgResult Answer(const CollectedMessage& m) {
    ordered_json line{{"message", m.text}, {"icon", IconName(m.icon)}};
    MsgResult result = MsgResult::Ok;
    if (m.buttons != MsgButtons::Ok) {
      const bool yesNo = m.buttons == MsgButtons::YesNo;
      std::string answer = yesNo ? "no" : "cancel";
      if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
      }
      const bool fits = yesNo ? answer == "yes" || answer == "no" : answer == "ok" || answer == "cancel";
      if (!fits) {
        misfit_ = answer;
        answer = yesNo ? "no" : "cancel";
      }
      line["answer"] = answer;
      result = answer == "yes" ? MsgResult::Yes
               : answer == "no" ? MsgResult::No
               : answer == "ok" ? MsgResult::Ok : MsgResult::Cancel;
    }
    PrintLine(line);
    return result;
  }

  std::deque<std::string> answers_;
  std::optional<std::string> misfit_;
};

// Select all, then each character as a key through the box's key filter.
template <typename Form>
void TypeInto(Form& editor, const std::string& control, const std::string& text) {
  const TextControl* box = editor.FindText(control);
  std::string shown = box->text();
  bool selected = true;
  size_t i = 0;
  while (i < text.size()) {
    size_t end = i + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    const std::string key = text.substr(i, end - i);
    i = end;
    if (!editor.AcceptKey(control, key)) continue;
    if (key == "\b") {
      if (selected) {
        shown.clear();
      } else if (!shown.empty()) {
        size_t last = shown.size() - 1;
        while (last > 0 && (static_cast<unsigned char>(shown[last]) & 0xC0) == 0x80) --last;
        shown.erase(last);
      }
    } else {
      if (selected) {
        shown = key;
      } else {
        shown += key;
      }
    }
    selected = false;
    editor.UserEdit(control, shown);
    shown = box->text();
  }
}

bool Usable(const ControlState& state) { return state.enabled && state.visible; }

}  // namespace

int RunEdit(const std::vector<std::string>& args) {
  const std::optional<EditOptions> o = Parse(args);
  if (!o) return kUsageError;
  if (o->texts && !FileExists(*o->texts))
    return Usage("text definition file \"" + *o->texts + "\" not found");

  HeadlessProgram program(SessionOptions(o->file, o->texts, o->magazineMax));
  EventLog log(program.platform());
  if (!program.Start()) return 1;
  ListCommands& list = program.list();
  ToolEditerForm& editor = program.editor();
  if (const int status = ReadStatus(list, o->file, "edit"); status != 0) return status;
  const std::optional<std::vector<Step>> steps = ReadSteps(o->script, program);
  if (!steps) return kUsageError;

  HeadlessListWindow& listWindow = program.listWindow();
  ToolFSetForm& feed = program.feed();
  ToolLimitForm& limit = program.limit();
  Activation activation(program);
  const int magazineMax = program.state().magazineMax();
  for (size_t i = 0; i < steps->size(); ++i) {
    const Step& s = (*steps)[i];
    const auto fail = [i](const std::string& why) {
      std::fprintf(stderr, "pelkano-tool edit: step %zu: %s\n", i, why.c_str());
      return kStepRefused;
    };
    if (s.kind != StepKind::Answer) {
      if (!Shown(program, s.window)) return fail(std::string(WindowName(s.window)) + " is hidden");
      activation.TurnTo(s.window);
    }
    const bool withRow =
        s.kind == StepKind::Row || s.kind == StepKind::Open || s.kind == StepKind::Delete;
    if (withRow && (s.number < 1 || s.number > magazineMax))
      return fail("rows run from 1 to " + std::to_string(magazineMax));
    const ShownWindows before = ShownNow(program);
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
        if (!Usable(FindTextIn(program, s.window, c)->state))
          return fail(c + " is disabled or hidden");
        if (s.kind == StepKind::Type) {
          if (s.window == Window::Editor) TypeInto(editor, c, s.text);
          if (s.window == Window::Feed) TypeInto(feed, c, s.text);
          if (s.window == Window::Limit) TypeInto(limit, c, s.text);
        } else if (s.kind == StepKind::Paste) {
          if (s.window == Window::Editor && editor.AcceptPaste(c, s.text)) editor.UserEdit(c, s.text);
          if (s.window == Window::Feed && feed.AcceptPaste(c, s.text)) feed.UserEdit(c, s.text);
          if (s.window == Window::Limit && limit.AcceptPaste(c, s.text)) limit.UserEdit(c, s.text);
        } else {
          if (s.window == Window::Editor) editor.Leave(c);
          if (s.window == Window::Feed) feed.Leave(c);
          if (s.window == Window::Limit) limit.Leave(c);
        }
        break;
      }
      case StepKind::Pick: {
        const ListControl* l = FindListIn(program, s.window, c);
        if (!Usable(l->state)) return fail(c + " is disabled or hidden");
        if (s.number < -1 || s.number >= static_cast<long>(l->entries().size()))
          return fail(c + " has no entry " + std::to_string(s.number));
        if (s.window == Window::Editor) editor.UserPick(c, static_cast<int>(s.number));
        if (s.window == Window::Limit) limit.UserPick(c, static_cast<int>(s.number));
        break;
      }
      case StepKind::Click:
        if (!Usable(*FindClickableIn(program, s.window, c)))
          return fail(c + " is disabled or hidden");
        if (s.window == Window::Editor) editor.UserClick(c);
        if (s.window == Window::Feed) feed.UserClick(c);
        if (s.window == Window::Limit) limit.UserClick(c);
        break;
      case StepKind::Scroll: {
        const ScrollControl* bar = FindScrollIn(program, s.window, c);
        if (!Usable(bar->state)) return fail(c + " is disabled");
        if (s.number < 0 || s.number > bar->maximum())
          return fail(c + " runs from 0 to " + std::to_string(bar->maximum()));
        if (s.window == Window::Editor) editor.UserScroll(static_cast<int>(s.number));
        if (s.window == Window::Feed) feed.UserScroll(c, static_cast<int>(s.number));
        break;
      }
      case StepKind::Answer: log.Queue(s.text); break;
      case StepKind::MagIni:
        list.form().magIni = s.text;
        list.CheckStartMagazine();
        break;
      case StepKind::Info: {
        // The list's information button, then RangB, the file dialog choosing the named file.
        InfoForm& info = program.OpenInfo();
        activation.TurnTo(Window::Info);
        const bool bare = s.text.find_first_of("/\\") == std::string::npos;
        const std::string chosen = bare ? program.state().appPath + s.text : s.text;
        CollectingPlatform& platform = program.platform();
        platform.chooser = [&chosen](const FileDialogRequest&) {
          return std::optional<std::string>(chosen);
        };
        info.UserClick(info.RangB.state.name);
        platform.chooser = nullptr;
        break;
      }
      case StepKind::Save:
        if (o->out) list.form().toolFileName = *o->out;
        list.SaveAndExit();
        break;
    }
    if (log.misfit()) return fail("the answer " + *log.misfit() + " fits none of the buttons");
    if (listWindow.ended) break;
    activation.After(before);
  }
  PrintLine({{"fields", FieldsJson(program, false)}});
  return 0;
}

}  // namespace pelkano::cli
