#pragma once
// The tool load limit dialog ToolLimit without its widgets: the limit kind, the action when it is
// exceeded, one common value or four values per area. Its controls are the working copy of the
// limit: the editor's load fills them (frmLimitSet), the editor's save takes them (StoreInto). A
// value box that holds no usable value is refused when it is left (MSG1); nothing else fails.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/side_dialog.h"

namespace pelkano {

class ToolLimitForm : public SideDialogForm {
 public:
  // The load of the dialog: captions, the three lists at index 0, every other control disabled.
  ToolLimitForm(AppState& state, Platform platform);

  // ---- the editor's calls ------------------------------------------------------------------
  // Fills every control from the record of curSlot: both lists from the flag bits, all four
  // boxes from limitValue[0..3], then the enabling rules. A limit kind above 2 (which the lists
  // cannot show) shows as none and is stored back unchanged unless the user picks a kind.
  // Nothing happens unless 0 <= curSlot < magazineMax.
  void frmLimitSet();
  // The defaults of a new tool: limit kind none.
  void Defaults();
  // Every control as a tool without a limit shows it: the lists at their first entry, the boxes
  // 0 (the batch holder, which has no limit of its own).
  void Blank();
  // The editor's save: limitFlags from the lists, limitValue from the enabled boxes; the values
  // of disabled boxes stay as the record has them.
  void StoreInto(ToolRecord& record) const;
  // The first enabled box that holds no number (the save is refused); null when none.
  TextControl* RefusedBox();

  // ---- the user's input --------------------------------------------------------------------
  // The box is about to lose the focus. False: refused with MSG1 (no number, or below 0), the
  // window was asked to give the focus back.
  bool Leave(const std::string& control) override;
  // The user's pick of a limit kind replaces a kind the lists could not show.
  void UserPick(const std::string& control, int index) override;

  // ---- the controls --------------------------------------------------------------------------
  ListControl cbLimKind{"cbLimKind"};
  ListControl cbOutType{"cbOutType"};
  ListControl cbSetKind{"cbSetKind"};
  std::array<TextControl, kLimitValues> tbLimVal;
  LabelControl lbTitle;
  std::array<LabelControl, kLimitValues> lb;  // lb1 .. lb4
  ButtonControl CloseB{"CloseB"};

  // The tab order: the three lists, the four boxes, CloseB.
  std::vector<std::string> TabOrder() const;

 private:
  void LimKindClick();
  void SetKindClick();

  // The flags of a loaded limit kind the lists cannot show, until the user picks a kind.
  std::optional<uint8_t> keptFlags_;
};

}  // namespace pelkano
