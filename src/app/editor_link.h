#pragma once
// The editor dialog as the list window and start-up drive it. The editor implements this; until
// it exists there is no link, and the list window then shows rows and parameter text without a
// preview drawing.

#include <string>
#include <vector>

#include "app/sheet_request.h"
#include "view/canvas.h"

namespace pelkano {

class EditorLink {
 public:
  virtual ~EditorLink() = default;
  // Writes text into the editor's magazine number box, which loads that slot.
  virtual void SetMagazineNumber(const std::string& text) = 0;
  // Loads the slot of magazine number n into the editor even when its box shows n already, so
  // the editor never keeps a tool of an earlier file or an earlier edit.
  virtual void LoadMagazine(int n) = 0;
  // Shows the editor (not modal) with its side dialogs loaded hidden.
  virtual void ShowEditor() = 0;
  // Draws the tool loaded in the editor onto the list window's preview canvas.
  virtual void DrawPreview(Canvas& preview) = 0;
  // Unloads the editor and its side dialogs when the list window goes.
  virtual void CloseDialogs() = 0;
};

// What the editor asks of the list window when it closes.
class EditorListLink {
 public:
  virtual ~EditorListLink() = default;
  // A tool was stored into slot (the batch arbor: -1): its row shows the stored values and is
  // selected and scrolled into view; no other row is rebuilt.
  virtual void ToolStored(int slot) = 0;
  // The editor closed: the list window is shown again.
  virtual void ShowListWindow() = 0;
  // What a tool sheet of slots prints, the header of the file the list shows.
  virtual SheetRequest SheetRequestFor(std::vector<int> slots) const {
    SheetRequest request;
    request.slots = std::move(slots);
    return request;
  }
};

}  // namespace pelkano
