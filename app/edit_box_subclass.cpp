// The edit boxes' subclass (SetWindowSubclass/DefSubclassProc): double-clicks and the paint hook
// that draws the label over the box after the box has painted.
#include "app/edit_box_subclass.h"

#include <commctrl.h>

#include "app/control_events.h"
#include "app/gdi.h"

namespace dorvane::app {
namespace {

// The one subclass of this procedure on a box.
constexpr UINT_PTR kSubclassId = 1;

LRESULT CALLBACK EditBoxProc(HWND box, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR /*id*/,
                             DWORD_PTR reference) {
  auto& events = *reinterpret_cast<EditBoxEvents*>(reference);
  switch (message) {
    case WM_PAINT: {
      // The region the box is about to paint: the label is drawn over exactly that, once.
      Region update(CreateRectRgn(0, 0, 0, 0));
      const int kind = update ? GetUpdateRgn(box, update.get(), FALSE) : ERROR;
      const LRESULT result = DefSubclassProc(box, message, wparam, lparam);
      if (kind != ERROR && kind != NULLREGION) events.OnEditBoxPainted(box, update.get());
      return result;
    }
    case WM_LBUTTONDBLCLK: {
      const LRESULT result = DefSubclassProc(box, message, wparam, lparam);
      const POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
      events.OnEditBoxDoubleClick(box, at, MouseModifiers(wparam));
      return result;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(box, &EditBoxProc, kSubclassId);
      return DefSubclassProc(box, message, wparam, lparam);
    default:
      return DefSubclassProc(box, message, wparam, lparam);
  }
}

}  // namespace

bool SubclassEditBox(HWND box, EditBoxEvents& events) {
  return SetWindowSubclass(box, &EditBoxProc, kSubclassId, reinterpret_cast<DWORD_PTR>(&events)) !=
         FALSE;
}

}  // namespace dorvane::app
