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

// The box paints its background and text into a bitmap, which then replaces what the screen
// showed in one copy: no frame shows the box erased and not yet drawn, which a long line (tens
// of milliseconds to draw under Wine) would otherwise show at every repaint, as when the box
// loses the focus to a button. Painted the system's way where the bitmap cannot be had.
LRESULT PaintOffScreen(HWND box) {
  RECT client{};
  GetClientRect(box, &client);
  PaintDc paint(box);
  MemoryDc memory;
  Bitmap bitmap(paint.dc() != nullptr
                    ? CreateCompatibleBitmap(paint.dc(), client.right, client.bottom)
                    : nullptr);
  if (paint.dc() == nullptr || memory.dc() == nullptr || !bitmap) {
    if (paint.dc() != nullptr) {
      DefSubclassProc(box, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint.dc()), 0);
      DefSubclassProc(box, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(paint.dc()), PRF_CLIENT);
    }
    return 0;
  }
  const SelectedObject selected(memory.dc(), bitmap.get());
  // The background the box's parent gives it, as the box's own erasing would paint it.
  const auto brush = reinterpret_cast<HBRUSH>(SendMessageA(GetParent(box), WM_CTLCOLOREDIT,
                                                           reinterpret_cast<WPARAM>(memory.dc()),
                                                           reinterpret_cast<LPARAM>(box)));
  FillRect(memory.dc(), &client, brush != nullptr ? brush : GetSysColorBrush(COLOR_WINDOW));
  DefSubclassProc(box, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.dc()), PRF_CLIENT);
  BitBlt(paint.dc(), 0, 0, client.right, client.bottom, memory.dc(), 0, 0, SRCCOPY);
  return 0;
}

LRESULT CALLBACK EditBoxProc(HWND box, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR /*id*/,
                             DWORD_PTR reference) {
  auto& events = *reinterpret_cast<EditBoxEvents*>(reference);
  switch (message) {
    case WM_ERASEBKGND:
      // The background is painted with the text, off the screen (see PaintOffScreen).
      return 1;
    case WM_PAINT: {
      // The region the box is about to paint: the label is drawn over exactly that, once.
      Region update(CreateRectRgn(0, 0, 0, 0));
      const int kind = update ? GetUpdateRgn(box, update.get(), FALSE) : ERROR;
      const LRESULT result =
          wparam == 0 ? PaintOffScreen(box) : DefSubclassProc(box, message, wparam, lparam);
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
