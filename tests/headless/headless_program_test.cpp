// The program without a display: start-up, the list's read, the hidden editor and the list
// commands that need the editor, over a temporary program folder with the shipped texts.
#include "editor/headless_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace pelkano {
namespace {

using test::TempDir;

constexpr const char* kTools =
    "INI = MAGAZINE02\r\n"
    "ARBOR3/32,20,0,40,15,1,63\r\n"
    "MAGAZINE01 = FLA/10,25\r\n"
    "MAGAZINE02 = BAL/6,20,\"BALL 6\"\r\n";

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_.Write("Pelkano.msg", test::ReadAll(test::DataDir() + "Pelkano.msg"));
  }
  // A session on the program folder reading file.
  std::unique_ptr<HeadlessProgram> Open(const std::string& file) {
    HeadlessOptions o;
    o.programFolder = home_.path();
    o.commandLine = file;
    o.currentDir = files_.path();
    auto p = std::make_unique<HeadlessProgram>(std::move(o));
    EXPECT_TRUE(p->Start());
    return p;
  }
  TempDir home_;
  TempDir files_;
};

TEST_F(HeadlessTest, StartReadsTheFileAndLoadsItsStartSlotIntoTheHiddenEditor) {
  files_.Write("a.TTL", kTools);
  auto p = Open("a.TTL");  // relative to the current folder, as on the program's command line
  EXPECT_TRUE(p->messages().empty());
  EXPECT_EQ(p->list().lastReadResult(), ReadResult::Read);
  EXPECT_EQ(p->list().SelectedRow(), 2);
  EXPECT_EQ(p->editor().MagNo.text(), "2");
  EXPECT_EQ(p->editor().ToolName.text(), "BALL 6");
  EXPECT_EQ(p->editor().Para[0].text(), "6");
  EXPECT_FALSE(p->editor().visible());
  // The hidden editor draws its own view, and the list's preview the selected row's tool.
  EXPECT_FALSE(p->view().list().primitives.empty());
  EXPECT_TRUE(p->editor().lastDrawing(RedrawTarget::Editor).drawn);
  EXPECT_FALSE(p->preview().list().primitives.empty());
  EXPECT_TRUE(p->editor().lastDrawing(RedrawTarget::List).drawn);
  // Only read: the program folder has no settings file afterwards.
  EXPECT_FALSE(std::filesystem::exists(home_.File("Pelkano.INI")));
}

TEST_F(HeadlessTest, TheSideDialogsHoldTheStartSlotAndInfoComesWhenFirstOpened) {
  files_.Write("a.TTL",
               "INI = MAGAZINE02\r\nMAGAZINE02 = BAL/6,20\r\n  OPT-F(V)/300,2,400\r\n"
               "  LIMITS/7\r\n");
  auto p = Open("a.TTL");
  EXPECT_TRUE(p->feed().area[1].Check1.checked());
  EXPECT_EQ(p->feed().area[1].F[1].text(), "400");
  EXPECT_EQ(p->limit().cbLimKind.index(), 2);
  EXPECT_EQ(p->limit().tbLimVal[0].text(), "7");
  EXPECT_FALSE(p->feed().visible());
  // The editor's buttons show them.
  p->list().DetailAndEdit();
  p->editor().UserClick("Command2");
  EXPECT_TRUE(p->limit().visible());
  // A refused save gives the box the focus in its shown dialog.
  p->limit().Hide();
  p->limit().UserEdit("tbLimVal(0)", "");
  p->editor().UserClick("OKB");
  EXPECT_TRUE(p->limit().visible());
  EXPECT_EQ(p->limitWindow().focused, "tbLimVal(0)");
  EXPECT_TRUE(p->editor().visible());

  EXPECT_EQ(p->info(), nullptr);
  InfoForm& info = p->OpenInfo();
  EXPECT_TRUE(info.visible());
  EXPECT_EQ(info.Rangage.text(), "Pelkano.msg");
  info.Hide();
  EXPECT_EQ(&p->OpenInfo(), &info);
  EXPECT_TRUE(info.visible());
}

// With no file read, the table made at start-up is a new table: a tool added and stored shows
// in its row, Save and exit is there, and the first save asks for the file to write, cancelled
// or chosen.
TEST_F(HeadlessTest, WithNoFileReadANewTableIsEditedAndItsFirstSaveAsksForTheFile) {
  auto p = Open("");
  ListCommands& list = p->list();
  ASSERT_NE(list.lastReadResult(), ReadResult::Read);
  EXPECT_EQ(list.RowCount(), 0);
  list.AddTool();
  ASSERT_TRUE(p->editor().visible());
  p->editor().UserEdit("Para(0)", "12");
  p->editor().UserClick("OKB");
  EXPECT_FALSE(p->editor().visible());
  EXPECT_EQ(list.RowCount(), 100);
  EXPECT_EQ(list.SelectedRow(), 1);
  EXPECT_EQ(p->state().table.records[0].diameter, 12.0f);
  EXPECT_TRUE(list.Command[4].state.enabled);
  EXPECT_EQ(list.MagIni.text(), "1");
  EXPECT_TRUE(list.Modified());

  std::vector<FileDialogRequest> asked;
  std::optional<std::string> answer;
  p->platform().chooser = [&](const FileDialogRequest& r) {
    asked.push_back(r);
    return answer;
  };
  list.SaveAndExit();  // cancelled: nothing is written and the program goes on
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].save);
  EXPECT_FALSE(list.ended());
  EXPECT_TRUE(list.Modified());

  answer = files_.File("new.TTL");
  list.SaveAndExit();
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_TRUE(list.ended());
  EXPECT_NE(test::ReadAll(files_.File("new.TTL")).find("MAGAZINE01 = "), std::string::npos);
  EXPECT_EQ(list.ToolFileName.text(), files_.File("new.TTL"));
}

TEST_F(HeadlessTest, WithoutTextsTheProgramEndsWithItsMessage) {
  std::filesystem::remove(home_.File("Pelkano.msg"));
  HeadlessOptions o;
  o.programFolder = home_.path();
  HeadlessProgram p(std::move(o));
  EXPECT_FALSE(p.Start());
  ASSERT_EQ(p.messages().size(), 1u);
  EXPECT_EQ(p.messages()[0].icon, MsgIcon::Critical);
  EXPECT_NE(p.messages()[0].text.find("Pelkano.msg"), std::string::npos);
}

TEST_F(HeadlessTest, QuestionsGetTheFixedAnswer) {
  // The new-file question of a missing file, answered No: nothing is created.
  auto p = Open(files_.File("missing.TTL"));
  EXPECT_EQ(p->list().lastReadResult(), ReadResult::NoSuchFile);
  ASSERT_EQ(p->messages().size(), 1u);
  EXPECT_EQ(p->messages()[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(p->messages()[0].answer, MsgResult::No);
  EXPECT_FALSE(std::filesystem::exists(files_.File("missing.TTL")));
  EXPECT_EQ(p->list().RowCount(), 0);
}

TEST_F(HeadlessTest, BatchArborPreviewAndEditPutTheEditorOnMagazineZero) {
  files_.Write("a.TTL", kTools);
  auto p = Open(files_.File("a.TTL"));
  ToolEditerForm& e = p->editor();
  ListCommands& list = p->list();

  list.RowClick(1);
  ASSERT_FALSE(list.Param.text().empty());
  list.BatchArborFocus();
  EXPECT_EQ(list.Param.text(), "");
  EXPECT_EQ(e.MagNo.text(), "0");
  EXPECT_FALSE(p->preview().list().primitives.empty());
  EXPECT_TRUE(e.lastDrawing(RedrawTarget::List).drawn);
  EXPECT_FALSE(e.visible());

  // Back on a tool, then the click alone: the editor opens on the batch arbor all the same.
  list.RowClick(2);
  ASSERT_EQ(e.MagNo.text(), "2");
  list.BatchArborEdit();
  EXPECT_EQ(e.MagNo.text(), "0");
  EXPECT_TRUE(e.visible());
  EXPECT_FALSE(p->listWindow().visible);
  EXPECT_EQ(e.Arbor.index(), 3);
  EXPECT_TRUE(e.ToolName.readOnly);
  EXPECT_EQ(e.ToolName.text(), p->state().GetMsg("frmEditor", "Text50"));
  for (const TextControl& para : e.Para) EXPECT_FALSE(para.state.enabled) << para.state.name;
  EXPECT_FALSE(p->view().list().primitives.empty());
}

TEST_F(HeadlessTest, EveryReadPreviewsTheSelectedRowOfTheNewFile) {
  files_.Write("a.TTL", kTools);
  // Another start row, on an empty slot; then none at all.
  files_.Write("empty_start.TTL", "INI = MAGAZINE03\r\nMAGAZINE01 = FLA/10,25\r\n");
  files_.Write("no_start.TTL", "MAGAZINE01 = FLA/10,25\r\n");
  auto p = Open(files_.File("a.TTL"));
  ListCommands& list = p->list();
  ASSERT_FALSE(p->preview().list().primitives.empty());

  const auto read = [&](const std::string& name) {
    list.ToolFileName.SetText(files_.File(name));
    list.Read();
    ASSERT_TRUE(p->messages().empty()) << p->messages().front().text;
  };
  read("empty_start.TTL");
  EXPECT_EQ(list.SelectedRow(), 3);
  EXPECT_TRUE(p->preview().list().primitives.empty());  // the previous file's tool is gone
  read("a.TTL");
  EXPECT_EQ(list.SelectedRow(), 2);
  EXPECT_FALSE(p->preview().list().primitives.empty());
  EXPECT_EQ(p->editor().ToolName.text(), "BALL 6");
  read("no_start.TTL");
  EXPECT_EQ(list.SelectedRow(), 0);
  EXPECT_TRUE(p->preview().list().primitives.empty());
}

TEST_F(HeadlessTest, AnEmptySlotPreviewsNothingAndOpensWithTheDefaults) {
  files_.Write("a.TTL", kTools);
  auto p = Open(files_.File("a.TTL"));
  p->list().RowClick(5);
  EXPECT_TRUE(p->preview().list().primitives.empty());
  EXPECT_FALSE(p->editor().lastDrawing(RedrawTarget::List).drawn);
  p->list().DetailAndEdit();
  const ToolEditerForm& e = p->editor();
  EXPECT_EQ(e.Tool.index(), kKindBal);
  EXPECT_EQ(e.Length.text(), "50");
  EXPECT_EQ(e.Para[0].text(), "10");
  EXPECT_FALSE(p->view().list().primitives.empty());
  EXPECT_EQ(p->state().table.records[4].kind, kKindEmpty);
}

}  // namespace
}  // namespace pelkano
