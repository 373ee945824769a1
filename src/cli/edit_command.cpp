// pelkano-tool edit: a tool file changed from a script exactly as a user changes it in the
// windows: the steps click rows, open tools, type through the key filter, leave boxes, pick,
// click, answer questions and save, against the list window and the editor of the program
// without a display. Every message box, beep and program start is printed as it happens.
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "app/startup.h"
#include "cli/commands.h"
#include "cli/drawing_output.h"
#include "cli/editor_json.h"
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
  Row, Open, Add, Delete, Batch, Type, Paste, Leave, Pick, Click, Scroll, Answer, MagIni, Save
};

struct Step {
  StepKind kind = StepKind::Add;
  std::string control;  // the editor's control
  std::string text;     // typed, pasted, the answer, the start magazine
  long number = 0;      // the row, the list index, the scroll value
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

// The steps of a script, checked against the editor's control names before anything runs.
// nullopt after a message naming the step.
std::optional<std::vector<Step>> ReadSteps(const std::string& path, ToolEditerForm& editor) {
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
      if (!string(key, step.control) || editor.FindText(step.control) == nullptr)
        return fail("no text box " + s[key].dump());
      if (step.kind != StepKind::Leave && !string("text", step.text))
        return fail(std::string(key) + " needs a text");
    } else if (s.contains("pick")) {
      step.kind = StepKind::Pick;
      if (!string("pick", step.control) || editor.FindList(step.control) == nullptr)
        return fail("no list " + s["pick"].dump());
      if (!number("index", step.number)) return fail("pick needs an index");
    } else if (s.contains("click")) {
      step.kind = StepKind::Click;
      if (!string("click", step.control) ||
          (editor.FindButton(step.control) == nullptr && editor.FindCheck(step.control) == nullptr))
        return fail("no button or check box " + s["click"].dump());
    } else if (s.contains("scroll")) {
      step.kind = StepKind::Scroll;
      if (!string("scroll", step.control) || step.control != "VS1")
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
void TypeInto(ToolEditerForm& editor, const std::string& control, const std::string& text) {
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
      shown = selected ? key : shown + key;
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

  HeadlessOptions h;
  h.programFolder = ProgramFolderToRead();
  h.start.msgFile = o->texts.value_or(std::string());
  h.start.magazineMax = o->magazineMax;
  h.commandLine = o->file;
  std::error_code ec;
  h.currentDir = std::filesystem::current_path(ec).string();
  HeadlessProgram program(std::move(h));
  EventLog log(program.platform());
  if (!program.Start()) return 1;
  ListCommands& list = program.list();
  ToolEditerForm& editor = program.editor();
  if (const int read = list.lastReadResult(); read != 0) {
    if (read == 1) std::fprintf(stderr, "pelkano-tool edit: %s: no such file\n", o->file.c_str());
    return read == 1 ? 1 : 2;
  }
  const std::optional<std::vector<Step>> steps = ReadSteps(o->script, editor);
  if (!steps) return kUsageError;

  HeadlessListWindow& listWindow = program.listWindow();
  const int magazineMax = program.state().magazineMax();
  for (size_t i = 0; i < steps->size(); ++i) {
    const Step& s = (*steps)[i];
    const auto fail = [i](const std::string& why) {
      std::fprintf(stderr, "pelkano-tool edit: step %zu: %s\n", i, why.c_str());
      return kStepRefused;
    };
    const bool forList = s.kind == StepKind::Row || s.kind == StepKind::Open ||
                         s.kind == StepKind::Add || s.kind == StepKind::Delete ||
                         s.kind == StepKind::Batch || s.kind == StepKind::MagIni ||
                         s.kind == StepKind::Save;
    if (s.kind != StepKind::Answer) {
      if (forList && !listWindow.visible) return fail("the list window is hidden");
      if (!forList && !editor.visible()) return fail("the editor is hidden");
    }
    const bool withRow =
        s.kind == StepKind::Row || s.kind == StepKind::Open || s.kind == StepKind::Delete;
    if (withRow && (s.number < 1 || s.number > magazineMax))
      return fail("rows run from 1 to " + std::to_string(magazineMax));
    const bool editorWasShown = editor.visible();
    const int row = static_cast<int>(s.number);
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
        if (!Usable(editor.FindText(s.control)->state))
          return fail(s.control + " is disabled or hidden");
        if (s.kind == StepKind::Type) {
          TypeInto(editor, s.control, s.text);
        } else if (s.kind == StepKind::Paste) {
          if (editor.AcceptPaste(s.control, s.text)) editor.UserEdit(s.control, s.text);
        } else {
          editor.Leave(s.control);
        }
        break;
      }
      case StepKind::Pick: {
        const ListControl* l = editor.FindList(s.control);
        if (!Usable(l->state)) return fail(s.control + " is disabled or hidden");
        if (s.number < -1 || s.number >= static_cast<long>(l->entries().size()))
          return fail(s.control + " has no entry " + std::to_string(s.number));
        editor.UserPick(s.control, static_cast<int>(s.number));
        break;
      }
      case StepKind::Click: {
        const ButtonControl* b = editor.FindButton(s.control);
        const ControlState& state = b ? b->state : editor.FindCheck(s.control)->state;
        if (!Usable(state)) return fail(s.control + " is disabled or hidden");
        editor.UserClick(s.control);
        break;
      }
      case StepKind::Scroll:
        if (!Usable(editor.VS1.state)) return fail("VS1 is disabled");
        if (s.number < 0 || s.number > editor.VS1.maximum())
          return fail("VS1 runs from 0 to " + std::to_string(editor.VS1.maximum()));
        editor.UserScroll(static_cast<int>(s.number));
        break;
      case StepKind::Answer: log.Queue(s.text); break;
      case StepKind::MagIni:
        list.form().magIni = s.text;
        list.CheckStartMagazine();
        break;
      case StepKind::Save:
        if (o->out) list.form().toolFileName = *o->out;
        list.SaveAndExit();
        break;
    }
    if (log.misfit()) return fail("the answer " + *log.misfit() + " fits none of the buttons");
    // Showing a window activates it.
    if (!editorWasShown && editor.visible()) editor.Activated();
    if (editorWasShown && !editor.visible() && listWindow.visible) list.Activated();
    if (listWindow.ended) break;
  }
  PrintLine({{"fields", FieldsJson(editor, list, false)}});
  return 0;
}

}  // namespace pelkano::cli
