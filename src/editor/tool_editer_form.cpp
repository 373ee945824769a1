/*
 * Runs the dialog that edits one tool of the table, or the batch arbor when the magazine number
 * reads 0. A load copies the record at curSlot into the boxes, their change handlers lead to
 * RedrawTool, which derives dependent boxes and draws, and Save builds a record from the boxes and
 * writes it back. The flags startingUp, redrawing, fillingFields and derivingFields are shared by
 * the handlers and decide whether a changed box may redraw or set other boxes. Holder stages live
 * in an edit buffer, of which the rows show a scrolled part. The copies taken at load and save
 * tell later whether anything was edited.
 */
#include "editor/tool_editer_form.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "app/failure_texts.h"
#include "app/list_rows.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "editor/feed_form.h"
#include "editor/input_rules.h"
#include "editor/length_form.h"
#include "editor/limit_form.h"
#include "editor/plausibility.h"
#include "editor/record_fields.h"
#include "toolfile/stages.h"
#include "view/derived_fields.h"
#include "view/tool_view.h"

namespace pelkano {

namespace {

// Section of the text definitions that holds the captions and tool tips of this dialog.
constexpr std::string_view kEditorSection = "frmEditor";
// Whether the drawing carries its dimensions: "1" or "0", no key until the box is first clicked.
constexpr std::string_view kSettingsSection = "Config";
constexpr std::string_view kDimensionsKey = "Dimensions";
// In the order of Para, so diameter 10, radius 5 and cutting length 20. The radius is already the
// half diameter that FixBallFields would derive, as DataIniSet starts a new tool with the ball
// kind.
constexpr std::array<const char*, kParaCount> kParaDefaults = {"10", "5", "0",  "0",
                                                               "0",  "0", "20", "0"};

// Gate for the change handlers: text that BoxNumber refuses leaves the last drawing standing
// instead of drawing a half-typed number.
bool IsBoxNumber(const TextControl& box) { return BoxNumber(box.text()).has_value(); }

// The number a box holds as its text says it, for what is computed from it; nullopt where the box
// holds none that a float can keep.
std::optional<double> BoxValue(const TextControl& box) {
  // The test is made with the float a record can keep, the result is read again as a double, so
  // that sums and halves are formed from the digits typed.
  if (!IsBoxNumber(box)) return std::nullopt;
  return ToNumber(box.text());
}

// A box read where a computation needs a value: "-" and "." and anything else that is no number
// count as 0, as the drawing reads them.
double DoubleValue(std::string_view text) { return ToNumber(NumText(text)).value_or(0); }

}  // namespace

// Marks the handlers run inside as the user's; nesting keeps the outer mark.
struct ToolEditerForm::UserChange {
  // The mark is tied to the object's scope, so a handler that returns early cannot leave
  // userChange_ set. LoadFromMagazineNumber lowers it again inside such a scope.
  explicit UserChange(ToolEditerForm& form) : flag(form.userChange_) {}
  ScopedFlag flag;
};

// The steps depend on their order. Dimensions gets its tick before Wire, while it has no click
// handler that could redraw or write the settings. CaptionDialog comes last and fills the lists
// and first values with the handlers in place.
ToolEditerForm::ToolEditerForm(AppState& state, Platform platform)
    : state_(state), platform_(platform) {
  using R = ToolRecord;
  using G = FieldGroup;
  // Each row ties a box to the record member it shows. The group lets a load fill just the boxes
  // that its length form uses, while StoredRecord hands the whole table to StoreFields.
  fields_ = {{
      {&Para[0], &R::diameter, G::Dimensions},
      {&Para[1], &R::radius, G::Dimensions},
      {&Para[2], &R::cornerWidth, G::Dimensions},
      {&Para[3], &R::cornerHeight, G::Dimensions},
      {&Para[4], &R::bottomAngle, G::Dimensions},
      {&Para[5], &R::sideAngle, G::Dimensions},
      {&Para[6], &R::cutLength, G::Dimensions},
      {&Para[7], &R::tipWidth, G::Dimensions},
      {&Length, &R::projLength, G::Projection},
      {&ShD, &R::shankDiameter, G::Shank},
      {&ShN, &R::shankN, G::Shank},
      {&ShT, &R::shankT, G::Shank},
      {&ShNb, &R::shankNb, G::SecondTaper},
      {&ShTb, &R::shankTb, G::SecondTaper},
      {&Shift, &R::shift, G::Shift, &Check1},
  }};
  window.name = "ToolEditer";
  AddControls();
  ToolName.maxLength = kToolNameMax;
  // UserEdit cuts the incoming text to this length before it reaches the box.
  for (TextControl* box : NumericBoxes()) box->maxLength = kNumberBoxLength;
  drawArbLab.state.visible = false;
  txtT_ThrowComment.state.visible = false;
  txtT_ThrowComment.foreground = kCommentRed;
  txtT_ThrowComment.bold = true;
  keepLD.state.visible = false;
  // The program's own boxes: the slot shown and the length form it had before.
  MagNo.readOnly = true;
  keepLD.readOnly = true;
  for (const size_t bold : {1, 2, 20, 21, 22, 24}) Label[bold].bold = true;
  // Read without writing a default: a settings file without the key stays as it was.
  Dimensions.SetChecked(state_.settings().Peek(kSettingsSection, kDimensionsKey) == "1");
  Wire();
  CaptionDialog();
}

// Registers the controls with the form, so that input arriving under a control's name can be
// matched to its box. Label is numbered from 1, its element 0 is not registered.
void ToolEditerForm::AddControls() {
  for (auto* box : {&MagNo, &ToolName}) Add(box);
  Add(&Tool);
  AddArray(Para, "Para");
  Add(&LenDef);
  for (auto* box : {&keepLD, &Length, &ShD, &ShN, &ShT, &ShNb, &ShTb}) Add(box);
  Add(&Arbor);
  AddArray(ArbLab, "ArbLab");
  AddArray(ArbFlgB, "ArbFlgB");
  AddArray(ArbD, "ArbD");
  AddArray(ArbH, "ArbH");
  Add(&VS1);
  drawArbLab.state.name = "drawArbLab";
  Add(&drawArbLab);
  Add(&Check1);
  Add(&Shift);
  Add(&Check2);
  Add(&Pen);
  Add(&ViewScale);
  Add(&Dimensions);
  Add(&mnuPrintTool);
  txtT_ThrowComment.state.name = "txtT_ThrowComment";
  Add(&txtT_ThrowComment);
  for (auto* button : {&NewB, &keepB, &OKB, &CanB, &Command1, &Command2}) Add(button);
  // Label13 and Label14 do not exist.
  for (size_t i = 1; i < Label.size(); ++i) {
    if (i == 13 || i == 14) continue;
    Label[i].state.name = "Label" + std::to_string(i);
    Add(&Label[i]);
  }
}

ToolEditerForm::~ToolEditerForm() = default;

// Connects the controls to their handlers. The lambdas hold this and references to members, so the
// form has to stay at its address. The handlers also run when the program changes a text, an index
// or a tick; the load relies on that, and the application flags hold back what must not follow.
void ToolEditerForm::Wire() {
  // A change of the number is itself the load: setting the text of MagNo is enough to bring
  // another slot into the boxes.
  MagNo.onChange = [this] { LoadFromMagazineNumber(); };
  Tool.onClick = [this] { ToolClick(); };
  for (int i = 0; i < kParaCount; ++i)
    Para[static_cast<size_t>(i)].onChange = [this, i] { ParaChange(i); };
  LenDef.onClick = [this] { LenDefClick(); };
  Length.onChange = [this] { LengthChange(); };
  const auto redrawIfNumber = [this](TextControl& box) {
    return [this, &box] {
      if (IsBoxNumber(box)) RedrawTool(RedrawTarget::Editor);
    };
  };
  ShD.onChange = redrawIfNumber(ShD);
  ShT.onChange = redrawIfNumber(ShT);
  ShTb.onChange = redrawIfNumber(ShTb);
  Shift.onChange = redrawIfNumber(Shift);
  // An angle of 90 or more in the two-taper form draws nothing while it is typed, angle b's
  // flat shoulder included.
  const auto redrawIfAngle = [this](TextControl& box) {
    return [this, &box] {
      const std::optional<float> v = BoxNumber(box.text());
      // ShN is an angle in the two-taper form alone. There 95 is not drawn, while in the other
      // forms it is a length like any other number and redraws at once.
      if (v && (lengthForm() != LengthForm::TwoTapers || AngleTaken(*v, AngleRule::BelowRight)))
        RedrawTool(RedrawTarget::Editor);
    };
  };
  ShN.onChange = redrawIfAngle(ShN);
  ShNb.onChange = redrawIfAngle(ShNb);
  Arbor.onClick = [this] { ArborClick(); };
  for (int j = 0; j < kHolderRows; ++j) {
    const auto u = static_cast<size_t>(j);
    ArbD[u].onChange = [this, j] { ArbDChange(j); };
    ArbH[u].onChange = [this, j] { ArbHChange(j); };
    ArbFlgB[u].onClick = [this, j] { ArbFlgBClick(j); };
  }
  // ArbEdit moves the bar back before it has set the holder kind, with startingUp raised. The rows
  // are then filled by its own ArbDataSet call at the end.
  VS1.onChange = [this] {
    if (!state_.flags.startingUp) ArbDataSet();
  };
  Check1.onClick = [this] { Check1Click(); };
  Check2.onClick = [this] { Check2Click(); };
  ViewScale.onClick = [this] {
    ViewFit();
    RedrawTool(RedrawTarget::Editor);
  };
  Dimensions.onClick = [this] {
    // ShowDimensions lowers rememberDimensions_, so a tick set by the program changes the drawing
    // but not the settings file.
    if (!state_.settingsReadOnly && rememberDimensions_) {
      // A settings file that cannot be written costs only the memory of the choice.
      state_.settings().WriteIni(kSettingsSection, kDimensionsKey,
                                 Dimensions.checked() ? "1" : "0");
    }
    RedrawTool(RedrawTarget::Editor);
  };
  keepB.onClick = [this] { Save(); };
  OKB.onClick = [this] { OKBClick(); };
  mnuPrintTool.onClick = [this] { PrintCurrentTool(); };
  CanB.onClick = [this] { CanBClick(); };
  NewB.onClick = [this] { NewBClick(); };
  // The side dialogs are optional; with none attached the button does nothing.
  Command1.onClick = [this] {
    if (feed_) feed_->Show();
  };
  Command2.onClick = [this] {
    if (limit_) limit_->Show();
  };
}

// Fills captions, tool tips and lists from the text definitions. The position in a list doubles as
// a code: the index of Tool is stored as the kind, and those of Arbor and LenDef are read through
// HolderKindOf and LengthFormOf. The order of the AddItem calls must therefore stay as it is.
void ToolEditerForm::CaptionDialog() {
  const auto msg = [this](std::string_view key) { return state_.GetMsg(kEditorSection, key); };
  window.caption = msg("Text0");
  for (size_t i = 1; i <= 10; ++i) Label[i].state.caption = msg("Text" + std::to_string(i));
  for (size_t i = 15; i <= 27; ++i) Label[i].state.caption = msg("Text" + std::to_string(i));
  Label[11].state.caption = msg("Text89");
  Label[12].state.caption = msg("Text91");
  Label[11].foreground = kLabelGrey;
  Label[12].foreground = kLabelGrey;
  txtT_ThrowComment.state.caption = msg("Text12");
  for (int j = 0; j < kHolderRows; ++j) {
    const auto u = static_cast<size_t>(j);
    ArbFlgB[u].state.caption = msg("Text30");
    ArbLab[u].state.caption = msg("Text51-1") + std::to_string(j) + msg("Text51-2") + msg("Text52");
    ArbD[u].state.toolTip = msg("Text" + std::to_string(70 + j));
    ArbH[u].state.toolTip = msg("Text" + std::to_string(74 + j));
  }
  CanB.state.caption = msg("Text31");
  Check1.state.caption = msg("Text32");
  Check2.state.caption = msg("Text33");
  // A text definition file older than the box has no caption for it.
  Dimensions.state.caption = msg("Text105");
  if (Dimensions.state.caption.empty()) Dimensions.state.caption = "Dimensions";
  mnuPrintTool.state.caption = msg("Text100");
  if (mnuPrintTool.state.caption.empty()) mnuPrintTool.state.caption = "Print current tool";
  Command1.state.caption = msg("Text34");
  Command2.state.caption = msg("Text87");
  drawArbLab.state.caption = msg("Text35");
  NewB.state.caption = msg("Text36");
  OKB.state.caption = msg("Text37");
  keepB.state.caption = msg("Text38");
  Length.state.toolTip = msg("Text78");
  Para[0].state.toolTip = msg("Text79");
  for (size_t i = 2; i < Para.size(); ++i)
    Para[i].state.toolTip = msg("Text" + std::to_string(78 + i));
  // The highest pen offered is one below supportPenMax: with 16 the tip ends in 15, the same
  // number that PenRangeText prints.
  Pen.state.toolTip = msg("Text86-1") + " " + std::to_string(state_.supportPenMax - 1);

  const auto str = [this](std::string_view key) { return state_.GetMsg("String", key); };
  Arbor.Clear();
  Arbor.AddItem(str("Str14"));
  for (const HolderKind kind : {HolderKind::Stepped, HolderKind::Inclined, HolderKind::PerStage})
    Arbor.AddItem(state_.kindTexts.arborKindText[static_cast<size_t>(CodeOf(kind))]);
  Tool.Clear();
  for (int k = 50; k <= 58; ++k) Tool.AddItem(str("Str" + std::to_string(k)));
  // The additional kind comes last, so the indexes 0 to 8 of the others are the same with and
  // without it.
  if (state_.extendedKindsEnabled) Tool.AddItem(str("Str59"));
  LenDef.Clear();
  for (const char* key : {"Str14", "Str60", "Str61", "Str62"}) LenDef.AddItem(str(key));
  ViewScale.Clear();
  ViewScale.AddItem(str("Str70"));
  ViewScale.AddItem(str("Str71"));
  ViewScale.SetIndex(0);
  // The maximum has to keep the last row inside editArborD, since ArbDataSet and ArbDChange index
  // it by scroll value plus row without a test.
  VS1.SetMaximum(kHolderScrollMax);

  // The boxes start as the design has them, with the values of a new tool.
  for (size_t i = 0; i < Para.size(); ++i) {
    // Each text set here runs ParaChange; the flag makes RedrawTool return before it draws a tool
    // that is only half filled.
    const ScopedFlag quiet(state_.flags.startingUp);
    Para[i].SetText(kParaDefaults[i]);
  }
}

// ---- EditorLink ----------------------------------------------------------------------------

void ToolEditerForm::SetMagazineNumber(const std::string& text) {
  // The load happens through the change handler of MagNo, so a number that is already shown loads
  // nothing here, unlike in LoadMagazine.
  MagNo.SetText(text);
  Changed();
}

void ToolEditerForm::LoadMagazine(int n) {
  const std::string text = std::to_string(n);
  // The same number is no change of the box; the slot is loaded all the same.
  if (MagNo.text() == text) {
    LoadFromMagazineNumber();
  } else {
    MagNo.SetText(text);
  }
  Changed();
}

void ToolEditerForm::ShowEditor() {
  // Raised before anything else, because ShowMessage, Refocus and Leave do nothing for a hidden
  // dialog.
  visible_ = true;
  if (window_) window_->ShowDialog();
  // A digit typed at once goes into the first number the kind has.
  for (const TextControl& box : Para) {
    if (box.state.enabled && box.state.visible) {
      FocusTo(box.state.name);
      break;
    }
  }
  Changed();
}

// The canvas is borrowed for this one drawing. Afterwards the pointer is null again, so a redraw
// for the list finds nothing to draw on and the caller may drop its canvas.
void ToolEditerForm::DrawPreview(Canvas& preview) {
  listView_ = &preview;
  RedrawTool(RedrawTarget::List);
  listView_ = nullptr;
}

// Zooming and panning change how the finished drawing is shown. The window is told of a new view,
// but the tool is not drawn again.
void ToolEditerForm::ViewWheel(double x, double y, double notches) {
  viewZoom_.Wheel({x, y}, notches);
  if (window_) window_->ViewChanged();
}

void ToolEditerForm::ViewDrag(double dx, double dy) {
  viewZoom_.Pan(dx, dy);
  if (window_) window_->ViewChanged();
}

// Each load calls this first, so a view that is already fitted returns without bothering the
// window.
void ToolEditerForm::ViewFit() {
  if (viewZoom_.fitted()) return;
  viewZoom_.Fit();
  if (window_) window_->ViewChanged();
}

// For the list the switch is merely noted and takes effect with the next drawing of the preview.
// For the editor it goes through the check box, whose handler redraws.
void ToolEditerForm::ShowDimensions(RedrawTarget target, bool shown) {
  if (target == RedrawTarget::List) {
    previewDimensions_ = shown;
    return;
  }
  const ScopedFlag quiet(rememberDimensions_, false);
  Dimensions.SetChecked(shown);
  Changed();
}

// Hides the dialogs without a question and leaves the boxes as they are; saving and asking belong
// to OKBClick and CanBClick.
void ToolEditerForm::CloseDialogs() {
  visible_ = false;
  if (window_) window_->HideDialog();
  HideSideDialogs();
}

// ---- helpers -------------------------------------------------------------------------------

void ToolEditerForm::Changed() {
  // The marks are worked out before the window is told, so that it shows texts and warnings of the
  // same state.
  MarkDoubts();
  // Printing needs a printer and a stored slot number. With value_or(0) both an unusable number
  // and the 0 of the batch arbor switch the entry off.
  mnuPrintTool.state.enabled = sheetPrinter_ != nullptr && StoreMagazine().value_or(0) > 0;
  if (window_) window_->FormChanged();
}

// Judges the record that a store would write from the boxes, not the one in the table, so the
// warnings follow the typing. The marks are rebuilt from nothing on each call, and two doubts on
// one box are joined by a line break.
void ToolEditerForm::MarkDoubts() {
  for (TextControl* box : NumericBoxes()) box->warning.clear();
  stageLost = {};
  std::vector<Doubt> doubts;
  if (MagazineNumber(MagNo.text()) == 0) {
    doubts = BatchArborDoubts(StoredBatchArbor());
  } else if (const ToolRecord* rec = CurrentRecord()) {
    doubts = ToolDoubts(StoredRecord(*rec));
  }
  const auto mark = [](TextControl& box, const std::string& text) {
    if (!box.warning.empty()) box.warning += "\n";
    box.warning += text;
  };
  const int top = VS1.value();
  for (const Doubt& d : doubts) {
    const std::string text = DoubtText(d, &state_.texts);
    switch (d.kind) {
      case DoubtKind::RadiusBeyondHalfDiameter: mark(Para[1], text); break;
      case DoubtKind::CornerCentreOutside:
        mark(Tool.index() == kKindBul ? Para[2] : Para[3], text);
        break;
      case DoubtKind::NeckShorterThanCutting: mark(ShN, text); break;
      case DoubtKind::FirstStageNarrowerThanShank:
      case DoubtKind::StageNotKept: {
        // Only stages scrolled into view have a box to mark. With the bar at 2 and four rows,
        // stage 3 is row 1, while stage 7 would be row 5 and is passed over.
        const int j = d.stage - top;
        if (j < 0 || j >= kHolderRows) break;
        const auto u = static_cast<size_t>(j);
        mark(ArbD[u], text);
        if (d.kind == DoubtKind::StageNotKept) stageLost[u] = true;
        break;
      }
    }
  }
  // Rows without a lost stage get their usual tip back as well; otherwise a row would keep the
  // warning of a stage that has been scrolled away or corrected.
  for (int j = 0; j < kHolderRows; ++j) {
    const auto u = static_cast<size_t>(j);
    const std::string lostTip =
        stageLost[u] ? DoubtText({DoubtKind::StageNotKept, top + j}, &state_.texts) : std::string();
    ArbD[u].state.toolTip =
        stageLost[u] ? lostTip : state_.GetMsg(kEditorSection, "Text" + std::to_string(70 + j));
    ArbH[u].state.toolTip =
        stageLost[u] ? lostTip : state_.GetMsg(kEditorSection, "Text" + std::to_string(74 + j));
  }
}

// Looks at the same data that Save would write: the batch arbor for number 0, else the record
// built from the boxes. Without a current slot the list is empty and nothing is asked.
std::vector<int> ToolEditerForm::LostStagesOfStore() const {
  if (MagazineNumber(MagNo.text()) == 0) return LostHolderStages(StoredBatchArbor());
  const ToolRecord* rec = CurrentRecord();
  return rec ? LostHolderStages(StoredRecord(*rec)) : std::vector<int>{};
}

// A yes is remembered for exactly this list of stages until the next load, so saving twice asks
// once, and a list that differs in a single stage asks again. A hidden dialog passes without a
// question.
bool ToolEditerForm::MayLoseStages(const std::vector<int>& lost) {
  if (lost.empty() || !visible_ || lost == acceptedLoss_) return true;
  std::string stages;
  // Stages count from 0 in the code and from 1 for the user: a list of 3 and 4 is shown as "4, 5".
  for (const int s : lost) stages += (stages.empty() ? "" : ", ") + std::to_string(s + 1);
  if (platform_.messages.Show(MsgText(&state_.texts, "MSG166", {stages}), MsgIcon::Question,
                              MsgButtons::YesNo, kProgramTitle) == MsgResult::Yes) {
    acceptedLoss_ = lost;
    return true;
  }
  // Back to the first of them, scrolled into the rows.
  const int first = lost.front();
  if (first < VS1.value() || first >= VS1.value() + kHolderRows) VS1.SetValue(first);
  // The row is reckoned from the value the bar has after the scroll, not from the one asked for:
  // stage 6 with the bar at 5 is row 1. The clamp keeps the index inside the rows.
  const int j = std::clamp(first - VS1.value(), 0, kHolderRows - 1);
  Refocus(ArbD[static_cast<size_t>(j)]);
  Changed();
  return false;
}

void ToolEditerForm::ShowMessage(const std::string& text, MsgIcon icon) {
  // A hidden dialog has no user to tell; loads for the list's preview stay quiet.
  if (!visible_) return;
  platform_.messages.Show(text, icon, MsgButtons::Ok);
}

// The address is compared besides finding the name, so that a box of this form is not taken for a
// side dialog's box of the same name.
void ToolEditerForm::Refocus(const TextControl& box) {
  // A box of a side dialog is focused there, with its dialog shown.
  if (feed_ && feed_->FindText(box.state.name) == &box) {
    if (visible_) feed_->ShowFocused(box.state.name);
  } else if (limit_ && limit_->FindText(box.state.name) == &box) {
    if (visible_) limit_->ShowFocused(box.state.name);
  } else if (visible_) {
    FocusTo(box.state.name);
  }
}

// The form notes the focus before the window is asked for, so it is kept even without a window. A
// focus that moves along with scrolled rows uses follow, other moves take FocusControl.
void ToolEditerForm::FocusTo(const std::string& name, bool follow) {
  UserFocus(name);
  if (window_ == nullptr) return;
  if (follow) {
    window_->FollowFocus(name);
  } else {
    window_->FocusControl(name);
  }
}

// The way Enter takes through the form. The names have to match those the controls are registered
// under, because NextFocus looks them up and passes over a name it cannot find.
const std::vector<std::string>& ToolEditerForm::TabOrder() {
  static const std::vector<std::string> order = {
      "MagNo",      "ToolName",   "Tool",       "Para(0)",    "Para(1)",    "Para(2)",  "Para(3)",
      "Para(4)",    "Para(5)",    "Para(6)",    "Para(7)",    "LenDef",     "ShD",      "ShT",
      "Arbor",      "ArbD(0)",    "ArbH(0)",    "ArbD(1)",    "ArbH(1)",    "ArbD(2)",  "ArbH(2)",
      "ArbD(3)",    "ArbH(3)",    "Check1",     "Shift",      "Check2",     "Pen",      "Command1",
      "OKB",        "CanB",       "NewB",       "ViewScale",  "Dimensions", "ShN",      "Length",
      "ArbFlgB(0)", "ArbFlgB(1)", "ArbFlgB(2)", "ArbFlgB(3)", "keepB",      "Command2", "ShNb",
      "ShTb"};
  return order;
}

// Goes on from the given control and wraps round at the end: after ShTb, the last name, comes
// MagNo. Disabled, hidden and unknown controls are skipped. The starting control is not returned,
// so the result is empty when nothing else can take the focus, and also for a control outside the
// order.
std::string ToolEditerForm::NextFocus(const std::string& control) const {
  const std::vector<std::string>& order = TabOrder();
  const auto at = std::find(order.begin(), order.end(), control);
  if (at == order.end()) return {};
  const auto from = static_cast<size_t>(at - order.begin());
  for (size_t step = 1; step < order.size(); ++step) {
    const std::string& name = order[(from + step) % order.size()];
    const FormControl* c = Find(name);
    if (c != nullptr && c->state().enabled && c->state().visible) return name;
  }
  return {};
}

void ToolEditerForm::HideSideDialogs() {
  if (feed_ && feed_->visible()) feed_->Hide();
  if (limit_ && limit_->visible()) limit_->Hide();
}

// Empty when the index stands for no length form. Such a state does not compare equal to
// LengthForm::None, though StoredRecord stores it as None.
std::optional<LengthForm> ToolEditerForm::lengthForm() const {
  return LengthFormOf(LenDef.index());
}

std::optional<HolderKind> ToolEditerForm::holderKind() const { return HolderKindOf(Arbor.index()); }

bool ToolEditerForm::HasOwnHolder() const {
  const std::optional<HolderKind> holder = holderKind();
  return holder && *holder != HolderKind::None;
}

// Goes by curSlot and not by the number in MagNo, so in batch mode it still gives the slot
// selected last. The pointer leads into the table itself and shows at once what Save writes there.
const ToolRecord* ToolEditerForm::CurrentRecord() const {
  if (!state_.table.IsSlot(state_.table.curSlot)) return nullptr;
  return &state_.table.records[static_cast<size_t>(state_.table.curSlot)];
}

std::string ToolEditerForm::StageTypeText(uint8_t flag) const {
  // Files carry flags 0..255; the drawing reads any flag but 0 as set.
  return state_.kindTexts.stageTypeText[flag != 0 ? 1 : 0];
}

// The buffer holds the whole holder, while just kHolderRows stages have boxes. Scrolling fills the
// rows from it, and drawing and storing read it instead of the boxes.
void ToolEditerForm::FillHolderBuffer(const std::array<float, kArborDiameters>& d,
                                      const std::array<float, kArborStages>& h,
                                      const std::array<uint8_t, kArborStages>& flag) {
  editArborD = d;
  editArborH = h;
  editArborFlag = flag;
}

// Collects the texts as they are typed, together with both holders, so that the drawing needs no
// access to the form. The holders are copies: cutting the edit buffer itself would destroy stages
// the user may still complete.
ViewInput ToolEditerForm::viewInput() const {
  ViewInput in;
  for (size_t i = 0; i < Para.size(); ++i) in.para[i] = Para[i].text();
  in.length = Length.text();
  in.shD = ShD.text();
  in.shN = ShN.text();
  in.shT = ShT.text();
  in.shNb = ShNb.text();
  in.shTb = ShTb.text();
  in.shift = Shift.text();
  in.magNo = MagNo.text();
  in.tool = Tool.index();
  in.lenDef = LenDef.index();
  in.arbor = Arbor.index();
  in.viewScale = ViewScale.index();
  in.editArborD = editArborD;
  in.editArborH = editArborH;
  in.editArborFlag = editArborFlag;
  in.batchArborKind = state_.table.batchArborKind;
  in.batchArborD = state_.table.batchArborD;
  in.batchArborH = state_.table.batchArborH;
  in.batchArborFlag = state_.table.batchArborFlag;
  // The holder as the file will keep it: a stage it drops is not drawn, nor counted in the fit.
  const auto asKept = [](auto& d, auto& h, auto& flag) {
    // If WrittenStages gives 2, the entries from index 2 on are set to 0. The diameters are the
    // longer array, hence the separate test before a height and a flag are touched.
    for (auto i = static_cast<size_t>(WrittenStages(d, h)); i < d.size(); ++i) {
      d[i] = 0;
      if (i < h.size()) {
        h[i] = 0;
        flag[i] = 0;
      }
    }
  };
  asKept(in.editArborD, in.editArborH, in.editArborFlag);
  asKept(in.batchArborD, in.batchArborH, in.batchArborFlag);
  return in;
}

// ---- the redraw and its derived fields -------------------------------------------------

void ToolEditerForm::RedrawTool(RedrawTarget target) {
  AppFlags& f = state_.flags;
  // The boxes set further down run change handlers that call this method again; the redrawing flag
  // ends such a call here instead of letting it recurse. The other two flags hold the drawing back
  // until a start or a fill is complete.
  if (f.startingUp || f.redrawing || f.fillingFields) return;
  const ToolRecord* record = CurrentRecord();
  if (record == nullptr) return;
  Canvas* canvas = target == RedrawTarget::Editor ? view_ : listView_;
  ToolViewResult& last = target == RedrawTarget::Editor ? editorDrawing_ : listDrawing_;
  // Without a canvas the fields below are still derived; clearing and drawing are what is left
  // out.
  if (canvas) {
    canvas->Cls();
    last = {};
  }
  const bool toolMode = MagazineNumber(MagNo.text()) != 0;
  // The batch arbor's preview draws whatever slot the list had selected before.
  if (toolMode && record->kind == kKindEmpty && f.redrawFromList) {
    if (target == RedrawTarget::Editor && window_) window_->ViewChanged();
    return;
  }
  {
    const ScopedFlag busy(f.redrawing);
    if (toolMode) {
      // With this flag ParaChange returns at once, so a derived value is neither checked like a
      // typed angle nor used to set further boxes.
      const ScopedFlag deriving(f.derivingFields);
      switch (Tool.index()) {
        case kKindBal: FixBallFields(); break;
        case kKindTap: FixTaperBallFields(); break;
        case kKindBul: FixBullFields(); break;
        default: break;
      }
      const double r = DoubleValue(Para[1].text());
      // A negative radius needs a corner height of at least its amount: -3 with a height of 2
      // raises it to 3, while a height of 5 stays.
      if (r < 0 && std::fabs(r) > DoubleValue(Para[3].text()))
        Para[3].SetText(FormatDouble(std::fabs(r)));
      // From radius 0 upwards the corner height is closed and derived as half the diameter less
      // the radius: 10 and 2 give 3. A negative radius opens the height for input and sets both
      // angles to 0.
      if (Tool.index() == kKindCut) {
        if (DoubleValue(Para[1].text()) >= 0) {
          Para[3].Use(false);
          Para[3].SetText(
              DerivedText(DoubleValue(Para[0].text()) / 2 - DoubleValue(Para[1].text())));
          Para[4].Use(true);
          Para[5].Use(true);
        } else {
          Para[3].Use(true);
          Para[4].Use(false);
          Para[5].Use(false);
          Para[4].SetText("0");
          Para[5].SetText("0");
        }
      }
      // The tip width can be entered only with a side angle above 0; a side angle that is no
      // number counts as 0 and closes it.
      if (Tool.index() == kKindCut || Tool.index() == kKindTap)
        Para[7].Use(DoubleValue(Para[5].text()) > 0);
    }
    if (canvas) {
      ToolViewOptions options;
      options.redrawFromList = f.redrawFromList;
      options.dimensions =
          target == RedrawTarget::Editor ? Dimensions.checked() : previewDimensions_;
      options.textHeight = dimensionTextHeight_;
      last = DrawToolView(viewInput(), *canvas, options);
      if (last.params.arborLabel == ArborLabel::Show) drawArbLab.state.visible = true;
      if (last.params.arborLabel == ArborLabel::Hide) drawArbLab.state.visible = false;
    }
  }
  if (target == RedrawTarget::Editor && window_) window_->ViewChanged();
}

// Diameter 10 gives radius 5, corner width 0 and corner height 5. The radius is written first,
// because the height is read back from its box.
void ToolEditerForm::FixBallFields() {
  Para[1].SetText(FormatDouble(LeadingNumber(Para[0].text()) / 2));
  Para[2].SetText("0");
  Para[3].SetText(FormatDouble(LeadingNumber(Para[1].text())));
}

// Works the other way round from the ball: the user gives radius and side angle, and the diameter
// follows from them. The corner height is again the radius.
void ToolEditerForm::FixTaperBallFields() {
  Para[0].SetText(
      FormatSingle(TaperBallDiameter(FieldValue(Para[1].text()), FieldValue(Para[5].text()))));
  Para[2].SetText("0");
  Para[3].SetText(FormatDouble(LeadingNumber(Para[1].text())));
}

// The amount of the radius is the corner height, and the width is what remains of half the
// diameter: 10 and a radius of 2 or -2 give width 3 and height 2.
void ToolEditerForm::FixBullFields() {
  const float r = std::fabs(FieldValue(Para[1].text()));
  const float d = FieldValue(Para[0].text());
  Para[3].SetText(FormatSingle(r));
  // From the texts in double, as the user reads them: no float noise goes into the file.
  if (IsBoxNumber(Para[0]) && IsBoxNumber(Para[1])) {
    Para[2].SetText(
        DerivedText(DoubleValue(Para[0].text()) / 2 - std::fabs(DoubleValue(Para[1].text()))));
  } else {
    // While one of the two boxes holds no number, the width is formed from what FieldValue makes
    // of the texts, so the drawing still gets one.
    Para[2].SetText(FormatSingle(d / 2 - r));
  }
}

// ---- the kind switch -----------------------------------------------------------------------

void ToolEditerForm::showPara(std::string_view pattern) {
  for (int i = 0; i < kParaCount; ++i) Para[static_cast<size_t>(i)].Use(PatternOn(pattern, i));
}

// Boxes the pattern leaves out are set to 0, with their texts put aside so that a kind tried out
// and left again does not cost the numbers. A box already at 0 is skipped, or its 0 would replace
// the text put aside by an earlier switch.
void ToolEditerForm::ParaDefVal(std::string_view pattern) {
  const ScopedFlag filling(state_.flags.fillingFields);
  for (int i = 0; i < kParaCount; ++i) {
    const auto u = static_cast<size_t>(i);
    if (PatternOn(pattern, i) || Para[u].text() == "0") continue;
    cleared_.para[u] = Para[u].text();
    Para[u].SetText("0");
  }
}

// Gives texts back to the boxes this kind keeps. A text whose box the kind does not use stays put
// aside for a later switch.
void ToolEditerForm::RestoreParas(const KindPattern& pattern) {
  const ScopedFlag filling(state_.flags.fillingFields);
  for (int i = 0; i < kParaCount; ++i) {
    std::optional<std::string>& kept = cleared_.para[static_cast<size_t>(i)];
    if (!kept || !PatternOn(pattern.keep, i)) continue;
    Para[static_cast<size_t>(i)].SetText(*kept);
    // A box the kind keeps but derives (R of BAL) may be written over by the redraw: its value
    // waits for a kind that shows it.
    if (PatternOn(pattern.display, i)) kept.reset();
  }
}

// What the user types wins over a text put aside; otherwise the next kind switch would write the
// older one over it. The length texts are kept as one set, so an edit in any of their boxes drops
// the set.
void ToolEditerForm::ForgetClearedBy(const TextControl& box) {
  for (size_t i = 0; i < Para.size(); ++i) {
    if (&box == &Para[i]) cleared_.para[i].reset();
  }
  for (const TextControl* b : LengthTextBoxes()) {
    if (&box == b) cleared_.lengthTexts.reset();
  }
  if (&box == &Shift) cleared_.shift.reset();
}

// A scribing kind takes no holder, length form, shift or feed dialog: the settings are put aside,
// reset and closed. ToolClick calls this for each valid kind, so the off branch often finds
// nothing put aside and merely opens the controls.
void ToolEditerForm::Kegaki(bool on) {
  if (on) {
    if (HasOwnHolder()) cleared_.arbor = Arbor.index();
    if (const std::optional<LengthForm> form = lengthForm(); form && HasProjection(*form)) {
      cleared_.lenDef = LenDef.index();
      // Copied before the form goes to None, since that switch and LengthChange can overwrite some
      // of these boxes.
      std::array<std::string, 6> texts;
      const auto boxes = LengthTextBoxes();
      for (size_t i = 0; i < boxes.size(); ++i) texts[i] = boxes[i]->text();
      cleared_.lengthTexts = texts;
    }
    // Read before the tick is removed, because Check1Click then sets Shift to 0.
    if (Check1.checked()) cleared_.shift = Shift.text();
    // The holder goes first: LenDefClick refuses the form None as long as the tool has a holder of
    // its own.
    Arbor.SetIndex(CodeOf(HolderKind::None));
    Arbor.Use(false);
    LenDef.SetIndex(CodeOf(LengthForm::None));
    keepLD.SetText(std::to_string(CodeOf(LengthForm::None)));
    LenDef.Use(false);
    Check1.SetChecked(false);
    Check1.state.enabled = false;
    Command1.state.enabled = false;
  } else {
    Arbor.Use(true);
    LenDef.Use(true);
    Check1.state.enabled = true;
    Command1.state.enabled = true;
    // What the scribing tool took away comes back; the length form first, which a holder needs.
    if (cleared_.lenDef) {
      // The value is taken out of cleared_ before SetIndex runs the handlers, so it cannot be
      // given back a second time.
      LenDef.SetIndex(*std::exchange(cleared_.lenDef, std::nullopt));
      if (cleared_.lengthTexts) {
        const auto boxes = LengthTextBoxes();
        // Written after the form is set, because the form switch converts or replaces the shank
        // texts and would overwrite them.
        for (size_t i = 0; i < boxes.size(); ++i) boxes[i]->SetText((*cleared_.lengthTexts)[i]);
        cleared_.lengthTexts.reset();
      }
    }
    if (cleared_.arbor) Arbor.SetIndex(*std::exchange(cleared_.arbor, std::nullopt));
    if (cleared_.shift) {
      Check1.SetChecked(true);
      Shift.SetText(*std::exchange(cleared_.shift, std::nullopt));
    }
  }
}

// Applies a kind in steps: which boxes are open, which keep their numbers, what an earlier kind
// put aside, the scribing rules, the captions, and at the end the redraw. An index outside the
// kinds leaves the boxes alone but still sets the captions.
void ToolEditerForm::ToolClick() {
  const int k = Tool.index();
  if (k >= 0 && k < kKindCount) {
    // A radius that is no number counts as 0 for the sign test.
    const bool negative = k == kKindCut && ToNumber(Para[1].text()).value_or(0) < 0;
    KindPattern p = PatternsOf(k, negative);
    showPara(p.display);
    ParaDefVal(p.keep);
    RestoreParas(p);
    // A radius given back may be CUT's negative one, which shows F as well.
    if (k == kKindCut && (ToNumber(Para[1].text()).value_or(0) < 0) != negative) {
      p = PatternsOf(k, !negative);
      showPara(p.display);
      RestoreParas(p);
    }
    Kegaki(IsScribingKind(k));
    // This kind cannot do without a tip width. If there is none, it becomes half the diameter and
    // the radius half of that: diameter 10 gives 5 and 2.5.
    if (k == kKindOva && ToNumber(Para[7].text()).value_or(0) <= 0) {
      const ScopedFlag filling(state_.flags.fillingFields);
      Para[7].SetText(FormatSingle(FieldValue(Para[0].text()) / 2));
      Para[1].SetText(FormatSingle(FieldValue(Para[7].text()) / 2));
    }
  }
  txtT_ThrowComment.state.visible = false;
  const KindCaptionKeys& keys = CaptionKeysOf(k);
  const auto msg = [this](std::string_view key) {
    // An empty key means the kind has no text for this place, which is then blanked so that the
    // previous kind's text does not stay.
    return key.empty() ? std::string() : state_.GetMsg(kEditorSection, key);
  };
  Label[5].state.caption = msg(keys.label5);
  Label[8].state.caption = msg(keys.label8);
  Label[10].state.caption = msg(keys.label10);
  Label[15].state.caption = msg(keys.label15);
  Para[1].state.toolTip = msg(keys.tipPara1);
  Para[4].state.toolTip = msg(keys.tipPara4);
  Para[6].state.toolTip = msg(keys.tipPara6);
  Para[7].state.toolTip = msg(keys.tipPara7);
  if (k == kKindTt) {
    txtT_ThrowComment.state.visible = true;
    // Cutting length and tip width must not be 0 for this kind, so a 0 or a text that is no number
    // becomes 10. The redraw at the end covers both boxes.
    for (const size_t i : {6, 7}) {
      if (ToNumber(Para[i].text()).value_or(0) == 0) {
        const ScopedFlag deriving(state_.flags.derivingFields);
        Para[i].SetText("10");
      }
    }
  }
  RedrawTool(RedrawTarget::Editor);
}

// ---- the length form -----------------------------------------------------------------------

void ToolEditerForm::LenDefClick() {
  const int k = LenDef.index();
  // The list already shows the new form when this runs, so the previous one has to come from
  // keepLD.
  const std::optional<double> prevNumber = ToNumber(keepLD.text());
  // The form shown before, as keepLD keeps it.
  const std::optional<LengthForm> previous =
      prevNumber ? LengthFormOf(static_cast<int>(*prevNumber)) : std::nullopt;
  const bool batch = MagazineNumber(MagNo.text()) == 0;
  // No length definition is refused for a tool with its own holder. Only the user's choice
  // beeps; a load shows the form the holder needs without a word.
  if (!batch && LengthFormOf(k) == LengthForm::None && HasOwnHolder()) {
    if (userChange_) platform_.beeper.Beep();
    const bool back = userChange_ && previous && HasProjection(*previous);
    // Setting the index runs this handler again with a permitted form, and that inner call does
    // the rest of the switch. The previous form returns only after the user's own pick, and only
    // if it has a projection length; otherwise it is Projection.
    LenDef.SetIndex(CodeOf(back ? *previous : LengthForm::Projection));
    return;
  }
  // An empty record takes the place of an absent slot, so that the lines below need no null test.
  static const ToolRecord kNoRecord{};
  const ToolRecord* found = CurrentRecord();
  const ToolRecord& rec = found ? *found : kNoRecord;
  {
    // Holds the drawing back while boxes of the old and the new form stand side by side; one
    // redraw follows after the block.
    const ScopedFlag filling(state_.flags.fillingFields);
    const LengthForm form = batch ? LengthForm::None : LengthFormOf(k).value_or(LengthForm::None);
    Length.Use(HasProjection(form));
    ShD.Use(HasShank(form));
    ShN.Use(HasShank(form));
    ShT.Use(HasShank(form));
    ShNb.Use(HasSecondTaper(form));
    ShTb.Use(HasSecondTaper(form));
    if (const std::optional<std::string> p = DefaultProjection(form, rec.projLength))
      Length.SetText(*p);
    // Choosing the same form again leaves typed values alone. The form the record was stored with
    // brings back its stored shank, and another form is converted from the boxes.
    if (HasShank(form) && previous != form) {
      if (LengthFormOf(rec.lengthKind) == form) {
        WriteShank(StoredShank(form, rec));
      } else if (std::optional<ShankTexts> texts =
                     ConvertShank(previous, form, lengthBoxes(previous, form))) {
        WriteShank(std::move(*texts));
      } else {
        platform_.beeper.Beep();
        if (visible_) platform_.messages.Show("program error!!", MsgIcon::Critical, MsgButtons::Ok);
      }
    }
    const bool two = form == LengthForm::TwoTapers;
    Label[27].state.caption = state_.GetMsg(kEditorSection, two ? "Text88" : "Text27");
    Label[25].state.caption = state_.GetMsg(kEditorSection, two ? "Text90" : "Text25");
    Label[11].foreground = two ? kBlack : kLabelGrey;
    Label[12].foreground = two ? kBlack : kLabelGrey;
    // Written last, as the switch above still needed the previous form; the next one finds this
    // form here.
    keepLD.SetText(std::to_string(k));
  }
  RedrawTool(RedrawTarget::Editor);
}

LengthBoxes ToolEditerForm::lengthBoxes(std::optional<LengthForm> from, LengthForm to) const {
  LengthBoxes in;
  // Only what the conversion reads: a form switch runs at every pick of the list.
  const bool fromShank = from && HasShank(*from);
  // Coming from a form without a shank, two tapers are built from diameter and projection alone.
  // The diameter is handed over as the text typed.
  if (to == LengthForm::TwoTapers && !fromShank) {
    in.diameterText = Para[0].text();
    in.projection = BoxValue(Length);
    return in;
  }
  // The other fields depend on the direction: ShN when going to two tapers, the second taper when
  // coming from them, and cutting length with projection when neither side has two tapers.
  in.diameter = BoxValue(Para[0]);
  in.shD = BoxValue(ShD);
  in.shT = BoxValue(ShT);
  if (to == LengthForm::TwoTapers) {
    in.shN = BoxValue(ShN);
  } else if (from == LengthForm::TwoTapers) {
    in.shNb = BoxValue(ShNb);
    in.shTb = BoxValue(ShTb);
  } else {
    in.cutLength = BoxValue(Para[6]);
    in.projection = BoxValue(Length);
  }
  return in;
}

// Just the boxes named in the texts are written, the others keep what they hold. LenDefClick calls
// this with fillingFields raised, so a shank changed in part is not drawn.
void ToolEditerForm::WriteShank(ShankTexts texts) {
  for (ShankText& t : texts) {
    switch (t.box) {
      case ShankBox::ShD: ShD.SetText(std::move(t.text)); break;
      case ShankBox::ShN: ShN.SetText(std::move(t.text)); break;
      case ShankBox::ShT: ShT.SetText(std::move(t.text)); break;
      case ShankBox::ShNb: ShNb.SetText(std::move(t.text)); break;
      case ShankBox::ShTb: ShTb.SetText(std::move(t.text)); break;
    }
  }
}

void ToolEditerForm::LengthChange() {
  if (!IsBoxNumber(Length)) return;
  const std::optional<LengthForm> form = lengthForm();
  // Without a shank of its own the tool is straight: length 50 sets ShN to 50 and ShT to 0, the
  // same values DataIniSet gives a new tool.
  if (form == LengthForm::None || form == LengthForm::Projection) {
    ShN.SetText(Length.text());
    ShT.SetText("0");
  }
  RedrawTool(RedrawTarget::Editor);
}

// ---- the holder ----------------------------------------------------------------------------

void ToolEditerForm::SetFrmArbEdit(bool enable) {
  // Opening goes further than a single kind allows, as it opens the whole of Para. In a load
  // ToolClick and LenDefClick follow and close what kind and length form do not use.
  for (TextControl& p : Para) p.Use(enable);
  Tool.Use(enable);
  LenDef.Use(enable);
  ShD.Use(enable);
  ShN.Use(enable);
  ShT.Use(enable);
  Length.Use(enable);
  // The batch arbor has no shank: the second taper's boxes go with the others.
  if (!enable) {
    ShNb.Use(false);
    ShTb.Use(false);
  }
  Command1.state.enabled = enable;
  Command2.state.enabled = enable;
  Check1.state.enabled = enable;
  Shift.Use(enable);
  Check2.state.enabled = enable;
  Pen.Use(enable);
  ToolName.readOnly = !enable;
  // In batch mode the name box shows a fixed text, which is not stored. For a tool it is emptied
  // here, and the load then writes the name.
  ToolName.SetText(enable ? std::string() : state_.GetMsg(kEditorSection, "Text50"));
}

// startingUp covers the block, so that neither closed boxes nor a half-filled holder are drawn.
// Only the batch arbor is redrawn here; the drawing of a tool is left to its load.
void ToolEditerForm::ArbEdit(bool batch) {
  {
    const ScopedFlag quiet(state_.flags.startingUp);
    if (!batch) {
      SetFrmArbEdit(true);
      return;
    }
    SetFrmArbEdit(false);
    const ToolTable& t = state_.table;
    // The buffer is filled first, because choosing the holder kind runs ArborClick, which already
    // copies the buffer into the rows.
    FillHolderBuffer(t.batchArborD, t.batchArborH, t.batchArborFlag);
    VS1.SetValue(0);
    Arbor.SetIndex(t.batchArborKind);
    ArbDataSet();
  }
  RedrawTool(RedrawTarget::Editor);
}

// Copies the stages from the scroll position on into the rows. With the bar at 3, row 1 shows
// index 4 and is captioned as stage 5. Flag buttons are visible for the per-stage holder only.
void ToolEditerForm::ArbDataSet() {
  const int v = VS1.value();
  for (int j = 0; j < kHolderRows; ++j) {
    const auto u = static_cast<size_t>(j);
    const int s = v + j;
    std::string caption = state_.GetMsg(kEditorSection, "Text51-1") + std::to_string(s + 1) +
                          state_.GetMsg(kEditorSection, "Text51-2");
    if (s > kArborStages - 1 || holderKind() != HolderKind::PerStage) {
      caption += state_.GetMsg(kEditorSection, "Text52");
      ArbFlgB[u].state.visible = false;
    } else {
      ArbFlgB[u].state.visible = true;
      ArbFlgB[u].state.caption = StageTypeText(editArborFlag[static_cast<size_t>(s)]);
    }
    ArbLab[u].state.caption = caption;
    {
      // Setting a text runs ArbDChange or ArbHChange, which put the number back at the same index
      // of the buffer. The flag keeps them from redrawing for each box.
      const ScopedFlag quiet(state_.flags.startingUp);
      ArbD[u].SetText(FormatSingle(editArborD[static_cast<size_t>(s)]));
      ArbH[u].SetText(s > kArborStages - 1 ? "0"
                                           : FormatSingle(editArborH[static_cast<size_t>(s)]));
    }
    // Past the last stage there is a diameter but no height, so that height box shows 0 and stays
    // closed.
    ArbH[u].Use(!(s > kArborStages - 1 || holderKind() == HolderKind::None));
  }
}

// Opens rows and scroll bar for a tool with its own holder and closes them otherwise. The drawing
// may come before the rows are refilled, because it reads the buffer and not the boxes.
void ToolEditerForm::ArborClick() {
  const bool own = HasOwnHolder();
  for (int j = 0; j < kHolderRows; ++j) {
    ArbD[static_cast<size_t>(j)].Use(own);
    ArbH[static_cast<size_t>(j)].Use(own);
  }
  VS1.state.enabled = own;
  if (own) {
    // A holder needs the projection length.
    if (lengthForm() == LengthForm::None) {
      LenDef.SetIndex(CodeOf(LengthForm::Projection));
      keepLD.SetText(std::to_string(CodeOf(LengthForm::Projection)));
    }
  } else {
    // Back to the first stages, since a disabled bar could no longer be moved there by the user.
    VS1.SetValue(0);
  }
  RedrawTool(RedrawTarget::Editor);
  const ScopedFlag quiet(state_.flags.startingUp);
  ArbDataSet();
}

void ToolEditerForm::ArbDChange(int j) {
  const std::optional<float> v = BoxNumber(ArbD[static_cast<size_t>(j)].text());
  // Text that is no number leaves the last good value in the buffer. While the box is enabled,
  // RefusedBox stops a save in that state.
  if (!v) return;
  editArborD[static_cast<size_t>(VS1.value()) + static_cast<size_t>(j)] = *v;
  RedrawTool(RedrawTarget::Editor);
}

void ToolEditerForm::ArbHChange(int j) {
  const int s = VS1.value() + j;
  const std::optional<float> v = BoxNumber(ArbH[static_cast<size_t>(j)].text());
  if (s > kArborStages - 1 || !v) return;
  editArborH[static_cast<size_t>(s)] = *v;
  RedrawTool(RedrawTarget::Editor);
}

void ToolEditerForm::ArbFlgBClick(int j) {
  const int s = VS1.value() + j;
  if (s > kArborStages - 1) return;
  uint8_t& flag = editArborFlag[static_cast<size_t>(s)];
  // A file may carry a flag other than 0 and 1: a 5 goes to 0 with the first click and to 1 with
  // the next.
  flag = flag == 0 ? 1 : 0;
  ArbFlgB[static_cast<size_t>(j)].state.caption = StageTypeText(flag);
  if (!state_.flags.startingUp) RedrawTool(RedrawTarget::Editor);
}

// ---- parameter boxes and switches ----------------------------------------------------------

void ToolEditerForm::ParaChange(int i) {
  if (state_.flags.derivingFields) return;
  TextControl& box = Para[static_cast<size_t>(i)];
  const std::optional<float> v = BoxNumber(box.text());
  if (!v) return;
  // Only the user's typing is refused here; an angle the program writes is refused by the save.
  const std::optional<AngleRule> angle = AngleRuleOf(box);
  if (angle && userChange_ && !AngleTaken(*v, *angle)) {
    ShowMessage(state_.GetMsg("MSG", "MSG19"), MsgIcon::Exclamation);
    // Emptying the box runs this handler once more, which finds no number and returns, so no
    // second message appears.
    box.SetText("");
    Refocus(box);
    return;
  }
  // A new diameter of 12 sets the tip width to 6. With derivingFields raised the handler of that
  // box returns at once, and the one redraw below serves both.
  if (Tool.index() == kKindOva && i == 0) {
    const ScopedFlag deriving(state_.flags.derivingFields);
    Para[7].SetText(FormatSingle(*v / 2));
  }
  RedrawTool(RedrawTarget::Editor);
}

void ToolEditerForm::Check1Click() {
  // Taking the tick away discards the number, so the box shows the 0 that applies without a shift.
  if (!Check1.checked()) {
    Shift.SetText("0");
    Shift.Use(false);
  } else {
    Shift.Use(true);
  }
}

// Unlike the shift, the pen number stays in its closed box; StoredRecord writes pen 0 as long as
// the tick is off.
void ToolEditerForm::Check2Click() { Pen.Use(Check2.checked()); }

bool ToolEditerForm::PenInRange() const { return PenTaken(Pen.text(), state_.supportPenMax); }

std::string ToolEditerForm::PenRangeText() const {
  return state_.GetMsg("MSG", "MSG17-1") + " " + std::to_string(state_.supportPenMax - 1) + " " +
         state_.GetMsg("MSG", "MSG17-2");
}

// ---- load, defaults, save --------------------------------------------------------------------

void ToolEditerForm::DataIniSet() {
  Tool.SetIndex(kKindBal);
  for (size_t i = 0; i < Para.size(); ++i) Para[i].SetText(kParaDefaults[i]);
  Arbor.SetIndex(CodeOf(HolderKind::None));
  LenDef.SetIndex(CodeOf(LengthForm::None));
  keepLD.SetText(std::to_string(CodeOf(LengthForm::None)));
  Length.SetText("50");
  // ShD takes the diameter and ShN the length from the boxes, 10 and 50 here, so both must have
  // been set before.
  ShD.SetText(Para[0].text());
  ShN.SetText(Length.text());
  ShT.SetText("0");
  ShNb.SetText("0");
  ShTb.SetText("0");
  for (int j = 0; j < kHolderRows; ++j) {
    ArbD[static_cast<size_t>(j)].SetText("0");
    ArbH[static_cast<size_t>(j)].SetText("0");
  }
  Check1.SetChecked(false);
  Shift.SetText("0");
  Check2.SetChecked(false);
  Pen.SetText("0");
  ToolName.SetText("");
  if (feed_) feed_->Defaults();
  if (limit_) limit_->Defaults();
}

// The number only decides between batch arbor and tool. The record shown is the one at curSlot,
// which has to be set beforehand, as NewBClick does.
void ToolEditerForm::LoadFromMagazineNumber() {
  ViewFit();
  // A load is never the user's, not even the one a user's Cancel runs: it beeps and says nothing.
  const ScopedFlag notUser(userChange_, false);
  // Texts put aside and losses accepted belong to the previous tool and must not reach this one.
  cleared_ = {};
  acceptedLoss_.clear();
  const int n = MagazineNumber(MagNo.text());
  if (n == 0) {
    // The batch holder has no load limit: nothing of the tool shown before stays there.
    if (limit_) limit_->Blank();
    ArbEdit(true);
    return;
  }
  // Every tool-mode load, the same number or the cancel's included, refills the side dialogs from
  // curSlot: a reload only on a new number kept cancelled or deleted tables.
  if (feed_) feed_->Reload(state_.table.curSlot);
  if (limit_) limit_->frmLimitSet();
  ArbEdit(false);
  {
    // Raised over the whole fill, so that RedrawTool returns until kind, length form and holder
    // belong together.
    const ScopedFlag busy(state_.flags.redrawing);
    const ToolRecord* rec = CurrentRecord();
    if (rec == nullptr || rec->kind < 0) {
      // A new tool has no stages; those the four rows do not show would stay from the tool
      // loaded before.
      FillHolderBuffer({}, {}, {});
      DataIniSet();
      // The defaults are set only where they change a box; the kind and the length form are
      // applied all the same, so nothing of the tool shown before (or of the batch arbor's
      // disabled fields) stays.
      ToolClick();
      LenDefClick();
      Shift.Use(Check1.checked());
      Pen.Use(Check2.checked());
    } else {
      Tool.SetIndex(rec->kind);
      // Every box from the record: the kind switch then zeroes what the kind does not use, so
      // nothing of the tool shown before stays.
      LoadFields(fields_, FieldGroup::Dimensions, *rec);
      ToolName.SetText(rec->name);
      ToolClick();
      // The holder comes before the length form, because LenDefClick looks at it to decide whether
      // a tool may go without a length definition.
      Arbor.SetIndex(rec->arborKind);
      LenDef.SetIndex(rec->lengthKind);
      LenDefClick();
      keepLD.SetText(std::to_string(rec->lengthKind));
      LoadFields(fields_, FieldGroup::Projection, *rec);
      // Starts from a straight shank as wide as the diameter and as long as the projection. The
      // groups loaded further down replace these values where the form has a shank or a second
      // taper.
      ShD.SetText(Para[0].text());
      ShN.SetText(FormatSingle(rec->projLength));
      ShT.SetText("0");
      ShNb.SetText("0");
      ShTb.SetText("0");
      const ToolTable& t = state_.table;
      const std::optional<LengthForm> form = lengthForm();
      // A tool without a holder of its own is drawn in the batch arbor.
      if (holderKind() == HolderKind::None && form && HasProjection(*form) &&
          t.batchArborKind > 0) {
        // For display only: StoredRecord writes an empty holder for a tool without its own, so the
        // batch arbor does not end up in the record.
        FillHolderBuffer(t.batchArborD, t.batchArborH, t.batchArborFlag);
      } else {
        FillHolderBuffer(rec->arborD, rec->arborH, rec->arborFlag);
      }
      VS1.SetValue(0);
      ArbDataSet();
      if (form && HasShank(*form)) LoadFields(fields_, FieldGroup::Shank, *rec);
      if (form && HasSecondTaper(*form)) LoadFields(fields_, FieldGroup::SecondTaper, *rec);
      LoadFields(fields_, FieldGroup::Shift, *rec);
      Check1.SetChecked(rec->shiftOn != 0);
      // Set here explicitly, because the handler of the tick does not run when the tick was
      // already in that state.
      Shift.Use(Check1.checked());
      Pen.SetText(std::to_string(rec->pen));
      Check2.SetChecked(rec->pen != 0);
      Pen.Use(Check2.checked());
    }
    ViewScale.SetIndex(0);
    Label[19].viewBackground = true;
  }
  if (!state_.flags.redrawFromList) RedrawTool(RedrawTarget::Editor);
  const ToolRecord* rec = CurrentRecord();
  loadedSlot_ = rec ? state_.table.curSlot : -1;
  loadedFrom_ = rec ? *rec : ToolRecord{};
  // An empty slot and a slot holding just the values of a new tool both count as new, which
  // decides how Save names the step in the history.
  loadedNew_ = loadedFrom_.kind < 0 || loadedFrom_ == NewToolRecord();
  // What a store would write right after the load. Comparing with this copy keeps a number changed
  // merely by formatting, or a field the kind zeroed, from counting as an edit.
  loaded_ = StoredRecord(loadedFrom_);
  // What the load's own kind switches cleared is no edit to give back.
  cleared_ = {};
}

// Returns the first box whose content cannot be stored and puts the reason into message; null
// means that the save may go on. Boxes are tried in the order of NumericBoxes, then the name, then
// the side dialogs.
TextControl* ToolEditerForm::RefusedBox(std::string& message) {
  const std::string notNumber = state_.GetMsg("MSG", "MSG1");
  const std::string angle = state_.GetMsg("MSG", "MSG19");
  for (TextControl* box : NumericBoxes()) {
    // A disabled box takes no input and is stored as 0 when it holds no number.
    if (!box->state.enabled) continue;
    // The pen has a rule of its own and is checked only while its tick is on, as it is otherwise
    // stored as 0.
    if (box == &Pen) {
      if (Check2.checked() && !PenInRange()) {
        message = PenRangeText();
        return box;
      }
      continue;
    }
    const std::optional<float> v = BoxNumber(box->text());
    if (!v) {
      message = notNumber;
      return box;
    }
    if (const std::optional<AngleRule> rule = AngleRuleOf(*box); rule && !AngleTaken(*v, *rule)) {
      message = angle;
      return box;
    }
  }
  // The batch arbor stores nothing of the side dialogs, nor a name.
  if (MagazineNumber(MagNo.text()) != 0) {
    // Refused here, not first at the file's save, where the user would have to find the tool.
    const TextEncoding& encoding = state_.table.fileEncoding;
    const std::string bad =
        UnencodableCharacters(StoredName(ToolName.text(), kToolNameMax), encoding);
    if (!bad.empty()) {
      message = MsgText(&state_.texts, "MSG165", {EncodingLabel(encoding), bad});
      return &ToolName;
    }
    for (TextControl* box :
         {feed_ ? feed_->RefusedBox() : nullptr, limit_ ? limit_->RefusedBox() : nullptr}) {
      if (box != nullptr) {
        message = notNumber;
        return box;
      }
    }
  }
  return nullptr;
}

// 0 stands for the batch arbor, and 1 up to magazineMax() for the slots from 0 on: number 7 is
// slot 6. An empty result means that nothing may be stored.
std::optional<int> ToolEditerForm::StoreMagazine() const {
  const std::optional<double> number = ToNumber(MagNo.text());
  const int n = MagazineNumber(MagNo.text());
  // The box is the program's alone; a number outside the table is never a slot to write.
  if (!number || n < 0 || n > state_.magazineMax()) return std::nullopt;
  return n;
}

// Starts from a copy of base, so members without a box keep their values. The table is not
// touched, which lets the warnings, the comparison for edits and the save share this one method.
ToolRecord ToolEditerForm::StoredRecord(const ToolRecord& base) const {
  ToolRecord rec = base;
  // An unselected kind list reads as the ball end mill, as everywhere else.
  rec.kind = static_cast<int16_t>(Tool.index() >= 0 ? Tool.index() : kKindBal);
  StoreFields(fields_, rec);
  rec.name = StoredName(ToolName.text(), kToolNameMax);
  const HolderKind holder = holderKind().value_or(HolderKind::None);
  rec.arborKind = CodeOf(holder);
  rec.lengthKind = CodeOf(lengthForm().value_or(LengthForm::None));
  if (holder != HolderKind::None) {
    rec.arborD = editArborD;
    rec.arborH = editArborH;
    rec.arborFlag = editArborFlag;
  } else {
    rec.arborD = {};
    rec.arborH = {};
    rec.arborFlag = {};
  }
  rec.shiftOn = Check1.checked() ? 1 : 0;
  rec.pen = Check2.checked() ? StoredPen(Pen.text()) : int16_t{0};
  if (feed_) feed_->StoreInto(rec);
  if (limit_) limit_->StoreInto(rec);
  return rec;
}

BatchArbor ToolEditerForm::StoredBatchArbor() const {
  return {CodeOf(holderKind().value_or(HolderKind::None)), editArborD, editArborH, editArborFlag};
}

// The checks come first: an unusable number, a refused box or stages the user will not give up
// return false before the table is changed.
bool ToolEditerForm::Save() {
  const std::optional<int> n = StoreMagazine();
  if (!n) return false;
  std::string message;
  if (TextControl* box = RefusedBox(message)) {
    ShowMessage(message, MsgIcon::Exclamation);
    Refocus(*box);
    return false;
  }
  if (!MayLoseStages(LostStagesOfStore())) return false;
  ToolTable& t = state_.table;
  if (*n == 0) {
    const BatchArbor arbor = StoredBatchArbor();
    TableHistory::Change change(state_.history, t, MsgText(&state_.texts, "MSG100"));
    // The history has to be told what will change before the write, while the old values are still
    // in the table. The same holds for Touch below.
    change.TouchBatchArbor();
    SetBatchArbor(t, arbor);
    return true;
  }
  const int slot = *n - 1;
  t.curSlot = static_cast<int16_t>(slot);
  ToolRecord& rec = t.records[static_cast<size_t>(slot)];
  ToolRecord stored = StoredRecord(rec);
  // A tool loaded as new stays new until its first committed store, provided the save goes to the
  // slot it was loaded from.
  const bool newTool = rec.kind < 0 || (loadedNew_ && loadedSlot_ == slot);
  TableHistory::Change change(
      state_.history, t, MsgText(&state_.texts, newTool ? "MSG91" : "MSG90", {std::to_string(*n)}));
  change.Touch(slot);
  rec = std::move(stored);
  // The next store edits the tool this one made.
  if (change.Commit()) loadedNew_ = false;
  // The boxes now hold what the slot holds.
  loadedSlot_ = slot;
  // Both copies now equal the slot, so HoldsChanges finds no difference until the next edit.
  loadedFrom_ = rec;
  loaded_ = rec;
  return true;
}

// Tells whether leaving would lose something. Content that a save would refuse counts as an edit,
// while a number that is no slot has nothing to lose.
bool ToolEditerForm::HoldsChanges() {
  const std::optional<int> n = StoreMagazine();
  if (!n) return false;
  std::string message;
  if (RefusedBox(message) != nullptr) return true;
  const ToolTable& t = state_.table;
  if (*n == 0) return !(StoredBatchArbor() == BatchArborOf(t));
  const int slot = *n - 1;
  const ToolRecord& now = t.records[static_cast<size_t>(slot)];
  const ToolRecord stored = StoredRecord(now);
  // An empty slot shows the defaults of a new tool: only what differs from them is an edit.
  if (slot == loadedSlot_ && (now.kind < 0 || now == loadedFrom_)) return !(stored == loaded_);
  return !(stored == now);
}

bool ToolEditerForm::MayDiscard() {
  // A hidden dialog has no user to ask.
  if (!visible_ || !HoldsChanges()) return true;
  return platform_.messages.Show(MsgText(&state_.texts, "MSG85"), MsgIcon::Question,
                                 MsgButtons::YesNo, kProgramTitle) == MsgResult::Yes;
}

void ToolEditerForm::OKBClick() {
  if (!Save()) return;
  const int n = MagazineNumber(MagNo.text());
  if (list_) {
    // The list gets the slot index, or -1 after a store of the batch arbor.
    list_->ToolStored(n > 0 ? n - 1 : -1);
    list_->ShowListWindow();
  }
  visible_ = false;
  if (window_) window_->HideDialog();
  HideSideDialogs();
}

void ToolEditerForm::CanBClick() {
  if (!MayDiscard()) return;
  const ToolTable& t = state_.table;
  if (MagazineNumber(MagNo.text()) <= 0) {
    FillHolderBuffer(t.batchArborD, t.batchArborH, t.batchArborFlag);
  } else if (const ToolRecord* rec = CurrentRecord()) {
    FillHolderBuffer(rec->arborD, rec->arborH, rec->arborFlag);
  }
  if (list_) list_->ShowListWindow();
  visible_ = false;
  if (window_) window_->HideDialog();
  HideSideDialogs();
  // The reload throws the typed texts away, so that the boxes show the table again. The dialog is
  // hidden by then, which keeps messages quiet.
  LoadFromMagazineNumber();
}

// A free slot is looked for before the question about unsaved edits, so a full table is reported
// without first asking the user to give anything up.
void ToolEditerForm::NewBClick() {
  const ToolTable& t = state_.table;
  int slot = -1;
  for (int s = 0; s < t.magazineMax() && slot < 0; ++s) {
    if (t.records[static_cast<size_t>(s)].kind < 0) slot = s;
  }
  if (slot < 0) {
    ShowMessage(state_.GetMsg("MSG", "MSG14"), MsgIcon::Exclamation);
    return;
  }
  if (!MayDiscard()) return;
  // The empty slot loads the defaults and stays empty until the user stores it.
  state_.table.curSlot = static_cast<int16_t>(slot);
  LoadMagazine(slot + 1);
}

// ---- the user's input --------------------------------------------------------------------

int ToolEditerForm::NumKey(int keyChar) {
  // Returns the character to enter, or 0 for none. A comma is taken as the decimal point.
  if (keyChar == ',') return '.';
  if (KeyCodePasses(KeyRule::SignedNumber, keyChar)) return keyChar;
  platform_.beeper.Beep();
  return 0;
}

// Shared by the length limit, the warnings and the check before a save. The order decides which
// refused box is reported first: the tool's dimensions, ShD and ShT, the holder rows, and then the
// rest.
std::vector<TextControl*> ToolEditerForm::NumericBoxes() {
  std::vector<TextControl*> boxes;
  for (TextControl& p : Para) boxes.push_back(&p);
  for (TextControl* b : {&ShD, &ShT}) boxes.push_back(b);
  for (int j = 0; j < kHolderRows; ++j) {
    boxes.push_back(&ArbD[static_cast<size_t>(j)]);
    boxes.push_back(&ArbH[static_cast<size_t>(j)]);
  }
  for (TextControl* b : {&Shift, &Pen, &ShN, &Length, &ShNb, &ShTb}) boxes.push_back(b);
  return boxes;
}

KeyRule ToolEditerForm::KeyRuleOf(const TextControl& box) const {
  if (&box == &ToolName) return KeyRule::Name;
  if (&box == &Pen) return KeyRule::PenNumber;
  if (&box == &Shift || &box == &ArbD[1]) return KeyRule::SignedNumber;
  // Whether the radius takes a minus depends on the kind, so the rule for this box changes with
  // the selection in Tool.
  if (&box == &Para[1] && RadiusTakesMinus(Tool.index())) return KeyRule::SignedNumber;
  return KeyRule::Number;
}

std::optional<AngleRule> ToolEditerForm::AngleRuleOf(const TextControl& box) const {
  if (&box == &Para[4] || &box == &Para[5]) return AngleRule::BelowRight;
  if (lengthForm() != LengthForm::TwoTapers) return std::nullopt;
  if (&box == &ShN) return AngleRule::BelowRight;
  // The second angle may reach 90, which is a flat shoulder, while ShN has to stay below it.
  // Without two tapers neither of these boxes has an angle rule.
  if (&box == &ShNb) return AngleRule::UpToRight;
  return std::nullopt;
}

// Tells whether a key may go into the box. Escape and Enter are handled here and answer false, so
// they do not reach the text; Enter moves on only if Leave accepts the content.
bool ToolEditerForm::AcceptKey(const std::string& control, std::string_view key) {
  const TextControl* box = FindText(control);
  if (box == nullptr) return false;
  if (key == "\x1b") {
    // The box's check would only stand in the way of throwing its text away.
    CloseBox();
    return false;
  }
  if (key == "\r") {
    if (Leave(control)) {
      const std::string next = NextFocus(control);
      if (!next.empty()) FocusTo(next);
    }
    return false;
  }
  // Tested after Escape and Enter, which therefore also work in a box that takes no input.
  if (!TakesInput(*box)) return false;
  if (KeyPasses(KeyRuleOf(*box), key)) return true;
  platform_.beeper.Beep();
  return false;
}

// Gives the answer without a sound; AcceptPaste adds the beep.
bool ToolEditerForm::PasteTaken(const TextControl& box, std::string_view text) const {
  return TextPasses(KeyRuleOf(box), text);
}

bool ToolEditerForm::AcceptPaste(const std::string& control, std::string_view text) {
  const TextControl* box = FindText(control);
  if (box == nullptr || !TakesInput(*box)) return false;
  // One beep answers the whole paste.
  if (TextPasses(KeyRuleOf(*box), text)) return true;
  platform_.beeper.Beep();
  return false;
}

void ToolEditerForm::UserEdit(const std::string& control, std::string text) {
  TextControl* box = FindText(control);
  if (box != nullptr && TakesInput(*box)) {
    if (box->maxLength > 0) text = Utf8Prefix(text, box->maxLength);
    if (box != &ToolName) {
      // "1,5" becomes "1.5", while "1,5.2" is refused: the box keeps its text, and Changed lets
      // the window show it again.
      if (std::optional<std::string> number = CommaAsPoint(text)) {
        text = std::move(*number);
      } else {
        // A comma beside a point: refused as the second point would be.
        platform_.beeper.Beep();
        Changed();
        return;
      }
    }
    const UserChange user(*this);
    // Done before the text is set, whose handlers may already switch or redraw.
    ForgetClearedBy(*box);
    box->SetText(std::move(text));
  }
  Changed();
}

// Checks a box as the focus leaves it and tells whether it may go. On a refusal the focus is put
// back; a box that is hidden, disabled or unknown lets it pass.
bool ToolEditerForm::Leave(const std::string& control) {
  TextControl* box = FindText(control);
  if (box == nullptr || !visible_ || !box->state.enabled) return true;
  const UserChange user(*this);
  bool ok = true;
  if (box == &Pen) {
    ok = PenInRange();
    if (!ok) ShowMessage(PenRangeText(), MsgIcon::Exclamation);
  } else if (box != &ToolName && box != &MagNo && box != &keepLD) {
    const std::optional<float> v = BoxNumber(box->text());
    if (!v) {
      ShowMessage(state_.GetMsg("MSG", "MSG1"), MsgIcon::Exclamation);
      ok = false;
    } else {
      const bool twoTapers = lengthForm() == LengthForm::TwoTapers;
      const auto value = [](const TextControl& b) { return BoxNumber(b.text()).value_or(0); };
      // The kind's angles are refused as they are typed.
      const std::optional<AngleRule> angle =
          box == &ShN || box == &ShNb ? AngleRuleOf(*box) : std::nullopt;
      // Without two tapers ShN is a length that may not exceed Length, and the box just left wins.
      // Length 40 lowers an ShN of 50 to 40, and ShN 60 raises a Length of 50 to 60.
      if (box == &Length && !twoTapers) {
        if (value(ShN) > *v) ShN.SetText(Length.text());
      } else if (box == &ShN && !twoTapers) {
        if (value(Length) < *v) Length.SetText(ShN.text());
      } else if (angle && !AngleTaken(*v, *angle)) {
        ShowMessage(state_.GetMsg("MSG", "MSG19"), MsgIcon::Exclamation);
        ok = false;
      } else if ((box == &ShT || box == &ShTb) && twoTapers) {
        // With two tapers the projection has to cover both: 30 and 25 raise a length of 50 to 55,
        // while a longer one stays.
        const double sum = BoxValue(ShT).value_or(0) + BoxValue(ShTb).value_or(0);
        if (BoxValue(Length).value_or(0) < sum) Length.SetText(DerivedText(sum));
      }
    }
  }
  if (!ok) Refocus(*box);
  Changed();
  return ok;
}

// The form's own handling runs under the user's mark, so the handlers it starts may beep and
// refuse values.
void ToolEditerForm::UserPick(const std::string& control, int index) {
  const UserChange user(*this);
  FormModel::UserPick(control, index);
}

void ToolEditerForm::UserClick(const std::string& control) {
  const UserChange user(*this);
  FormModel::UserClick(control);
}

void ToolEditerForm::UserScroll(const std::string& control, int value) {
  const UserChange user(*this);
  const int before = VS1.value();
  FormModel::UserScroll(control, value);
  if (control != VS1.state.name || VS1.value() == before) return;
  const std::string& focus = focused();
  // The distance handed over is the one the bar has really moved, 3 when it went from 1 to 4.
  const std::string follow =
      FocusAfterScroll(focus, {"ArbD", "ArbH"}, kHolderRows, VS1.value() - before);
  if (follow != focus) FocusTo(follow, true);
}

// Goes the same way as the cancel button, including the question about unsaved edits; after a no
// the dialog stays open.
void ToolEditerForm::CloseBox() {
  const UserChange user(*this);
  CanBClick();
  Changed();
}

// The rows are refilled from the edit buffer and not from the table, so stages typed but not yet
// saved survive.
void ToolEditerForm::Activated() {
  ArbDataSet();
  RedrawTool(RedrawTarget::Editor);
  Changed();
}

}  // namespace pelkano
