// The counters behind HeldGdiResources: each import of the test program that makes or gives
// back a GDI resource is replaced, in the program's import address table, by a routine that
// calls the system's and counts what succeeded. The product's code calls through that table, so
// every resource it makes is seen, whether an owner holds it or not.
#include "gdi_count.h"

#include <windows.h>

#include <cstring>

namespace dorvane::app {
namespace {

long g_held = 0;

void Count(bool made) {
  if (made) ++g_held;
}
void Uncount(bool given_back) {
  if (given_back) --g_held;
}

// The system's routine that a counting one stands in for, as the import table held it.
template <auto Counted>
struct Original {
  static inline decltype(Counted) call = nullptr;
};

// The system's routine called; a handle it made (or lent) counts.
template <auto Counted, typename... Arguments>
auto Made(Arguments... arguments) {
  const auto made = Original<Counted>::call(arguments...);
  Count(made != nullptr);
  return made;
}

// The system's routine called; a handle it gave back no longer counts.
template <auto Counted, typename... Arguments>
auto GivenBack(Arguments... arguments) {
  const auto done = Original<Counted>::call(arguments...);
  Uncount(done != 0);
  return done;
}

HBRUSH WINAPI CountedCreateSolidBrush(COLORREF colour) {
  return Made<&CountedCreateSolidBrush>(colour);
}
HBITMAP WINAPI CountedCreateCompatibleBitmap(HDC dc, int width, int height) {
  return Made<&CountedCreateCompatibleBitmap>(dc, width, height);
}
HBITMAP WINAPI CountedCreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits,
                                       HANDLE section, DWORD offset) {
  return Made<&CountedCreateDIBSection>(dc, info, usage, bits, section, offset);
}
HRGN WINAPI CountedCreateRectRgn(int left, int top, int right, int bottom) {
  return Made<&CountedCreateRectRgn>(left, top, right, bottom);
}
HRGN WINAPI CountedCreateRectRgnIndirect(const RECT* rect) {
  return Made<&CountedCreateRectRgnIndirect>(rect);
}
HFONT WINAPI CountedCreateFontIndirectA(const LOGFONTA* font) {
  return Made<&CountedCreateFontIndirectA>(font);
}
HDC WINAPI CountedCreateCompatibleDC(HDC dc) {
  return Made<&CountedCreateCompatibleDC>(dc);
}
HDC WINAPI CountedGetDC(HWND window) {
  return Made<&CountedGetDC>(window);
}
HDC WINAPI CountedGetDCEx(HWND window, HRGN clip, DWORD flags) {
  return Made<&CountedGetDCEx>(window, clip, flags);
}
HDC WINAPI CountedBeginPaint(HWND window, PAINTSTRUCT* paint) {
  return Made<&CountedBeginPaint>(window, paint);
}
HANDLE WINAPI CountedLoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int width, int height,
                                UINT flags) {
  const HANDLE made =
      Original<&CountedLoadImageA>::call(instance, name, type, width, height, flags);
  // Shared images (the stock cursors) are the system's, never destroyed.
  Count(made != nullptr && type == IMAGE_ICON && (flags & LR_SHARED) == 0);
  return made;
}
HICON WINAPI CountedCreateIconFromResourceEx(PBYTE bits, DWORD size, BOOL icon, DWORD version,
                                             int width, int height, UINT flags) {
  return Made<&CountedCreateIconFromResourceEx>(bits, size, icon, version, width, height, flags);
}
BOOL WINAPI CountedGetIconInfo(HICON icon, ICONINFO* info) {
  const BOOL done = Original<&CountedGetIconInfo>::call(icon, info);
  // The two bitmaps it hands out are the caller's to delete.
  if (done != FALSE) {
    Count(info->hbmMask != nullptr);
    Count(info->hbmColor != nullptr);
  }
  return done;
}
BOOL WINAPI CountedDeleteObject(HGDIOBJ object) {
  return GivenBack<&CountedDeleteObject>(object);
}
BOOL WINAPI CountedDeleteDC(HDC dc) {
  return GivenBack<&CountedDeleteDC>(dc);
}
int WINAPI CountedReleaseDC(HWND window, HDC dc) {
  return GivenBack<&CountedReleaseDC>(window, dc);
}
BOOL WINAPI CountedEndPaint(HWND window, const PAINTSTRUCT* paint) {
  const BOOL done = Original<&CountedEndPaint>::call(window, paint);
  Uncount(paint != nullptr && paint->hdc != nullptr);
  return done;
}
BOOL WINAPI CountedDestroyIcon(HICON icon) {
  return GivenBack<&CountedDestroyIcon>(icon);
}

// Points the program's import of name at Counted; Original<Counted> gets what it pointed at.
template <auto Counted>
void Reroute(const char* name) {
  auto* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports =
      headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (imports.VirtualAddress == 0) return;
  for (auto* library = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       library->Name != 0; ++library) {
    if (library->OriginalFirstThunk == 0) continue;
    const auto* names =
        reinterpret_cast<const IMAGE_THUNK_DATA*>(base + library->OriginalFirstThunk);
    auto* addresses = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->FirstThunk);
    for (; names->u1.AddressOfData != 0; ++names, ++addresses) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const auto* by_name =
          reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(by_name->Name), name) != 0) continue;
      DWORD protection = 0;
      if (!VirtualProtect(&addresses->u1.Function, sizeof addresses->u1.Function, PAGE_READWRITE,
                          &protection)) {
        return;
      }
      Original<Counted>::call = reinterpret_cast<decltype(Counted)>(addresses->u1.Function);
      addresses->u1.Function = reinterpret_cast<DWORD_PTR>(Counted);
      VirtualProtect(&addresses->u1.Function, sizeof addresses->u1.Function, protection,
                     &protection);
      return;
    }
  }
}

bool StartCounting() {
  Reroute<&CountedCreateSolidBrush>("CreateSolidBrush");
  Reroute<&CountedCreateCompatibleBitmap>("CreateCompatibleBitmap");
  Reroute<&CountedCreateDIBSection>("CreateDIBSection");
  Reroute<&CountedCreateRectRgn>("CreateRectRgn");
  Reroute<&CountedCreateRectRgnIndirect>("CreateRectRgnIndirect");
  Reroute<&CountedCreateFontIndirectA>("CreateFontIndirectA");
  Reroute<&CountedCreateCompatibleDC>("CreateCompatibleDC");
  Reroute<&CountedGetDC>("GetDC");
  Reroute<&CountedGetDCEx>("GetDCEx");
  Reroute<&CountedBeginPaint>("BeginPaint");
  Reroute<&CountedLoadImageA>("LoadImageA");
  Reroute<&CountedCreateIconFromResourceEx>("CreateIconFromResourceEx");
  Reroute<&CountedGetIconInfo>("GetIconInfo");
  Reroute<&CountedDeleteObject>("DeleteObject");
  Reroute<&CountedDeleteDC>("DeleteDC");
  Reroute<&CountedReleaseDC>("ReleaseDC");
  Reroute<&CountedEndPaint>("EndPaint");
  Reroute<&CountedDestroyIcon>("DestroyIcon");
  return true;
}

// Before main, and so before any window of a test is made.
const bool g_counting = StartCounting();

}  // namespace

long HeldGdiResources() {
  return g_counting ? g_held : 0;
}

}  // namespace dorvane::app
