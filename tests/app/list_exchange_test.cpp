// File > Import..., Export... and Compare with... of the list window without a window: the file
// dialogs, the preview's ticks applied as one step of the history and selected, the export's
// files and message, the compare's marks, and every refusal as a message.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/exchange_forms.h"
#include "app/list_commands.h"
#include "app/startup.h"
#include "support/list_test_texts.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"

namespace pelkano {
namespace {

using Rows = std::vector<int>;

// Writes down the calls about the exchange dialogs and the row marks as short strings in one list,
// so that tests can check their order as well as their number. The other callbacks do nothing.
class ExchangeWindow : public ListWindow {
 public:
  void FormChanged() override {}
  void RowsRebuilt() override {}
  void RowChanged(int) override {}
  void ShowSelectedRow(int) override {}
  void FocusStartMagazine() override {}
  void HideForEditor() override {}
  void ShowAfterEditor() override {}
  void Unload() override {}
  void EndProgram() override {}
  void ShowExchange(ExchangeDialog d) override { events.push_back("show " + Name(d)); }
  void HideExchange(ExchangeDialog d) override { events.push_back("hide " + Name(d)); }
  void ForgetExchange(ExchangeDialog d) override { events.push_back("forget " + Name(d)); }
  void RowsMarked() override { events.push_back("marked"); }

  // Any value other than Import and Export is named "compare", so a further dialog kind would need
  // a branch of its own here.
  static std::string Name(ExchangeDialog d) {
    return d == ExchangeDialog::Import   ? "import"
           : d == ExchangeDialog::Export ? "export"
                                         : "compare";
  }
  std::vector<std::string> events;
};

// Slots 1, 2, 3 and 5 of ten hold tools.
constexpr const char* kTools =
    "INI = MAGAZINE01\r\n"
    "MAGAZINE01 = FLA/10,25,\"ten\"\r\n"
    "MAGAZINE02 = BAL/6,20,\"six\"\r\n"
    "MAGAZINE03 = BUL/8,1,30\r\n"
    "MAGAZINE05 = FLA/12,30,\"twelve\"\r\n";

// Magazine 4 and 7 are free; 5 holds another tool.
constexpr const char* kLibrary =
    "T4 P4 D6 Z20 ;BAL ball\n"
    "T5 P5 D16 Z30 ;BAL big\n"
    "T7 P7 D3 Z15 ;small\n";

// Sets up a ten-slot table read from a.TTL, with its start magazine at 1. File dialogs and
// messages are answered from queues in platform_, so an answer must be queued before the call that
// needs it.
class ListExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("Pelkano.msg", test::kListTestMsg);
    dir_.Write("Pelkano.INI", "[Files]\r\nAuto Read=0\r\n[Config]\r\nMagazine Max=10\r\n");
    file_ = dir_.Write("a.TTL", kTools);
    ASSERT_TRUE(RunStartSequence(state_, dir_.path(), platform_.messages));
    c_ = std::make_unique<ListCommands>(state_, platform_.platform(), window_);
    c_->Load({}, dir_.path());
    c_->ToolFileName.SetText(file_);
    c_->Read();
    // Clears what the start and the read may have shown, because the tests check exact message
    // counts.
    platform_.messages.shown.clear();
  }

  // Takes the magazine number, which starts at 1, while the records start at 0.
  const ToolRecord& At(int magazine) const {
    return state_.table.records[static_cast<size_t>(magazine - 1)];
  }
  std::vector<std::string> Messages() const { return platform_.messages.texts(); }
  // Writes the library, queues its path as the file dialog's answer and opens the preview. Use the
  // returned form until OK or Cancel is clicked; after either, importForm() is null.
  ImportForm& OpenImport(const std::string& bytes, const char* name = "lib.tbl") {
    platform_.files.Answer(dir_.Write(name, bytes));
    c_->Import();
    // This has to be EXPECT, since ASSERT returns without a value and does not compile in a
    // function that returns a reference. If it fails, the next line dereferences null.
    EXPECT_NE(c_->importForm(), nullptr);
    return *c_->importForm();
  }

  test::TempDir dir_;
  std::string file_;
  AppState state_;
  test::ScriptedPlatform platform_;
  ExchangeWindow window_;
  // Declared last so that it is destroyed before the state, platform and window it was built on.
  std::unique_ptr<ListCommands> c_;
};

TEST_F(ListExchangeTest, ImportStoresTheTickedToolsAsOneStepAndSelectsThem) {
  ImportForm& f = OpenImport(kLibrary);
  ASSERT_EQ(f.RowCount(), 3u);
  // Preview rows count from 0, so row 1 is the library's magazine 5. That slot already holds the
  // 12 mm tool, so the row is a conflict and starts unticked.
  EXPECT_EQ(f.Row(1).status, "Conflict");
  EXPECT_FALSE(f.Tick(1).checked());
  const FileDialogRequest& request = platform_.files.requests.back();
  EXPECT_FALSE(request.save);
  EXPECT_EQ(request.filters.size(), 7u);
  // The requested folder has no slash at its end, while the test directory's path has one.
  EXPECT_EQ(request.initialFolder + "/", dir_.path());
  // Taken before OK, so that the check below proves that both tools went in as a single step.
  const size_t undoBefore = state_.history.UndoLabels().size();

  f.UserClick("OK");
  EXPECT_EQ(c_->importForm(), nullptr);
  EXPECT_EQ(At(4).kind, kKindBal);
  // Magazine 4 comes from the library line with P4 and D6.
  EXPECT_FLOAT_EQ(At(4).diameter, 6);
  EXPECT_EQ(At(7).kind, kKindFla);
  EXPECT_FLOAT_EQ(At(5).diameter, 12);  // the conflict stays out
  EXPECT_EQ(c_->SelectedRows(), (Rows{4, 7}));
  EXPECT_EQ(c_->CurrentRow(), 4);
  ASSERT_EQ(state_.history.UndoLabels().size(), undoBefore + 1);
  // The newest step stands first in the labels. It counts the two tools stored, not the three in
  // the library.
  EXPECT_EQ(state_.history.UndoLabels().front(), "import of 2 tools");
  EXPECT_TRUE(c_->Modified());
  // Opening the preview first forgets any earlier one and then shows the new one. OK hides it.
  EXPECT_EQ(window_.events,
            (std::vector<std::string>{"forget import", "show import", "hide import"}));

  // One undo takes the whole import back.
  c_->Undo();
  EXPECT_EQ(At(4).kind, kKindEmpty);
  EXPECT_EQ(At(7).kind, kKindEmpty);
  EXPECT_FALSE(c_->Modified());
}

TEST_F(ListExchangeTest, ReplaceLetsTheConflictsIn) {
  ImportForm& f = OpenImport(kLibrary);
  // Replace ticks the conflicting rows, so the D16 tool may take the place of the 12 mm one in
  // magazine 5.
  f.UserClick("Replace");
  // Clicking by name toggles the box. Row 2 was ticked because magazine 7 is free, so this click
  // takes it out.
  f.UserClick("Tick(2)");  // magazine 7 stays out
  f.UserClick("OK");
  EXPECT_FLOAT_EQ(At(5).diameter, 16);
  EXPECT_EQ(At(4).kind, kKindBal);
  EXPECT_EQ(At(7).kind, kKindEmpty);
  EXPECT_EQ(c_->SelectedRows(), (Rows{4, 5}));
}

TEST_F(ListExchangeTest, CancelOrNothingTickedLeavesTheTableAsItWas) {
  const std::vector<float> before = {At(1).diameter, At(5).diameter};
  ImportForm& f = OpenImport(kLibrary);
  f.UserClick("Cancel");
  EXPECT_EQ(c_->importForm(), nullptr);
  ImportForm& g = OpenImport(kLibrary);
  // OK with every tick removed must behave like Cancel: no tool stored, no empty step in the
  // history and nothing counted as modified.
  for (size_t i = 0; i < g.RowCount(); ++i) g.Tick(i).SetChecked(false);
  g.UserClick("OK");
  EXPECT_EQ(At(4).kind, kKindEmpty);
  EXPECT_EQ((std::vector<float>{At(1).diameter, At(5).diameter}), before);
  EXPECT_FALSE(state_.history.CanUndo());
  EXPECT_FALSE(c_->Modified());
}

// The library carries a start magazine of 8, while the table has 1. The tool for magazine 8 has a
// free slot and is imported in both passes, but the start magazine is a conflict and changes just
// when Replace is clicked.
TEST_F(ListExchangeTest, AProgramsOwnLibraryBringsTheStartMagazineAlongOnlyWithReplace) {
  ToolTable other;
  other.AllocToolTable(10);
  other.iniMagazine = 8;
  // Index 7 is magazine 8, the same one that iniMagazine names.
  other.records[7].kind = kKindBal;
  other.records[7].diameter = 4;
  exchange::ExportOptions json;
  json.format = exchange::Format::Json;
  // The library is produced by the program's own JSON export, so the test also covers that the
  // import can read what the export writes.
  const exchange::Exported dump = exchange::ExportTable(other, {}, json);
  ASSERT_EQ(dump.files.size(), 1u);
  for (const bool replace : {false, true}) {
    SCOPED_TRACE(replace);
    ImportForm& f = OpenImport(dump.files[0].bytes, "own.json");
    // The table has a start magazine of its own: the library's is a conflict.
    EXPECT_TRUE(f.TableValues.state.visible);
    // The box is shown because the library has a start magazine, but it stays locked and unticked
    // until Replace allows conflicts.
    EXPECT_FALSE(f.TableValues.state.enabled);
    EXPECT_FALSE(f.TableValues.checked());
    if (replace) f.UserClick("Replace");
    EXPECT_EQ(f.TableValues.checked(), replace);
    f.UserClick("OK");
    EXPECT_EQ(c_->MagIni.text(), replace ? "8" : "1");
    EXPECT_EQ(At(8).kind, kKindBal);
    // Puts the start magazine back to 1 and empties slot 8, so that the second pass meets the same
    // conflict as the first.
    c_->Undo();
  }
}

TEST_F(ListExchangeTest, AnUnusableSourceIsAMessageAndNoPreview) {
  const struct {
    const char* what;
    std::optional<std::string> file;  // nullopt: the dialog cancelled
    const char* bytes;                // written to the file unless null
    const char* message;              // the message's start; empty for none
  } cases[] = {
      {"cancelled", std::nullopt, nullptr, ""},
      {"missing", "gone.tbl", nullptr, "The tool library \""},
      {"not JSON", "bad.json", "{ \"data\": [ 1, ", "The file \""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform_.messages.shown.clear();
    // The "missing" case has a name but no bytes, so its file is never written and the dialog
    // returns a path that does not exist.
    if (c.file && c.bytes) dir_.Write(*c.file, c.bytes);
    platform_.files.Answer(c.file ? std::optional<std::string>(dir_.File(*c.file)) : std::nullopt);
    // An Ok is queued just for the cases that expect a message. The cancelled dialog must end
    // silently.
    if (*c.message) platform_.messages.ExpectOk();
    c_->Import();
    EXPECT_EQ(c_->importForm(), nullptr);
    if (*c.message) {
      ASSERT_EQ(Messages().size(), 1u);
      // rfind with position 0 can match at the start alone, so this tests how the message begins
      // without fixing the rest of it.
      EXPECT_EQ(Messages()[0].rfind(c.message, 0), 0u) << Messages()[0];
      EXPECT_NE(Messages()[0].find(*c.file), std::string::npos);
    } else {
      EXPECT_TRUE(Messages().empty());
    }
  }
  EXPECT_FALSE(state_.history.CanUndo());
}

TEST_F(ListExchangeTest, ExportWritesTheFileAndSaysWhatTheFormatLost) {
  c_->Export();
  ExportForm* f = c_->exportForm();
  ASSERT_NE(f, nullptr);
  f->UserPick("Format", 1);  // CSV carries everything
  const std::string out = dir_.File("out.csv");
  platform_.files.Answer(out);
  // Clicking OK asks for the file, writes it and shows the message in one call, so both answers
  // must be waiting beforehand.
  platform_.messages.ExpectOk();
  f->UserClick("OK");
  EXPECT_EQ(c_->exportForm(), nullptr);
  const FileDialogRequest& request = platform_.files.requests.back();
  EXPECT_TRUE(request.save);
  EXPECT_FALSE(request.folder);
  EXPECT_EQ(request.defaultExtension, ".csv");
  // The proposed name is that of the table's file, a.TTL, with the extension of the chosen format.
  EXPECT_EQ(request.initialFile, "a.csv");
  EXPECT_FALSE(test::ReadAll(out).empty());
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0],
            "The tools were written to \"" + out + "\"; the format carried every value.");
  EXPECT_EQ(platform_.messages.shown[0].icon, MsgIcon::Information);

  // A LinuxCNC table has no room for the shank or the holder: the message lists the losses.
  platform_.messages.shown.clear();
  c_->Export();
  c_->exportForm()->UserPick("Format", 2);
  const std::string table = dir_.File("tool.tbl");
  platform_.files.Answer(table);
  platform_.messages.ExpectOk();
  c_->exportForm()->UserClick("OK");
  ASSERT_EQ(Messages().size(), 1u);
  // The list of losses after the colon is left unchecked; the opening words alone tell this
  // outcome from the lossless one.
  EXPECT_EQ(Messages()[0].rfind(
                "The tools were written to \"" + table + "\". The format could not carry:", 0),
            0u)
      << Messages()[0];
  EXPECT_NE(test::ReadAll(table).find("P5"), std::string::npos);
}

TEST_F(ListExchangeTest, ExportOfFreeCadBitsAsksForAFolder) {
  c_->Export();
  c_->exportForm()->UserPick("Format", 3);
  // The test does not create this folder, so finding it afterwards shows that the export made it.
  const std::string out = dir_.File("bits");
  platform_.files.Answer(out);
  platform_.messages.ExpectOk();
  c_->exportForm()->UserClick("OK");
  EXPECT_TRUE(platform_.files.requests.back().folder);
  ASSERT_TRUE(std::filesystem::is_directory(out));
  // Every file of the format lands below the folder chosen, under its own path.
  exchange::ExportOptions options;
  options.format = exchange::Format::FreeCad;
  // The same table is exported again in memory and compared byte for byte. The loop may use files
  // directly from the temporary, because binding to a data member keeps the whole result alive; a
  // function returning a reference would not.
  for (const exchange::ExportFile& f : exchange::ExportTable(state_.table, {}, options).files)
    EXPECT_EQ(test::ReadAll(out + "/" + f.path), f.bytes) << f.path;
}

TEST_F(ListExchangeTest, ExportRefusalsAreMessages) {
  // Cancelled: neither a file dialog nor a message.
  c_->Export();
  c_->exportForm()->UserClick("Cancel");
  // Cancelling the options form ends the export before any path is asked for.
  EXPECT_TRUE(platform_.files.requests.empty());
  // Cancelled file dialog: nothing either.
  c_->Export();
  platform_.files.Answer(std::nullopt);
  c_->exportForm()->UserClick("OK");
  EXPECT_TRUE(Messages().empty());
  // A folder that is not there.
  c_->Export();
  // The parent folder does not exist, and a single-file export does not create it. The reason that
  // follows the colon is not compared.
  const std::string out = dir_.File("missing/out.json");
  platform_.files.Answer(out);
  platform_.messages.ExpectOk();
  c_->exportForm()->UserClick("OK");
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].rfind("The export to \"" + out + "\" could not be written: ", 0), 0u)
      << Messages()[0];
  // An empty table has nothing to export.
  for (int s = 0; s < state_.magazineMax(); ++s) state_.table.ClearToolSlot(s);
  platform_.messages.ExpectOk();
  c_->Export();
  // The refusal comes before the form is opened, so there is nothing to close afterwards.
  EXPECT_EQ(c_->exportForm(), nullptr);
  EXPECT_EQ(Messages().back(), "The table holds no tool to export.");
}

TEST_F(ListExchangeTest, CompareMarksTheRowsThatDifferUntilTheNextRead) {
  const std::string other = dir_.Write("b.TTL",
                                       "INI = MAGAZINE02\r\n"
                                       "MAGAZINE01 = FLA/10,25,\"ten\"\r\n"
                                       "MAGAZINE02 = BAL/8,20,\"six\"\r\n"
                                       "MAGAZINE03 = BUL/8,1,30\r\n"
                                       "MAGAZINE05 = FLA/12,30,\"twelve\"\r\n"
                                       "MAGAZINE06 = FLA/2,10,\"new\"\r\n");
  platform_.files.Answer(other);
  c_->CompareWith();
  CompareForm* f = c_->compareForm();
  ASSERT_NE(f, nullptr);
  std::vector<int> magazines;
  for (const exchange::DiffLine& line : f->lines()) magazines.push_back(line.magazine);
  EXPECT_EQ(magazines, (std::vector<int>{0, 2, 6}));
  std::vector<int> marked;
  for (int n = 1; n <= c_->RowCount(); ++n) {
    if (c_->RowDiffers(n)) marked.push_back(n);
  }
  EXPECT_EQ(marked, (Rows{2, 6}));
  EXPECT_EQ(window_.events.front(), "marked");
  f->UserClick("Close");
  EXPECT_EQ(c_->compareForm(), nullptr);
  EXPECT_TRUE(c_->RowDiffers(2));  // the dialog goes, the marks stay

  // The table is unmodified, so this read asks nothing. It drops the marks and tells the window,
  // which would otherwise go on showing them.
  c_->Read();
  EXPECT_FALSE(c_->RowDiffers(2));
  EXPECT_EQ(window_.events.back(), "marked");
}

TEST_F(ListExchangeTest, CompareSaysWhatLiesBeyondTheTablesSlots) {
  // The table has ten slots; magazine 12 of the other file is not read, and the compare says so.
  const std::string other = dir_.Write("c.TTL",
                                       "INI = MAGAZINE01\r\n"
                                       "MAGAZINE01 = FLA/10,25,\"ten\"\r\n"
                                       "MAGAZINE02 = BAL/6,20,\"six\"\r\n"
                                       "MAGAZINE03 = BUL/8,1,30\r\n"
                                       "MAGAZINE05 = FLA/12,30,\"twelve\"\r\n"
                                       "MAGAZINE12 = FLA/4,10,\"far\"\r\n");
  platform_.files.Answer(other);
  c_->CompareWith();
  CompareForm* f = c_->compareForm();
  ASSERT_NE(f, nullptr);
  ASSERT_FALSE(f->lines().empty());
  EXPECT_EQ(f->lines()[0].magazine, 0);
  EXPECT_NE(f->lines()[0].text.find("12"), std::string::npos) << f->lines()[0].text;
  // Slots 1 to 5 agree and 12 has no row here, so the line for magazine 0 is the one place where
  // the difference can be seen.
  for (int n = 1; n <= c_->RowCount(); ++n) EXPECT_FALSE(c_->RowDiffers(n)) << n;
}

TEST_F(ListExchangeTest, CompareWithAFileThatCannotBeReadIsAMessage) {
  const struct {
    const char* what;
    const char* name;
    const char* bytes;
  } cases[] = {
      {"missing", "none.TTL", nullptr},
      {"format error", "bad.TTL", "MAGAZINE01 = BAL/6,20\r\nMAGAZINE02 = FLA 10,25\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform_.messages.shown.clear();
    if (c.bytes) dir_.Write(c.name, c.bytes);
    platform_.files.Answer(dir_.File(c.name));
    platform_.messages.ExpectOk();
    c_->CompareWith();
    EXPECT_EQ(c_->compareForm(), nullptr);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find(c.name), std::string::npos) << Messages()[0];
    // A failed compare must mark nothing, not even rows that were read before the error.
    EXPECT_FALSE(c_->RowDiffers(1));
  }
}

TEST_F(ListExchangeTest, TheFileMenuHoldsTheCommandsByTheirNames) {
  const std::vector<std::string>& file = ListMenus().front().items;
  for (const char* item : {"mnuImport", "mnuExport", "mnuCompare"}) {
    EXPECT_NE(std::find(file.begin(), file.end(), item), file.end()) << item;
    ASSERT_NE(c_->FindButton(item), nullptr) << item;
    EXPECT_TRUE(c_->FindButton(item)->state.enabled) << item;
  }
  EXPECT_EQ(c_->mnuImport.state.caption, "&Import...");
  // Import and compare each open a file dialog at once, so two cancelled answers are queued.
  // Export shows its options form first, which is why the count stays at two below.
  platform_.files.Answer(std::nullopt);
  platform_.files.Answer(std::nullopt);
  EXPECT_TRUE(c_->RunCommand("import"));
  EXPECT_TRUE(c_->RunCommand("compare"));
  EXPECT_EQ(platform_.files.requests.size(), 2u);
  EXPECT_TRUE(c_->RunCommand("export"));
  EXPECT_NE(c_->exportForm(), nullptr);
}

// The start sequence and Load have run, but no table has been read.
TEST(ListExchange, BeforeAnyReadTheCommandsAreOff) {
  test::TempDir dir;
  dir.Write("Pelkano.msg", test::kListTestMsg);
  dir.Write("Pelkano.INI", "[Files]\r\nAuto Read=0\r\n");
  AppState state;
  test::ScriptedPlatform platform;
  ASSERT_TRUE(RunStartSequence(state, dir.path(), platform.messages));
  ListCommands c(state, platform.platform());
  c.Load({}, dir.path());
  for (const ButtonControl* b : {&c.mnuImport, &c.mnuExport, &c.mnuCompare})
    EXPECT_FALSE(b->state.enabled) << b->state.name;
  // The commands are called directly, past their disabled menu items. Each must return by itself
  // without a file dialog or a form.
  c.Import();
  c.CompareWith();
  c.Export();
  EXPECT_TRUE(platform.files.requests.empty());
  EXPECT_EQ(c.exportForm(), nullptr);
}

}  // namespace
}  // namespace pelkano
