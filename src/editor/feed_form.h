#pragma once
// The optimised feed dialog ToolFSet without its widgets: per machining area a switch, ten
// F-value boxes, nine removal-volume boxes and a scroll bar over the area's buffers. The dialog
// never writes the table: the editor's load reloads the buffers (Reload), and the editor's save
// takes them (StoreInto). A box that holds no usable value is refused when it is left (MSG1) and
// stores nothing; nothing else fails.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "editor/side_dialog.h"

namespace pelkano {

inline constexpr int kFeedBoxes = 10;   // F-value boxes shown per area
inline constexpr int kVolumeBoxes = 9;  // volume boxes shown per area
inline constexpr int kFeedScrollMax = kFeedValues - kFeedBoxes;
// The text colour of an entry the file cannot hold.
inline constexpr Colour kUnwrittenGrey = 0x808080;
// The area letters of the control names, in area order (A whole face, V, U, D).
inline constexpr std::array<char, kFeedAreas> kFeedAreaLetters = {'A', 'V', 'U', 'D'};

struct FeedArea {
  CheckControl Check1;                      // Check1(k)
  std::array<TextControl, kFeedBoxes> F;    // FA(0) .. FA(9), FV(..), FU(..), FD(..)
  std::array<TextControl, kVolumeBoxes> V;  // FAV(0) .. FAV(8), FVV(..), FUV(..), FDV(..)
  ScrollControl HSc;                        // HScFA .. HScFD: s shows entries s + 1 ...
  std::array<LabelControl, kFeedBoxes> N;   // NA(0) .. : the entry number over each F box
  // The entry shown is not 0 and lies after the first decrease of the F values, where the file
  // stops: it would be lost, so it is shown grey, with the tool tip saying why.
  std::array<bool, kFeedBoxes> fUnwritten{};
  std::array<bool, kVolumeBoxes> vUnwritten{};
};

class ToolFSetForm : public SideDialogForm {
 public:
  // The load of the dialog: captions, scroll ranges, every row disabled.
  ToolFSetForm(AppState& state, Platform platform);

  // ---- the editor's calls ------------------------------------------------------------------
  // The buffers and the switches from slot, the scroll bars to 0, the rows filled. Nothing
  // happens unless 0 <= slot < magazineMax.
  void Reload(int slot);
  // Fills the switches from slot (when it is one) and every shown box from the buffers.
  void SetfrmFSet(int slot);
  // The defaults of a new tool: the four switches unticked, their rows disabled; contents and
  // buffers stay.
  void Defaults();
  // The editor's save: the switches and the buffers into the record.
  void StoreInto(ToolRecord& record) const;
  // The first enabled box that holds no number (the save is refused); null when none.
  TextControl* RefusedBox();

  // ---- the user's input --------------------------------------------------------------------
  // The box is about to lose the focus. False: refused with MSG1 (no number, or below 0), the
  // window was asked to give the focus back. A switch Check1(k) toggles, CanB hides, a scroll bar
  // ("HScFA" ...) shows other entries of its area.
  bool Leave(const std::string& control) override;
  // An area's rows keep the focus on the entry it was in: its box in the column that now shows
  // it, or none when it scrolled out of view.
  void UserScroll(const std::string& control, int value) override;

  // ---- the controls --------------------------------------------------------------------------
  std::array<FeedArea, kFeedAreas> area;
  std::array<LabelControl, 13> Label;  // Label1 .. Label12 by number; 0 unused
  ButtonControl CanB{"CanB"};

  // The buffers, area by area (0 A, 1 V, 2 U, 3 D): editFeed[k][i] is F value i + 1,
  // editVol[k][i] removal volume i + 1.
  std::array<std::array<float, kFeedValues>, kFeedAreas> editFeed{};
  std::array<std::array<float, kFeedVolumes>, kFeedAreas> editVol{};

  // The tab order: per area its switch, F boxes and volume boxes, then CanB.
  std::vector<std::string> TabOrder() const;

 protected:
  void Hiding() override;

 private:
  void AreaClick(int k);
  void FillRows(int k);
  void MarkUnwritten(int k);
  void RestoreInvalid(int k);
  void BoxChange(int k, int j, bool volume);
  // Stores the value of box j of area k into its buffer entry; false when it holds none.
  bool StoreBox(int k, int j, bool volume);

  bool fillingRows_ = false;
};

}  // namespace pelkano
