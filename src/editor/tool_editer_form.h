#pragma once
// The editor dialog without its widgets: every control of the dialog as a value (form.h), with
// the dialog's handlers (the load of a slot, the kind switch, the length form, the holder rows,
// the save, the redraw with its derived fields, the key filter and the leave checks) over the
// shared state and the platform. The Qt dialog mirrors the controls and passes the user's input
// in; the list window, start-up, pelkano-tool and the tests drive the same object.
//
// A write from the program runs a control's handler only when its value changes, at once; the
// user's input reaches the same handlers through the User* calls, which also mark the change as
// the user's: only those show messages (and only while the dialog is shown), so a load, however
// odd the record, never shows a message or empties a box.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.h"
#include "app/editor_link.h"
#include "app/form_model.h"
#include "app/platform.h"
#include "editor/input_rules.h"
#include "editor/kind_patterns.h"
#include "editor/length_form.h"
#include "editor/record_fields.h"
#include "view/canvas.h"
#include "view/tool_view.h"
#include "view/view_params.h"
#include "view/view_zoom.h"

namespace pelkano {

inline constexpr int kHolderRows = 4;
inline constexpr int kHolderScrollMax = 7;
inline constexpr size_t kToolNameMax = 20;  // characters the name box takes
// The colours of the length labels Label11/Label12: grey while their boxes have no meaning.
inline constexpr Colour kLabelGrey = 0x808080;
inline constexpr Colour kCommentRed = 0xC00000;

// What the form asks of the window that shows it.
class EditorWindow {
 public:
  virtual ~EditorWindow() = default;
  // Some control's value or state changed: show the form anew.
  virtual void FormChanged() = 0;
  // The named control takes the focus, a box with its text selected (at the open, after a refused
  // leave or save, Enter, the rows' scrolling); an empty name: no control keeps it. A focus
  // given this way is no leaving of the box that had it.
  virtual void FocusControl(const std::string& name) = 0;
  // The same for a focus that follows its stage or entry as the rows scroll: the box's text is
  // not selected, so that typing goes on where it stopped.
  virtual void FollowFocus(const std::string& name) { FocusControl(name); }
  virtual void ShowDialog() = 0;
  virtual void HideDialog() = 0;
  // The editor's view was drawn anew.
  virtual void ViewChanged() = 0;
};

enum class RedrawTarget { Editor, List };

class ToolFSetForm;
class ToolLimitForm;

class ToolEditerForm : public EditorLink, public FormModel {
 public:
  // The load of the dialog runs here: captions, tool tips, lists, the scroll maximum.
  ToolEditerForm(AppState& state, Platform platform);
  ~ToolEditerForm() override;
  ToolEditerForm(const ToolEditerForm&) = delete;
  ToolEditerForm& operator=(const ToolEditerForm&) = delete;

  void SetWindow(EditorWindow* window) { window_ = window; }
  void SetListLink(EditorListLink* list) { list_ = list; }
  // The canvas of the editor's own view; none draws nowhere.
  void SetView(Canvas* view) { view_ = view; }
  // The feed and limit dialogs: each tool-mode load fills them, the save stores them, Command1
  // and Command2 show them. Without them the record keeps its feed tables and limit.
  void SetSideDialogs(ToolFSetForm* feed, ToolLimitForm* limit) {
    feed_ = feed;
    limit_ = limit;
  }

  // EditorLink.
  void SetMagazineNumber(const std::string& text) override;
  void LoadMagazine(int n) override;
  void ShowEditor() override;
  void DrawPreview(Canvas& preview) override;
  void CloseDialogs() override;

  bool visible() const { return visible_; }

  // ---- the user's input ------------------------------------------------------------------
  // Only these show messages, and only while the dialog is shown.
  // A typed key: "\r" is Enter, "\x1b" Escape. False: the key is dropped, after a beep. Escape
  // is the cancel button; Enter leaves the box (its check) for the next control in the tab
  // order, and never stores. Neither types nor beeps.
  bool AcceptKey(const std::string& control, std::string_view key) override;
  // Refused whole, with one beep, when one of its characters would be refused as a key.
  bool AcceptPaste(const std::string& control, std::string_view text) override;
  // A read-only or disabled box, MagNo among them, takes nothing.
  void UserEdit(const std::string& control, std::string text) override;
  // False: refused, with its message; the window was asked to give the focus back to it.
  bool Leave(const std::string& control) override;
  void UserPick(const std::string& control, int index) override;
  void UserClick(const std::string& control) override;
  // The holder rows keep the focus on the stage it was in: its box in the row that now shows it,
  // or none when it scrolled out of view.
  void UserScroll(const std::string& control, int value) override;
  // The holder rows' scroll bar VS1.
  void UserScroll(int value) { UserScroll(VS1.state.name, value); }
  // The same as CanB.
  void CloseBox() override;
  void Activated() override;
  bool DiscardsEdits(const std::string& control) const override {
    return control == CanB.state.name;
  }

  // The dialog's tab order: every control that takes the focus, the scroll bar left out.
  static const std::vector<std::string>& TabOrder();
  // The control Tab would go to from control: the next in the tab order that is enabled and
  // shown; empty when there is none.
  std::string NextFocus(const std::string& control) const;

  // ---- the drawing's zoom ----------------------------------------------------------------
  // The editor's drawing as the view shows it: a closer look at the list drawn, never a new
  // drawing. Positions are base units from the view's centre, y down.
  const ViewZoom& viewZoom() const { return viewZoom_; }
  void ViewWheel(double x, double y, double notches);
  void ViewDrag(double dx, double dy);
  // A double click, a pick in the scale list, another tool: the fitted view again.
  void ViewFit();

  // Dimension lines on a drawing without the check box's click or its setting: the command
  // line's --dimensions, and the list's preview, which has no box of its own.
  void ShowDimensions(RedrawTarget target, bool shown);
  // The sheet printer of "Print current tool" on the drawing's menu; without one the item stays
  // disabled.
  void SetSheetPrinter(SheetPrinter* printer);
  // The tool as the boxes hold it, stored or not, on a sheet of its own.
  void PrintCurrentTool();

  // Their text height in base units, the view's font.
  void SetDimensionTextHeight(double height) { dimensionTextHeight_ = height; }

  // ---- the dialog's routines -------------------------------------------------------------
  void RedrawTool(RedrawTarget target);
  void DataIniSet();
  void showPara(std::string_view pattern);
  void ParaDefVal(std::string_view pattern);
  void Kegaki(bool on);
  void useTxtB(TextControl& box, bool enable) { box.Use(enable); }
  void ArbEdit(bool batch);
  void SetFrmArbEdit(bool enable);
  void ArbDataSet();
  // The load by the number in MagNo, as its change runs it.
  void LoadFromMagazineNumber();
  // keepB: false when refused (nothing stored). A store that changes the slot or the batch
  // arbor is one step of state.history.
  bool Save();
  // Whether the boxes hold an edit that a store would keep and a cancel would lose: what a store
  // would write differs from what it would have written right after the load of the slot (while
  // the slot still holds the tool loaded, or is empty), else from the slot's tool; for the batch
  // arbor, from the table's. A box the store would refuse counts as an edit. Nothing is shown.
  bool HoldsChanges();
  // The key filter: the code itself, or 0 after a beep.
  int NumKey(int keyChar);

  // The drawing's input: the controls the drawing reads, the holder buffer and the batch arbor.
  ViewInput viewInput() const;
  // The scale and origin of what the last redraw of target drew; a view cleared without a
  // drawing gives the empty result (drawn false, scale 0).
  const ToolViewResult& lastDrawing(RedrawTarget target) const {
    return target == RedrawTarget::Editor ? editorDrawing_ : listDrawing_;
  }

  // ---- the controls ----------------------------------------------------------------------
  TextControl MagNo{"MagNo"};
  TextControl ToolName{"ToolName"};
  ListControl Tool{"Tool"};
  std::array<TextControl, kParaCount> Para;
  ListControl LenDef{"LenDef"};
  TextControl keepLD{"keepLD"};
  TextControl Length{"Length"};
  TextControl ShD{"ShD"};
  TextControl ShN{"ShN"};
  TextControl ShT{"ShT"};
  TextControl ShNb{"ShNb"};
  TextControl ShTb{"ShTb"};
  ListControl Arbor{"Arbor"};
  std::array<LabelControl, kHolderRows> ArbLab;
  std::array<ButtonControl, kHolderRows> ArbFlgB;
  std::array<TextControl, kHolderRows> ArbD;
  std::array<TextControl, kHolderRows> ArbH;
  ScrollControl VS1{"VS1"};
  LabelControl drawArbLab;
  CheckControl Check1{"Check1"};
  TextControl Shift{"Shift"};
  CheckControl Check2{"Check2"};
  TextControl Pen{"Pen"};
  ListControl ViewScale{"ViewScale"};
  // The dimension lines on the editor's drawing, remembered in the settings.
  CheckControl Dimensions{"Dimensions"};
  // The drawing's right-click menu.
  ButtonControl mnuPrintTool{"mnuPrintTool"};
  LabelControl txtT_ThrowComment;
  ButtonControl NewB{"NewB"};
  ButtonControl keepB{"keepB"};
  ButtonControl OKB{"OKB"};
  ButtonControl CanB{"CanB"};
  ButtonControl Command1{"Command1"};
  ButtonControl Command2{"Command2"};
  // Label1 .. Label27 by number; 13 and 14 do not exist and stay unnamed.
  std::array<LabelControl, 28> Label;

  // The holder row j shows a stage the file will not keep (toolfile/stages.h): its boxes are
  // grey, their tool tip says why.
  std::array<bool, kHolderRows> stageLost{};

  // The holder edit buffer: entry i is stage i + 1.
  std::array<float, kArborDiameters> editArborD{};
  std::array<float, kArborStages> editArborH{};
  std::array<uint8_t, kArborStages> editArborFlag{};

  // Every numeric text box in the order of the dialog's tab order.
  std::vector<TextControl*> NumericBoxes();

 private:
  struct UserChange;  // marks the changes of one user input

  void AddControls();
  void Wire();
  void CaptionDialog();
  void ShowMessage(const std::string& text, MsgIcon icon);
  void Refocus(const TextControl& box);
  // The window moves the focus to the named control, none for an empty name; follow: as the
  // rows scroll.
  void FocusTo(const std::string& name, bool follow = false);
  bool PasteTaken(const TextControl& box, std::string_view text) const override;
  void HideSideDialogs();
  void Changed() override;
  // The warning marks (plausibility.h) and the holder rows' lost stages, from what a store would
  // write; run before the window shows the form.
  void MarkDoubts();
  // The stages a store would lose: the tool's own holder, or the batch holder.
  std::vector<int> LostStagesOfStore() const;
  // Before a store that loses stages: true when the user lets them go (or nobody is asked).
  bool MayLoseStages(const std::vector<int>& lost);

  void ToolClick();
  void LenDefClick();
  void ArborClick();
  void ParaChange(int i);
  void LengthChange();
  void ArbDChange(int j);
  void ArbHChange(int j);
  void ArbFlgBClick(int j);
  void Check1Click();
  void Check2Click();
  void OKBClick();
  void CanBClick();
  void NewBClick();
  // Before New and Cancel throw the boxes away: true when nothing is lost or the user lets it go.
  bool MayDiscard();
  // The magazine number a store writes to; nullopt for one outside the table.
  std::optional<int> StoreMagazine() const;
  // What a store writes: base with the boxes and the side dialogs put in, and the batch arbor.
  ToolRecord StoredRecord(const ToolRecord& base) const;
  BatchArbor StoredBatchArbor() const;

  void FixBallFields();
  void FixTaperBallFields();
  void FixBullFields();
  void FillHolderBuffer(const std::array<float, kArborDiameters>& d,
                        const std::array<float, kArborStages>& h,
                        const std::array<uint8_t, kArborStages>& flag);
  const ToolRecord* CurrentRecord() const;
  // The length form LenDef shows and the holder Arbor shows; nullopt while a list selects none.
  std::optional<LengthForm> lengthForm() const;
  std::optional<HolderKind> holderKind() const;
  // A holder of the tool's own: not none, and not the batch arbor it is drawn in otherwise.
  bool HasOwnHolder() const;
  // The boxes a switch from one length form to another computes from, and its writes into the
  // shank boxes.
  LengthBoxes lengthBoxes(std::optional<LengthForm> from, LengthForm to) const;
  void WriteShank(ShankTexts texts);
  bool PenInRange() const;
  // The refusal of a pen number, with the highest pen there is.
  std::string PenRangeText() const;
  // The first box a save must refuse, with its message, the side dialogs' boxes included; null
  // when the save may go on.
  TextControl* RefusedBox(std::string& message);
  std::string StageTypeText(uint8_t flag) const;
  // The keys box takes.
  KeyRule KeyRuleOf(const TextControl& box) const;
  // The angles box takes: the kind's angles always, ShN and ShNb in the two-taper form; none
  // for every other box.
  std::optional<AngleRule> AngleRuleOf(const TextControl& box) const;

  AppState& state_;
  Platform platform_;
  EditorWindow* window_ = nullptr;
  EditorListLink* list_ = nullptr;
  Canvas* view_ = nullptr;
  ToolFSetForm* feed_ = nullptr;
  ToolLimitForm* limit_ = nullptr;
  Canvas* listView_ = nullptr;  // the list window's preview while it is drawn
  ViewZoom viewZoom_;
  SheetPrinter* sheetPrinter_ = nullptr;
  bool previewDimensions_ = false;
  bool rememberDimensions_ = true;
  double dimensionTextHeight_ = kDimensionTextHeight;
  ToolViewResult editorDrawing_;
  ToolViewResult listDrawing_;
  bool visible_ = false;
  bool userChange_ = false;  // the handlers run for the user's input
  // The number boxes and the record fields they show, in the order a load writes them: the
  // Para boxes, Length, the five shank boxes and Shift.
  static constexpr size_t kFieldBoxes = kParaCount + 7;
  std::array<BoxField, kFieldBoxes> fields_{};
  // The last tool-mode load: its slot, the tool it found there and what a store right after it
  // would have written. The load itself rewrites most tools read from a file (a ball's radius
  // from its diameter, the shank of a projection length), so the edits are what differs from
  // that store, not from the tool.
  int loadedSlot_ = -1;
  ToolRecord loadedFrom_;
  ToolRecord loaded_;
  // That load found no tool, or the list's new tool not yet stored: the store's step is a new
  // tool's.
  bool loadedNew_ = false;
  // What the kind switches since the last load cleared and the user has not typed over since:
  // a later switch that keeps a box puts its text back (and forgets it once it shows the box),
  // and a switch away from the scribing tool its holder, length form and shift.
  struct ClearedByKind {
    std::array<std::optional<std::string>, kParaCount> para;
    std::optional<int> arbor;
    std::optional<int> lenDef;
    // Length, ShD, ShN, ShT, ShNb, ShTb as the length form showed them.
    std::optional<std::array<std::string, 6>> lengthTexts;
    std::optional<std::string> shift;
  };
  ClearedByKind cleared_;
  // The lost stages the user last let go in this edit: the same loss is not asked about again.
  std::vector<int> acceptedLoss_;
  std::array<TextControl*, 6> LengthTextBoxes() {
    return {&Length, &ShD, &ShN, &ShT, &ShNb, &ShTb};
  }
  void ForgetClearedBy(const TextControl& box);
  void RestoreParas(const KindPattern& pattern);
};

}  // namespace pelkano
