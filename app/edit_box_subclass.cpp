// The edit boxes' subclass (SetWindowSubclass/DefSubclassProc): double-clicks and the paint hook
// that draws the label over the box after the box has painted.
#include "app/edit_box_subclass.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/control_events.h"
#include "app/gdi.h"

namespace dorvane::app {
namespace {

// The one subclass of this procedure on a box.
constexpr UINT_PTR kSubclassId = 1;

// True when the pixels of rect (32-bit 0x00RRGGBB rows of width) are all of one colour.
bool AllOf(const std::uint32_t* pixels, int width, const RECT& rect, COLORREF colour) {
  const std::uint32_t wanted = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) |
                               static_cast<std::uint32_t>(GetBValue(colour));
  for (LONG y = rect.top; y < rect.bottom; ++y) {
    const std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * width;
    for (LONG x = rect.left; x < rect.right; ++x) {
      if ((row[x] & 0xFFFFFF) != wanted) return false;
    }
  }
  return true;
}

// Wine's box draws nothing of a line it cannot lay out (one of more than 255 script runs, as
// letters and digits in turn make in a long URL) while it lacks the focus and hides its
// selection: the box would show blank. Where the box has left its whole text area in its
// background colour while it holds text, the characters it shows are drawn here, from its
// first visible character at the start of its formatting rectangle, in its font and colours.
// Elsewhere the box always leaves ink, and this draws nothing. Never for a password box, nor
// for text aligned other than to the left.
void DrawWhatTheBoxLeftBlank(HWND box, HDC dc, const std::uint32_t* pixels, int width,
                             COLORREF background) {
  const auto style = static_cast<DWORD>(GetWindowLongPtrA(box, GWL_STYLE));
  if ((style & (ES_PASSWORD | ES_MULTILINE | ES_RIGHT | ES_CENTER)) != 0) return;
  const int length = GetWindowTextLengthW(box);
  RECT format{};
  SendMessageA(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  RECT client{};
  GetClientRect(box, &client);
  if (length <= 0 || !IntersectRect(&format, &format, &client)) return;
  if (!AllOf(pixels, width, format, background)) return;
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(std::max(0, GetWindowTextW(box, text.data(), length + 1))));
  const auto first = static_cast<std::size_t>(SendMessageA(box, EM_GETFIRSTVISIBLELINE, 0, 0));
  if (first >= text.size()) return;
  // No character is narrower than a pixel: the rectangle's width in characters is enough.
  const std::size_t count =
      std::min(text.size() - first, static_cast<std::size_t>(format.right - format.left) + 1);
  const SavedDc saved(dc);
  SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(box, WM_GETFONT, 0, 0)));
  SendMessageA(GetParent(box), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
               reinterpret_cast<LPARAM>(box));
  if (!IsWindowEnabled(box)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  SetBkMode(dc, TRANSPARENT);
  ExtTextOutW(dc, format.left, format.top, ETO_CLIPPED, &format, text.c_str() + first,
              static_cast<UINT>(count), nullptr);
}

// The box paints its background and text into a bitmap, which then replaces what the screen
// showed in one copy: no frame shows the box erased and not yet drawn, which a long line (tens
// of milliseconds to draw under Wine) would otherwise show at every repaint, as when the box
// loses the focus to a button. Painted the system's way where the bitmap cannot be had.
LRESULT PaintOffScreen(HWND box) {
  RECT client{};
  GetClientRect(box, &client);
  PaintDc paint(box);
  MemoryDc memory;
  void* bits = nullptr;
  Bitmap bitmap(paint.dc() != nullptr && memory.dc() != nullptr
                    ? PixelBitmap(memory.dc(), client.right, client.bottom, &bits)
                    : Bitmap());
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
  const HBRUSH background = brush != nullptr ? brush : GetSysColorBrush(COLOR_WINDOW);
  FillRect(memory.dc(), &client, background);
  DefSubclassProc(box, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.dc()), PRF_CLIENT);
  LOGBRUSH fill{};
  if (GetObject(background, sizeof fill, &fill) == sizeof fill && fill.lbStyle == BS_SOLID) {
    GdiFlush();
    DrawWhatTheBoxLeftBlank(box, memory.dc(), static_cast<const std::uint32_t*>(bits), client.right,
                            fill.lbColor);
  }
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
