#pragma once
// The editor form of editor_fixture.h with its feed and limit dialogs attached, each with a
// window that records what its form asks of it.

#include <memory>
#include <string>
#include <vector>

#include "editor/editor_fixture.h"
#include "editor/feed_form.h"
#include "editor/limit_form.h"
#include "editor/typing.h"

namespace pelkano::test {

inline const std::string kSideDialogTestMsg =
    std::string(kEditorTestMsg) +
    "[frmFSet]\r\nText0=F0\r\nText1=F1\r\nText2=F2\r\nText3=F3\r\nText4=F4\r\nText5=F5\r\n"
    "Text12=F12\r\nText13=F13\r\nText14=F14\r\nText15=Unwritten\r\n"
    "[frmLimit]\r\nText1=L1\r\nText2=None\r\nText3=PerMove\r\nText4=PerTime\r\nText5=Stop\r\n"
    "Text6=File\r\nText7=Common\r\nText8=PerArea\r\nText9=L9\r\nText12=L12\r\nText13=L13\r\n"
    "Text14=L14\r\n";

struct RecordingSideWindow : SideDialogWindow {
  void FormChanged() override { ++formChanges; }
  void FocusControl(const std::string& name) override { focus.push_back(name); }
  void ShowDialog() override { ++shows; }
  void HideDialog() override { ++hides; }
  int formChanges = 0;
  std::vector<std::string> focus;
  int shows = 0;
  int hides = 0;
};

class SideDialogTest : public EditorTest {
 protected:
  SideDialogTest() {
    state_.texts.Load(DecodeLines(kSideDialogTestMsg));
    feed_ = std::make_unique<ToolFSetForm>(state_, platform_.platform());
    limit_ = std::make_unique<ToolLimitForm>(state_, platform_.platform());
    feed_->SetWindow(&feedWindow_);
    limit_->SetWindow(&limitWindow_);
    form_->SetSideDialogs(feed_.get(), limit_.get());
  }

  ToolFSetForm& feed() { return *feed_; }
  ToolLimitForm& limit() { return *limit_; }
  FeedArea& area(int k) { return feed_->area[static_cast<size_t>(k)]; }
  // The texts of the F-value and the volume boxes of area k.
  std::vector<std::string> FBoxes(int k) {
    std::vector<std::string> out;
    for (const TextControl& b : area(k).F) out.push_back(b.text());
    return out;
  }
  std::vector<std::string> VBoxes(int k) {
    std::vector<std::string> out;
    for (const TextControl& b : area(k).V) out.push_back(b.text());
    return out;
  }
  // A tool with F values base, base + 10, ... and volumes base + 5, ... in every area, area A
  // and U switched on.
  static ToolRecord FeedTool(float base) {
    ToolRecord r = Tool(kKindFla, {10, 0, 0, 0, 0, 0, 20, 0});
    for (size_t k = 0; k < kFeedAreas; ++k) {
      for (size_t i = 0; i < kFeedValues; ++i) r.optFeed[k][i] = base + 10 * static_cast<float>(i);
      for (size_t i = 0; i < kFeedVolumes; ++i)
        r.optVol[k][i] = base + 5 + 10 * static_cast<float>(i);
    }
    r.optFeedOn = {1, 0, 1, 0};
    return r;
  }
  // The user selects all of a side dialog's box, deletes it and types text key by key through
  // its key filter.
  template <typename Form>
  void TypeInto(Form& f, const std::string& control, const std::string& text) {
    ASSERT_NE(f.FindText(control), nullptr) << control;
    f.UserEdit(control, "");
    pelkano::TypeInto(f, control, text);
  }

  RecordingSideWindow feedWindow_;
  RecordingSideWindow limitWindow_;
  std::unique_ptr<ToolFSetForm> feed_;
  std::unique_ptr<ToolLimitForm> limit_;
};

}  // namespace pelkano::test
