// Owners of the GDI and painting resources the window uses, each a line or two on the one owner
// template UniqueAny, so that every object made is given back on every path: fonts, brushes,
// bitmaps, regions, icons, DCs, objects selected into a DC and saved DC states. Each is
// move-only.
#pragma once

#include <windows.h>

#include "core/unique_any.h"

namespace dorvane::app {

// The number of GDI resources (objects, icons, DCs, selections) held through these owners right
// now. Wine's GetGuiResources always answers 0, so the tests count here as well.
inline long& HeldGdiResources() {
  static long held = 0;
  return held;
}

// A DC of a window from GetDC or GetDCEx, given back with ReleaseDC, which needs the window too.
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

inline bool Held(const void* handle) {
  return handle != nullptr;
}
inline bool Held(const WindowDcHandle& handle) {
  return handle.dc != nullptr;
}
inline bool Held(const SelectionHandle& handle) {
  return handle.previous != nullptr && handle.previous != HGDI_ERROR;
}
inline bool Held(const PaintHandle& handle) {
  return handle.paint != nullptr && handle.paint->hdc != nullptr;
}

// A handle that was not had (a null object, a DC that was refused) is held as the empty one.
template <typename Handle>
Handle Took(Handle handle) {
  if (!Held(handle)) return Handle{};
  ++HeldGdiResources();
  return handle;
}

template <typename Handle, void (*Free)(Handle)>
void CountedClose(Handle handle) {
  --HeldGdiResources();
  Free(handle);
}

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

// UniqueAny whose handles count in HeldGdiResources while held.
template <typename Handle, void (*Free)(Handle)>
class CountedGdi : public UniqueAny<Handle, &gdi_detail::CountedClose<Handle, Free>> {
  using Base = UniqueAny<Handle, &gdi_detail::CountedClose<Handle, Free>>;

 public:
  CountedGdi() noexcept = default;
  explicit CountedGdi(Handle handle) noexcept : Base(gdi_detail::Took(handle)) {}

  void reset(Handle handle = Handle{}) noexcept { Base::reset(gdi_detail::Took(handle)); }
  // Gives up the handle without closing it; it no longer counts.
  [[nodiscard]] Handle release() noexcept {
    const Handle handle = Base::release();
    if (gdi_detail::Held(handle)) --HeldGdiResources();
    return handle;
  }
};

using Font = CountedGdi<HFONT, &gdi_detail::DeleteGdiObject<HFONT>>;
using Brush = CountedGdi<HBRUSH, &gdi_detail::DeleteGdiObject<HBRUSH>>;
using Bitmap = CountedGdi<HBITMAP, &gdi_detail::DeleteGdiObject<HBITMAP>>;
using Region = CountedGdi<HRGN, &gdi_detail::DeleteGdiObject<HRGN>>;
using Icon = CountedGdi<HICON, &gdi_detail::DestroyIconHandle>;

// A memory DC compatible with the screen, for measuring and for painting in tests.
class MemoryDc : public CountedGdi<HDC, &gdi_detail::DeleteMemoryDc> {
 public:
  MemoryDc() : CountedGdi(CreateCompatibleDC(nullptr)) {}
  HDC dc() const { return get(); }
};

// GetDC/ReleaseDC, or GetDCEx with a clip region.
class WindowDc : public CountedGdi<WindowDcHandle, &gdi_detail::ReleaseWindowDc> {
 public:
  explicit WindowDc(HWND window) : CountedGdi(WindowDcHandle{window, GetDC(window)}) {}
  WindowDc(HWND window, HRGN clip, DWORD flags)
      : CountedGdi(WindowDcHandle{window, GetDCEx(window, clip, flags)}) {}
  HDC dc() const { return get().dc; }
};

// An object selected into a DC, put back on the way out.
class SelectedObject : public CountedGdi<SelectionHandle, &gdi_detail::RestoreSelection> {
 public:
  SelectedObject(HDC dc, HGDIOBJ object)
      : CountedGdi(SelectionHandle{dc, SelectObject(dc, object)}) {}
};

// SaveDC/RestoreDC around a paint that changes the clip region of a DC it was lent. A state
// holds no resource of its own: not counted.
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
  explicit PaintDc(HWND window) : owner_(PaintHandle{window, Begin(window, paint_)}) {}
  PaintDc(const PaintDc&) = delete;
  PaintDc& operator=(const PaintDc&) = delete;

  HDC dc() const { return owner_ ? paint_.hdc : nullptr; }
  const RECT& area() const { return paint_.rcPaint; }

 private:
  static const PAINTSTRUCT* Begin(HWND window, PAINTSTRUCT& paint) {
    BeginPaint(window, &paint);
    return &paint;
  }

  PAINTSTRUCT paint_{};  // before owner_, which ends the paint with it
  CountedGdi<PaintHandle, &gdi_detail::EndPaintHandle> owner_;
};

}  // namespace dorvane::app
