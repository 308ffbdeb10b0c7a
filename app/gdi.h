// Owners of the GDI and painting resources the window uses, each a line or two on the one owner
// template UniqueAny, so that every object made is given back on every path: fonts, brushes,
// bitmaps, regions, icons, DCs, objects selected into a DC and saved DC states. Each is
// move-only.
#pragma once

#include <windows.h>

#include "app/window_description.h"
#include "core/unique_any.h"

namespace dorvane::app {

// A colour of a description as GDI takes it.
constexpr COLORREF ToColorRef(Rgb colour) {
  return RGB(colour.red, colour.green, colour.blue);
}

// A DC of a window from GetDC, given back with ReleaseDC, which needs the window too.
struct WindowDcHandle {
  HWND window;
  HDC dc;
  friend bool operator==(const WindowDcHandle&, const WindowDcHandle&) = default;
};

// An object selected into a DC: the object it replaced, selected again at the end.
struct SelectionHandle {
  HDC dc;
  HGDIOBJ previous;
  friend bool operator==(const SelectionHandle&, const SelectionHandle&) = default;
};

// BeginPaint's DC: EndPaint needs the window and the whole PAINTSTRUCT.
struct PaintHandle {
  HWND window;
  const PAINTSTRUCT* paint;
  friend bool operator==(const PaintHandle&, const PaintHandle&) = default;
};

// A state of a DC from SaveDC, restored with RestoreDC.
struct SavedDcHandle {
  HDC dc;
  int saved;
  friend bool operator==(const SavedDcHandle&, const SavedDcHandle&) = default;
};

namespace gdi_detail {

template <typename Handle>
void DeleteGdiObject(Handle object) {
  DeleteObject(object);
}
inline void DestroyIconHandle(HICON icon) {
  DestroyIcon(icon);
}
inline void DeleteMemoryDc(HDC dc) {
  DeleteDC(dc);
}
inline void ReleaseWindowDc(WindowDcHandle handle) {
  ReleaseDC(handle.window, handle.dc);
}
inline void RestoreSelection(SelectionHandle handle) {
  SelectObject(handle.dc, handle.previous);
}
inline void RestoreSavedDc(SavedDcHandle handle) {
  RestoreDC(handle.dc, handle.saved);
}
inline void EndPaintHandle(PaintHandle handle) {
  EndPaint(handle.window, handle.paint);
}

}  // namespace gdi_detail

using Font = UniqueAny<HFONT, &gdi_detail::DeleteGdiObject<HFONT>>;
using Brush = UniqueAny<HBRUSH, &gdi_detail::DeleteGdiObject<HBRUSH>>;
using Bitmap = UniqueAny<HBITMAP, &gdi_detail::DeleteGdiObject<HBITMAP>>;
using Region = UniqueAny<HRGN, &gdi_detail::DeleteGdiObject<HRGN>>;
using Icon = UniqueAny<HICON, &gdi_detail::DestroyIconHandle>;

// A DIB section of 32-bit pixels (0x00RRGGBB), top-down, whose pixels *bits points at; empty
// (and *bits null) when it cannot be had.
inline Bitmap PixelBitmap(HDC dc, int width, int height, void** bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  *bits = nullptr;
  Bitmap bitmap(CreateDIBSection(dc, &info, DIB_RGB_COLORS, bits, nullptr, 0));
  if (*bits == nullptr) bitmap.reset();
  return bitmap;
}

// A memory DC compatible with the screen, for measuring and for painting in tests.
class MemoryDc : public UniqueAny<HDC, &gdi_detail::DeleteMemoryDc> {
 public:
  MemoryDc() : UniqueAny(CreateCompatibleDC(nullptr)) {}
  HDC dc() const { return get(); }
};

// GetDC/ReleaseDC, or GetDCEx with flags (no clip region). A DC that was refused is held as the
// empty one.
class WindowDc : public UniqueAny<WindowDcHandle, &gdi_detail::ReleaseWindowDc> {
 public:
  explicit WindowDc(HWND window) : UniqueAny(Held(window, GetDC(window))) {}
  WindowDc(HWND window, DWORD flags) : UniqueAny(Held(window, GetDCEx(window, nullptr, flags))) {}
  HDC dc() const { return get().dc; }

 private:
  static WindowDcHandle Held(HWND window, HDC dc) {
    return dc != nullptr ? WindowDcHandle{window, dc} : WindowDcHandle{};
  }
};

// An object selected into a DC, put back on the way out. A refused selection puts nothing back.
class SelectedObject : public UniqueAny<SelectionHandle, &gdi_detail::RestoreSelection> {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) : UniqueAny(Selected(dc, object)) {}

 private:
  static SelectionHandle Selected(HDC dc, HGDIOBJ object) {
    const HGDIOBJ previous = SelectObject(dc, object);
    return previous != nullptr && previous != HGDI_ERROR ? SelectionHandle{dc, previous}
                                                         : SelectionHandle{};
  }
};

// SaveDC/RestoreDC around a paint that changes the clip region of a DC it was lent.
class SavedDc : public UniqueAny<SavedDcHandle, &gdi_detail::RestoreSavedDc> {
 public:
  explicit SavedDc(HDC dc) : UniqueAny(Saved(dc)) {}

 private:
  static SavedDcHandle Saved(HDC dc) {
    const int saved = SaveDC(dc);
    return saved != 0 ? SavedDcHandle{dc, saved} : SavedDcHandle{};
  }
};

// BeginPaint/EndPaint for one WM_PAINT. Neither copied nor moved: the owner points at the
// PAINTSTRUCT it holds.
class PaintDc {
 public:
  explicit PaintDc(HWND window) : owner_(Begin(window, paint_)) {}
  PaintDc(const PaintDc&) = delete;
  PaintDc& operator=(const PaintDc&) = delete;

  HDC dc() const { return owner_ ? paint_.hdc : nullptr; }

 private:
  static PaintHandle Begin(HWND window, PAINTSTRUCT& paint) {
    return BeginPaint(window, &paint) != nullptr ? PaintHandle{window, &paint} : PaintHandle{};
  }

  PAINTSTRUCT paint_{};  // before owner_, which ends the paint with it
  UniqueAny<PaintHandle, &gdi_detail::EndPaintHandle> owner_;
};

}  // namespace dorvane::app
