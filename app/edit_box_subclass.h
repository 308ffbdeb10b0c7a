// The edit boxes' subclass: a comctl32 subclass in front of the system's edit procedure that
// reports a box's double-clicks and, after each paint of the box, lets the label lying over it
// draw itself over exactly what the box painted.
#pragma once

#include <windows.h>

namespace dorvane::app {

// What the subclass reports of one edit box.
class EditBoxEvents {
 public:
  // After the box has handled the double-click; at is in the box's client coordinates,
  // modifiers are or-ed Modifier values.
  virtual void OnEditBoxDoubleClick(HWND box, POINT at, int modifiers) = 0;
  // After the box has painted region (in its own client coordinates).
  virtual void OnEditBoxPainted(HWND box, HRGN region) = 0;

 protected:
  ~EditBoxEvents() = default;
};

// Puts the subclass in front of the box; it reports to events until the box is destroyed, and
// takes itself off then. False when the system refuses the subclass.
bool SubclassEditBox(HWND box, EditBoxEvents& events);

}  // namespace dorvane::app
