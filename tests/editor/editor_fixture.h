#pragma once
// The editor form over a ten-slot table, with texts that name their own keys, a scripted
// platform and a window that records what the form asks of it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/startup.h"
#include "editor/tool_editer_form.h"
#include "editor/typing.h"
#include "support/scripted_platform.h"
#include "texts/messages.h"
#include "view/display_list.h"

namespace pelkano::test {

inline constexpr const char* kEditorTestMsg =
    "[Config]\r\nVersion=1.70\r\n"
    "[frmEditor]\r\n"
    "Text0=T0\r\nText4=T4\r\nText5=T5\r\nText5-2=T5-2\r\nText5-3=T5-3\r\nText8=T8\r\n"
    "Text8-2=T8-2\r\nText10=T10\r\nText10-2=T10-2\r\nText12=T12\r\nText15=T15\r\n"
    "Text15-2=T15-2\r\nText15-3=T15-3\r\nText15-4=T15-4\r\nText15-5=T15-5\r\nText25=T25\r\n"
    "Text27=T27\r\nText30=T30\r\nText50=Batch\r\nText51-1=\"S\"\r\nText51-2=\"h\"\r\n"
    "Text52=\"-\"\r\nText79=T79\r\nText82=T82\r\nText82-2=T82-2\r\nText84=T84\r\n"
    "Text84-2=T84-2\r\nText85=T85\r\nText85-2=T85-2\r\nText85-3=T85-3\r\nText85-4=T85-4\r\n"
    "Text86-1=T86\r\nText88=T88\r\nText89=T89\r\nText90=T90\r\nText91=T91\r\nText92=T92\r\n"
    "Text92-2=T92-2\r\nText92-3=T92-3\r\n"
    "[MSG]\r\n"
    "MSG1=M1\r\nMSG8=M8\r\nMSG14=M14\r\nMSG15-1=M15a\r\nMSG15-2=M15b\r\nMSG15-3=M15c\r\n"
    "MSG17-1=M17a\r\nMSG17-2=M17b\r\nMSG19=M19\r\n"
    "[STRING]\r\n"
    "Str1=CUT\r\nStr2=BAL\r\nStr3=TAP\r\nStr4=FLA\r\nStr5=BUL\r\nStr6=VER\r\nStr7=KEG\r\n"
    "Str8=OVA\r\nStr9=RAD\r\nStr15=T-T\r\n"
    "Str10=None\r\nStr11=Stepped\r\nStr12=Inclined\r\nStr13=PerStage\r\nStr14=NoDef\r\n"
    "Str20=Step\r\nStr21=Taper\r\n"
    "Str50=k0\r\nStr51=k1\r\nStr52=k2\r\nStr53=k3\r\nStr54=k4\r\nStr55=k5\r\nStr56=k6\r\n"
    "Str57=k7\r\nStr58=k8\r\nStr59=k9\r\nStr60=L1\r\nStr61=L2\r\nStr62=L3\r\n"
    "Str70=Fit\r\nStr71=Fixed\r\n";

// What the form asked of its window.
struct RecordingEditorWindow : EditorWindow {
  void FormChanged() override { ++formChanges; }
  void FocusControl(const std::string& name) override { focus.push_back(name); }
  void FollowFocus(const std::string& name) override {
    focus.push_back(name);
    ++follows;
  }
  void ShowDialog() override { ++shows; }
  void HideDialog() override { ++hides; }
  void ViewChanged() override { ++redraws; }
  int formChanges = 0;
  std::vector<std::string> focus;
  int follows = 0;  // of the focus calls, those that keep the box's text as it is
  int shows = 0;
  int hides = 0;
  int redraws = 0;
};

struct RecordingListLink : EditorListLink {
  void ToolStored(int slot) override { stored.push_back(slot); }
  void ShowListWindow() override { ++shown; }
  std::vector<int> stored;
  int shown = 0;
};

// A record of the kind with the eight parameters given.
inline ToolRecord Tool(int16_t kind, std::array<float, 8> p) {
  ToolRecord r;
  r.kind = kind;
  r.diameter = p[0];
  r.radius = p[1];
  r.cornerWidth = p[2];
  r.cornerHeight = p[3];
  r.bottomAngle = p[4];
  r.sideAngle = p[5];
  r.cutLength = p[6];
  r.tipWidth = p[7];
  return r;
}

class EditorTest : public ::testing::Test {
 protected:
  EditorTest() {
    state_.texts.Load(DecodeLines(kEditorTestMsg));
    state_.kindTexts = LoadStringTables(state_.texts);
    MakeEmptyTable(state_.table, 10);
    form_ = std::make_unique<ToolEditerForm>(state_, platform_.platform());
    form_->SetWindow(&window_);
    form_->SetListLink(&list_);
    form_->SetView(&view_);
  }

  ToolEditerForm& form() { return *form_; }
  ToolRecord& slot(int s) { return state_.table.records[static_cast<size_t>(s)]; }
  // Opens slot s as the list's details and edit does: curSlot, the load, the dialog shown.
  void Open(int s) {
    state_.table.curSlot = static_cast<int16_t>(s);
    form_->LoadMagazine(s + 1);
    form_->ShowEditor();
    // The focus the open gives is a case of its own; the tests see what follows it.
    window_.focus.clear();
  }
  // The user selects all of a box, deletes it and types text key by key through the key filter.
  void Type(const std::string& control, const std::string& text) {
    ASSERT_NE(form_->FindText(control), nullptr) << control;
    form_->UserEdit(control, "");
    TypeInto(*form_, control, text);
  }
  std::vector<std::string> Paras() const {
    std::vector<std::string> out;
    for (const TextControl& p : form_->Para) out.push_back(p.text());
    return out;
  }
  std::vector<bool> ParasEnabled() const {
    std::vector<bool> out;
    for (const TextControl& p : form_->Para) out.push_back(p.state.enabled);
    return out;
  }
  size_t Drawn() const { return view_.list().primitives.size(); }

  AppState state_;
  ScriptedPlatform platform_;
  RecordingEditorWindow window_;
  RecordingListLink list_;
  RecordingCanvas view_{457, 505};
  std::unique_ptr<ToolEditerForm> form_;
};

}  // namespace pelkano::test
