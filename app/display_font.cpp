// Choosing and measuring the shared font.
#include "app/display_font.h"

#include <cstring>

namespace dorvane::app {
namespace {

// Ideographs from across the GBK range. Some GBK symbols (punctuation, Greek, pinyin) are not
// exactly double even in a font of cells, so only ideographs are asked for.
constexpr const char* kSampleIdeographs[] = {"\xB0\xA1", "\xB6\xD4", "\xC7\xE5", "\xCE\xC4",
                                             "\xD6\xD0", "\xF7\xFE", "\x81\x40", "\xFD\x9B"};

int Advance(HDC dc, const char* bytes, int count) {
  SIZE size{};
  if (!GetTextExtentPoint32A(dc, bytes, count, &size)) return -1;
  return static_cast<int>(size.cx);
}

bool DoubleByteCodePage() {
  CPINFO info{};
  return GetCPInfo(CP_ACP, &info) && info.MaxCharSize == 2;
}

// The faces asked for, in turn, when the default GUI font is not one of cells. NSimSun is the
// fixed-cell face of a Chinese Windows; an empty face lets the font mapper pick any fixed-pitch
// modern face of the character set.
constexpr const char* kFixedFaces[] = {"NSimSun", "WenQuanYi Zen Hei Mono", ""};

// The heights tried for a wanted height: the height itself and, when it is odd, the even ones
// beside it, larger first. Outline fonts of cells such as WenQuanYi Zen Hei Mono keep full-width
// characters at exactly twice the half-width advance only at even heights.
int CandidateHeights(int height, int (&heights)[3]) {
  heights[0] = height;
  if (height % 2 == 0) return 1;
  const int away = height < 0 ? -1 : 1;
  heights[1] = height + away;
  heights[2] = height - away;
  return 3;
}

}  // namespace

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return kLayoutDpi;
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : kLayoutDpi;
}

int WindowDpi(HWND window) {
  // Looked up by name: the function is missing before Windows 10 1607.
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  static const auto get_dpi_for_window = reinterpret_cast<GetDpiForWindowFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
  if (get_dpi_for_window != nullptr && window != nullptr) {
    const UINT dpi = get_dpi_for_window(window);
    if (dpi > 0) return static_cast<int>(dpi);
  }
  return ScreenDpi();
}

int ScaleToDpi(int value, int dpi) {
  return MulDiv(value, dpi, kLayoutDpi);
}

int SystemMetricForDpi(int metric, int dpi) {
  using GetSystemMetricsForDpiFunction = int(WINAPI*)(int, UINT);
  static const auto for_dpi =
      reinterpret_cast<GetSystemMetricsForDpiFunction>(reinterpret_cast<void*>(
          GetProcAddress(GetModuleHandleA("user32.dll"), "GetSystemMetricsForDpi")));
  if (for_dpi != nullptr) return for_dpi(metric, static_cast<UINT>(dpi));
  return MulDiv(GetSystemMetrics(metric), dpi, ScreenDpi());
}

bool MeasureCells(HFONT font, int* cell) {
  MemoryDc dc;
  if (dc.dc() == nullptr || font == nullptr) return false;
  SelectedObject selected(dc.dc(), font);
  const char first = ' ';
  const int advance = Advance(dc.dc(), &first, 1);
  if (advance <= 0) return false;
  for (int code = 0x21; code <= 0x7E; ++code) {
    const char byte = static_cast<char>(code);
    if (Advance(dc.dc(), &byte, 1) != advance) return false;
  }
  if (DoubleByteCodePage()) {
    for (const char* ideograph : kSampleIdeographs) {
      if (Advance(dc.dc(), ideograph, 2) != 2 * advance) return false;
    }
    // A mixed run must be the sum of its cells: no kerning, no overhang.
    const char* mixed = "a\xB0\xA1 b\xD6\xD0";
    if (Advance(dc.dc(), mixed, static_cast<int>(std::strlen(mixed))) != 7 * advance) return false;
  }
  *cell = advance;
  return true;
}

DisplayFont DisplayFont::Choose(int dpi) {
  auto stock = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  const int screen_dpi = ScreenDpi();
  int cell = 0;
  // The stock font is made for the screen's resolution; it is kept for a window shown at that one.
  if (dpi == screen_dpi && MeasureCells(stock, &cell)) {
    return DisplayFont(Font(stock, false), cell, true, true, dpi);
  }

  LOGFONTA stock_face{};
  if (stock == nullptr || GetObjectA(stock, sizeof stock_face, &stock_face) == 0) {
    stock_face.lfHeight = MulDiv(-12, screen_dpi, kLayoutDpi);
    stock_face.lfCharSet = DEFAULT_CHARSET;
  }
  int heights[3]{};
  const int height_count = CandidateHeights(MulDiv(stock_face.lfHeight, dpi, screen_dpi), heights);
  // At another resolution the stock face itself is asked for at the scaled height first.
  if (dpi != screen_dpi) {
    for (int i = 0; i < height_count; ++i) {
      LOGFONTA wanted = stock_face;
      wanted.lfHeight = heights[i];
      wanted.lfWidth = 0;
      Font candidate(CreateFontIndirectA(&wanted));
      if (candidate && MeasureCells(candidate.get(), &cell)) {
        return DisplayFont(std::move(candidate), cell, true, false, dpi);
      }
    }
  }
  for (const char* face : kFixedFaces) {
    for (int i = 0; i < height_count; ++i) {
      LOGFONTA wanted{};
      wanted.lfHeight = heights[i];
      wanted.lfWeight = FW_NORMAL;
      wanted.lfCharSet = stock_face.lfCharSet;
      wanted.lfOutPrecision = OUT_DEFAULT_PRECIS;
      wanted.lfClipPrecision = CLIP_DEFAULT_PRECIS;
      wanted.lfQuality = DEFAULT_QUALITY;
      wanted.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
      std::strncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
      Font candidate(CreateFontIndirectA(&wanted));
      if (candidate && MeasureCells(candidate.get(), &cell)) {
        return DisplayFont(std::move(candidate), cell, true, false, dpi);
      }
    }
  }
  // No font of cells: the overlay will not stand exactly over the text, but the tool works.
  return DisplayFont(Font(stock, false), 0, false, true, dpi);
}

}  // namespace dorvane::app
