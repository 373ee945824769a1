// The editor's drawing beyond the tool: the dimensions box and its setting, the list's preview
// without them, and the zoom that replays the drawing instead of drawing it anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "editor_fixture.h"
#include "support/temp_dir.h"

namespace pelkano::test {
namespace {

size_t DimensionsIn(const DisplayList& list) {
  return static_cast<size_t>(
      std::count_if(list.primitives.begin(), list.primitives.end(),
                    [](const Primitive& p) { return p.op == PrimitiveOp::Dimension; }));
}

// The editor form over a settings file of its own.
class ViewOptionsTest : public EditorTest {
 protected:
  ViewOptionsTest() {
    slot(0) = Tool(kKindBul, {12, 2, 4, 2, 0, 0, 30, 0});
    slot(0).projLength = 60;
    slot(1) = Tool(kKindBal, {6, 3, 0, 3, 0, 0, 20, 0});
  }
  // A form made anew, as at start-up, reading the settings file written.
  void Restart(const std::string& ini, bool readOnly = false) {
    state_.iniPath = dir_.Write("Pelkano.INI", ini);
    state_.settingsReadOnly = readOnly;
    form_ = std::make_unique<ToolEditerForm>(state_, platform_.platform());
    form_->SetWindow(&window_);
    form_->SetListLink(&list_);
    form_->SetView(&view_);
  }
  std::string Ini() const { return dir_.Read("Pelkano.INI"); }

  TempDir dir_;
};

TEST_F(ViewOptionsTest, TheDimensionsBoxDrawsThemAndIsRemembered) {
  struct Case {
    const char* ini;
    bool checked;  // at start
  };
  const Case cases[] = {
      {"[Config]\r\nMagazine Max=10\r\n", false},
      {"[Config]\r\nDimensions=0\r\n", false},
      {"[Config]\r\nDimensions=1\r\n", true},
      {"[Config]\r\nDimensions=yes\r\n", false},
  };
  for (const Case& c : cases) {
    Restart(c.ini);
    EXPECT_EQ(form().Dimensions.checked(), c.checked) << c.ini;
    Open(0);
    EXPECT_EQ(DimensionsIn(view_.list()) > 0, c.checked) << c.ini;
    // Opening the editor writes nothing.
    EXPECT_EQ(Ini(), c.ini);

    form().UserClick("Dimensions");
    EXPECT_EQ(form().Dimensions.checked(), !c.checked) << c.ini;
    EXPECT_EQ(DimensionsIn(view_.list()) > 0, !c.checked) << c.ini;
    const std::string key = std::string("Dimensions=") + (c.checked ? "0" : "1") + "\r\n";
    EXPECT_NE(Ini().find(key), std::string::npos) << Ini();

    // The next start shows what was chosen last.
    const std::string written = Ini();
    Restart(written);
    EXPECT_EQ(form().Dimensions.checked(), !c.checked) << c.ini;
  }
  EXPECT_TRUE(platform_.messages.shown.empty());
}

TEST_F(ViewOptionsTest, ReadOnlySettingsKeepTheChoiceForTheSessionOnly) {
  const std::string ini = "[Config]\r\nMagazine Max=10\r\n";
  Restart(ini, true);
  Open(0);
  form().UserClick("Dimensions");
  EXPECT_TRUE(form().Dimensions.checked());
  EXPECT_GT(DimensionsIn(view_.list()), 0u);
  EXPECT_EQ(Ini(), ini);
}

TEST_F(ViewOptionsTest, ThePreviewHasNoDimensionsUnlessAskedFor) {
  Restart("[Config]\r\nDimensions=1\r\n");
  // As the list's row click: the editor loads the slot, then draws the preview.
  state_.table.curSlot = 0;
  form().LoadMagazine(1);
  RecordingCanvas preview(200, 200);
  form().DrawPreview(preview);
  EXPECT_FALSE(preview.list().primitives.empty());
  EXPECT_EQ(DimensionsIn(preview.list()), 0u);
  form().ShowDimensions(RedrawTarget::List, true);
  preview.Cls();
  form().DrawPreview(preview);
  EXPECT_GT(DimensionsIn(preview.list()), 0u);

  // The command line's switch for the editor leaves the setting alone.
  const std::string ini = "[Config]\r\nMagazine Max=10\r\n";
  Restart(ini);
  form().ShowDimensions(RedrawTarget::Editor, true);
  Open(0);
  EXPECT_GT(DimensionsIn(view_.list()), 0u);
  EXPECT_EQ(Ini(), ini);
}

TEST_F(ViewOptionsTest, ZoomReplaysTheDrawingAndFitsAgain) {
  Restart("[Config]\r\n");
  Open(0);
  const DisplayList drawn = view_.list();
  ASSERT_FALSE(drawn.primitives.empty());
  const int redraws = window_.redraws;

  // Fitted, the drawing's point under the pointer is where it is drawn.
  ASSERT_TRUE(form().viewZoom().fitted());
  form().ViewWheel(40, -30, 2);
  const ViewZoom z = form().viewZoom();
  EXPECT_DOUBLE_EQ(z.factor, 1.5625);
  EXPECT_NEAR(z.Show({40, -30}).x, 40, 1e-9);
  EXPECT_NEAR(z.Show({40, -30}).y, -30, 1e-9);
  EXPECT_NE(z.Show({0, 0}).x, 0);
  form().ViewDrag(10, 5);
  EXPECT_DOUBLE_EQ(form().viewZoom().dx, z.dx + 10);
  EXPECT_DOUBLE_EQ(form().viewZoom().dy, z.dy + 5);
  EXPECT_EQ(view_.list(), drawn) << "a zoom draws nothing anew";
  EXPECT_EQ(window_.redraws, redraws + 2) << "the window shows each step";

  struct Case {
    const char* name;
    void (*fit)(ToolEditerForm&);
  };
  const Case fits[] = {
      {"double click", [](ToolEditerForm& f) { f.ViewFit(); }},
      {"Fitting picked again", [](ToolEditerForm& f) { f.UserPick("ViewScale", 0); }},
      {"the fixed scale picked", [](ToolEditerForm& f) { f.UserPick("ViewScale", 1); }},
      {"another tool", [](ToolEditerForm& f) { f.LoadMagazine(2); }},
  };
  for (const Case& c : fits) {
    form().ViewWheel(0, 0, 1);
    ASSERT_FALSE(form().viewZoom().fitted());
    c.fit(form());
    EXPECT_TRUE(form().viewZoom().fitted()) << c.name;
  }
  // Typing into a box keeps the closer look at the tool.
  form().UserPick("ViewScale", 0);
  form().ViewWheel(0, 0, 1);
  Type("Para(6)", "25");
  EXPECT_FALSE(form().viewZoom().fitted());
}

}  // namespace
}  // namespace pelkano::test
