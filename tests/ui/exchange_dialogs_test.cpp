// The dialogs of File > Import..., Export... and Compare with... on the real list window,
// offscreen: the menu items reach the commands, the widgets mirror the forms and hand the user's
// ticks and clicks to them, and the rows that differ are marked without a change of their text.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "app/exchange_forms.h"
#include "app/startup.h"
#include "support/list_test_texts.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"
#include "ui/dialogs/exchange.h"
#include "ui/list/tool_list.h"
#include "ui/list/tool_list_model.h"

namespace pelkano {
namespace {

// Two occupied magazines are enough for both outcomes of an import: number 2 is taken by a tool of
// diameter 6, number 4 is free.
constexpr const char* kTools =
    "INI = MAGAZINE01\r\n"
    "MAGAZINE01 = FLA/10,25,\"ten\"\r\n"
    "MAGAZINE02 = BAL/6,20,\"six\"\r\n";

class ExchangeDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt would otherwise quit the application once its last visible window closes, and this
    // setting belongs to the application rather than to the fixture.
    QApplication::setQuitOnLastWindowClosed(false);
    dir_.Write("Pelkano.msg", test::kListTestMsg);
    // Written before the INI, whose text needs the full path of this file; both must be in place
    // before the start sequence runs.
    const std::string file = dir_.Write("a.TTL", kTools);
    dir_.Write("Pelkano.INI", "[Files]\r\nTTL File=" + file +
                                  "\r\nAuto Read=1\r\n"
                                  "[Config]\r\nMagazine Max=10\r\n");
    // A fatal failure here leaves SetUp at once and gtest skips the test body, so no test runs
    // with a null list_.
    ASSERT_TRUE(RunStartSequence(state_, dir_.path(), platform_.messages));
    ToolListOptions options;
    options.currentDir = dir_.path();
    list_ = std::make_unique<ToolList>(state_, platform_.platform(), options);
    list_->Load();
    list_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list_.get()));
  }

  QAction* Action(const char* name) {
    auto* a = list_->findChild<QAction*>(name);
    // ASSERT_NE cannot be used in a function that returns a value, so a missing action is reported
    // by name and null still goes back to the caller.
    EXPECT_NE(a, nullptr) << name;
    return a;
  }
  template <class T = QDialog>
  T* Dialog(ExchangeDialog d) {
    // The cast is unchecked: T has to be the class that belongs to d. Null stays null, which is
    // why the tests assert on the result before using it.
    return static_cast<T*>(list_->exchangeWindow(d));
  }

  test::TempDir dir_;
  AppState state_;
  test::ScriptedPlatform platform_;
  // Declared last so that it is destroyed first, while the state and the platform it was built on
  // still exist.
  std::unique_ptr<ToolList> list_;
};

TEST_F(ExchangeDialogsTest, ThePreviewMirrorsTheTicksAndAppliesOnOk) {
  EXPECT_EQ(Action("mnuImport")->text().toStdString(), "&Import...");
  EXPECT_TRUE(Action("mnuImport")->isEnabled());
  // Magazine 2 holds another tool: a conflict.
  platform_.files.Answer(dir_.Write("lib.tbl", "T2 P2 D8 Z20 ;big\nT4 P4 D3 Z15 ;small\n"));
  // The file answer has to be queued before this, because the command asks for the file while the
  // trigger runs. The call returns with the preview still open, so the test can go on to work its
  // widgets.
  Action("mnuImport")->trigger();
  auto* preview = Dialog<ImportPreview>(ExchangeDialog::Import);
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->isVisible());
  EXPECT_EQ(preview->windowModality(), Qt::WindowModal);
  QTableWidget& rows = preview->table();
  ASSERT_EQ(rows.rowCount(), 2);
  EXPECT_EQ(rows.item(0, 1)->text().toStdString(), "Conflict");
  EXPECT_EQ(rows.item(0, 0)->checkState(), Qt::Unchecked);
  // A conflicting row can't be ticked by hand until Replace is on.
  EXPECT_FALSE(rows.item(0, 0)->flags() & Qt::ItemIsEnabled);
  EXPECT_EQ(rows.item(1, 0)->checkState(), Qt::Checked);

  // Replace ticks the conflict; the user's untick of the other row reaches the form.
  auto* replace = static_cast<QCheckBox*>(preview->control("Replace"));
  // A check box takes clicks only on its indicator and caption, so the click goes near the left
  // edge instead of the centre, which may be blank.
  QTest::mouseClick(replace, Qt::LeftButton, {}, QPoint(4, replace->height() / 2));
  EXPECT_EQ(rows.item(0, 0)->checkState(), Qt::Checked);
  EXPECT_TRUE(rows.item(0, 0)->flags() & Qt::ItemIsEnabled);
  // Setting the state in code emits the same itemChanged signal as a click by the user.
  rows.item(1, 0)->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(list_->commands().importForm()->Tick(1).checked());

  QTest::mouseClick(static_cast<QPushButton*>(preview->control("OK")), Qt::LeftButton);
  EXPECT_FALSE(preview->isVisible());
  // Records count from 0 and magazines from 1: T2 landed in records[1], and the unticked T4 left
  // records[3] empty.
  EXPECT_FLOAT_EQ(state_.table.records[1].diameter, 8);
  EXPECT_EQ(state_.table.records[3].kind, kKindEmpty);
  EXPECT_EQ(list_->commands().SelectedRows(), std::vector<int>{2});
  EXPECT_TRUE(list_->isWindowModified());
}

TEST_F(ExchangeDialogsTest, TheExportChoiceFollowsItsFormAndEscapeCancels) {
  Action("mnuExport")->trigger();
  auto* choice = Dialog(ExchangeDialog::Export);
  ASSERT_NE(choice, nullptr);
  EXPECT_TRUE(choice->isVisible());
  auto* format = choice->findChild<QComboBox*>("Format");
  auto* noZ = choice->findChild<QCheckBox*>("NoZ");
  ASSERT_NE(format, nullptr);
  ASSERT_NE(noZ, nullptr);
  EXPECT_EQ(format->count(), 5);
  EXPECT_FALSE(noZ->isEnabled());
  // Emits the signal directly, as if the user had picked the entry at index 2.
  format->activated(2);  // LinuxCNC
  EXPECT_TRUE(noZ->isEnabled());
  QTest::keyClick(choice, Qt::Key_Escape);
  EXPECT_FALSE(choice->isVisible());
  EXPECT_EQ(list_->commands().exportForm(), nullptr);
  // Cancelling ends the export before a file name is asked for.
  EXPECT_TRUE(platform_.files.requests.empty());
}

TEST_F(ExchangeDialogsTest, CompareListsTheDifferencesAndMarksTheirRows) {
  platform_.files.Answer(dir_.Write("b.TTL",
                                    "INI = MAGAZINE01\r\n"
                                    "MAGAZINE01 = FLA/10,25,\"ten\"\r\n"
                                    "MAGAZINE02 = BAL/8,20,\"six\"\r\n"));
  // Taken before the compare, to show later that marking changes only the background.
  const QString before = list_->model().index(1, 2).data().toString();
  Action("mnuCompare")->trigger();
  auto* result = Dialog<CompareResult>(ExchangeDialog::Compare);
  ASSERT_NE(result, nullptr);
  // Only magazine 2 differs, 8 against the loaded 6, so magazine 1 gets no row.
  ASSERT_EQ(result->table().rowCount(), 1);
  EXPECT_EQ(result->table().item(0, 0)->text().toStdString(), "2");
  const ToolListModel& m = list_->model();
  EXPECT_EQ(m.index(1, 2).data(Qt::BackgroundRole).value<QColor>().rgba(),
            ToolListModel::kDiffersBackground);
  EXPECT_FALSE(m.index(0, 2).data(Qt::BackgroundRole).isValid());
  EXPECT_EQ(m.index(1, 2).data().toString(), before);
  QTest::mouseClick(static_cast<QPushButton*>(result->control("Close")), Qt::LeftButton);
  EXPECT_FALSE(result->isVisible());
  // The marks outlive the dialog that produced them.
  EXPECT_TRUE(m.index(1, 2).data(Qt::BackgroundRole).isValid());

  // A second compare gets a dialog of its own, and the window may go while it is shown.
  platform_.files.Answer(dir_.File("b.TTL"));
  Action("mnuCompare")->trigger();
  ASSERT_NE(Dialog(ExchangeDialog::Compare), nullptr);
  EXPECT_TRUE(Dialog(ExchangeDialog::Compare)->isVisible());
  // Nothing is expected after this; the test passes if the window can be destroyed with its dialog
  // open.
  list_.reset();
}

}  // namespace
}  // namespace pelkano
