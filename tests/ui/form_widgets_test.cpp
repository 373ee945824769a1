// The one widget factory every window uses: a widget per control by its kind, named as the
// control, the form's state mirrored onto it, and the user's input handed back by name.
#include "ui/form_widgets.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <array>
#include <string>
#include <vector>

namespace pelkano {
namespace {

// Runs a small form through real Qt widgets and checks both directions: state set on the form must
// show on the widgets, and clicks and keys on the widgets must reach the form. Handlers and box
// leaves are logged in one list, which the tests compare to prove what ran and in which order. The
// fixture makes the widgets, wires them, mirrors the form once and shows the dialog before each
// test. A test that then changes the form directly calls Mirror before it looks at the widgets.
class SampleForm : public FormModel {
 public:
  SampleForm() {
    window.name = "Sample";
    AddArray(boxes, "Box");
    Add(&kind);
    Add(&flag);
    Add(&ok);
    Add(&bar);
    title.state.name = "Title";
    Add(&title);
    kind.AddItem("first");
    kind.AddItem("second");
    kind.onClick = [this] { inputs.push_back("pick " + std::to_string(kind.index())); };
    ok.state.caption = "OK";
    ok.onClick = [this] { inputs.push_back("ok"); };
    bar.SetMaximum(7);
    title.state.caption = "Title";
  }
  // A false answer refuses the leave, and the click waiting behind it is then dropped.
  bool Leave(const std::string& control) override {
    inputs.push_back("leave " + control);
    return leaveAnswer;
  }
  std::array<TextControl, 2> boxes;
  ListControl kind{"Kind"};
  CheckControl flag{"Flag"};
  ButtonControl ok{"OK"};
  ScrollControl bar{"Bar"};
  LabelControl title;
  std::vector<std::string> inputs;
  bool leaveAnswer = true;
};

class FormWidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const FormControl& c : form_.controls())
      made_.push_back(widgets_.Make(c.name(), &dialog_));
    widgets_.Wire([this] { widgets_.Mirror(); });
    widgets_.Mirror();
    dialog_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog_));
  }
  // Null when no widget has the name or when it is of another class, so a non-null result proves
  // both.
  template <class W>
  W* Widget(const char* name) {
    return qobject_cast<W*>(widgets_.Widget(name));
  }

  // Members are built in this order and destroyed in reverse, so the form and the dialog outlive
  // widgets_, which is built from both.
  SampleForm form_;
  QDialog dialog_;
  FormWidgets widgets_{form_, dialog_, false};
  std::vector<QWidget*> made_;
};

TEST_F(FormWidgetsTest, OneWidgetPerControlOfItsKindNamedAsTheControl) {
  ASSERT_EQ(made_.size(), form_.controls().size());
  EXPECT_NE(Widget<QLineEdit>("Box(0)"), nullptr);
  EXPECT_NE(Widget<QLineEdit>("Box(1)"), nullptr);
  EXPECT_NE(Widget<QComboBox>("Kind"), nullptr);
  EXPECT_NE(Widget<QCheckBox>("Flag"), nullptr);
  EXPECT_NE(Widget<QScrollBar>("Bar"), nullptr);
  EXPECT_NE(Widget<QLabel>("Title"), nullptr);
  auto* ok = Widget<QPushButton>("OK");
  ASSERT_NE(ok, nullptr);
  EXPECT_FALSE(ok->autoDefault());  // Enter presses no button
  for (QWidget* w : made_) EXPECT_EQ(w, widgets_.Widget(w->objectName().toStdString()));
  EXPECT_EQ(widgets_.Make("Nothing", &dialog_), nullptr);
}

TEST_F(FormWidgetsTest, TheFormsStateIsMirroredOntoEveryWidget) {
  form_.boxes[1].SetText("12.5");
  form_.boxes[1].Use(false);
  form_.boxes[0].readOnly = true;
  // SetIndex on the form runs onClick itself, which logs the one "pick 1" expected at the end; a
  // second entry would mean that Mirror had set it off again.
  form_.kind.SetIndex(1);
  form_.flag.SetChecked(true);
  form_.bar.SetValue(4);
  form_.title.state.visible = false;
  form_.ok.state.toolTip = "stores";
  widgets_.Mirror();
  EXPECT_EQ(Widget<QLineEdit>("Box(1)")->text(), "12.5");
  EXPECT_FALSE(Widget<QLineEdit>("Box(1)")->isEnabled());
  EXPECT_TRUE(Widget<QLineEdit>("Box(0)")->isReadOnly());
  EXPECT_EQ(Widget<QComboBox>("Kind")->currentIndex(), 1);
  EXPECT_EQ(Widget<QComboBox>("Kind")->count(), 2);
  EXPECT_TRUE(Widget<QCheckBox>("Flag")->isChecked());
  EXPECT_EQ(Widget<QScrollBar>("Bar")->maximum(), 7);
  EXPECT_EQ(Widget<QScrollBar>("Bar")->value(), 4);
  // A child of a hidden window is never visible, so this check tells something only because SetUp
  // has shown the dialog.
  EXPECT_FALSE(Widget<QLabel>("Title")->isVisible());
  EXPECT_EQ(Widget<QPushButton>("OK")->toolTip(), "stores");
  EXPECT_EQ(Widget<QPushButton>("OK")->text(), "OK");
  // Mirroring is the program's write: no handler ran for it.
  EXPECT_EQ(form_.inputs, (std::vector<std::string>{"pick 1"}));
}

TEST_F(FormWidgetsTest, TheUsersInputReachesTheFormByName) {
  form_.inputs.clear();
  QLineEdit* box = Widget<QLineEdit>("Box(0)");
  box->setFocus();
  QTest::keyClicks(box, "42");
  EXPECT_EQ(form_.boxes[0].text(), "42");
  // click() does not move the focus, so the box is not left yet and nothing is logged here.
  Widget<QCheckBox>("Flag")->click();
  EXPECT_TRUE(form_.flag.checked());
  QComboBox* kind = Widget<QComboBox>("Kind");
  kind->setFocus();  // the box is left: its check runs before the pick
  kind->setCurrentIndex(1);
  // Qt emits activated for a user's choice, not for setCurrentIndex, so the test emits it.
  emit kind->activated(1);
  EXPECT_EQ(form_.kind.index(), 1);
  Widget<QPushButton>("OK")->click();
  Widget<QScrollBar>("Bar")->setValue(3);
  EXPECT_EQ(form_.bar.value(), 3);
  EXPECT_EQ(form_.inputs, (std::vector<std::string>{"leave Box(0)", "pick 1", "ok"}));
}

TEST_F(FormWidgetsTest, AClickAfterARefusedLeaveIsDropped) {
  form_.leaveAnswer = false;
  QLineEdit* box = Widget<QLineEdit>("Box(0)");
  box->setFocus();
  QTest::keyClicks(box, "7");
  form_.inputs.clear();
  Widget<QPushButton>("OK")->setFocus();  // the focus-out queues the box's check
  // The queued check comes first and logs "leave Box(0)"; its refusal drops this click, so no "ok"
  // follows.
  Widget<QPushButton>("OK")->click();
  EXPECT_EQ(form_.inputs, (std::vector<std::string>{"leave Box(0)"}));
}

}  // namespace
}  // namespace pelkano
