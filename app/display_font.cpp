// Choosing and measuring the shared font.
#include "app/display_font.h"

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace dorvane::app {
namespace {

// Wide characters as each double-byte code page held here encodes them, from across its
// range. Some symbols (punctuation, Greek, pinyin) are not exactly double even in a font of
// cells, so only ideographs, kana and hangul are asked for. Trail bytes below 0x80 (932, 949,
// 950) are among them.
struct CodePageSamples {
  uint32_t code_page;
  std::vector<std::string> samples;
};

const CodePageSamples kSamples[] = {
    // 啊 对 清 文 中 齄 丂 龥 (the last two of the GBK extension)
    {936,
     {"\xB0\xA1", "\xB6\xD4", "\xC7\xE5", "\xCE\xC4", "\xD6\xD0", "\xF7\xFE", "\x81\x40",
      "\xFD\x9B"}},
    // 漢 字 日 本 あ ア 一 腕
    {932,
     {"\x8A\xBF", "\x8E\x9A", "\x93\xFA", "\x96\x7B", "\x82\xA0", "\x83\x41", "\x88\xEA",
      "\x98\x72"}},
    // 한 글 가 나 힝 갂 (UHC extension) 漢 (hanja)
    {949, {"\xC7\xD1", "\xB1\xDB", "\xB0\xA1", "\xB3\xAA", "\xC8\xFE", "\x81\x41", "\xF9\xD3"}},
    // 中 文 字 體 清 一 龜
    {950, {"\xA4\xA4", "\xA4\xE5", "\xA6\x72", "\xC5\xE9", "\xB2\x4D", "\xA4\x40", "\xC0\x74"}},
    // 中 文 日 あ 한 (UTF-8)
    {kUtf8CodePage,
     {"\xE4\xB8\xAD", "\xE6\x96\x87", "\xE6\x97\xA5", "\xE3\x81\x82", "\xED\x95\x9C"}},
};

// For a double-byte code page not held above: the characters of this list that it encodes in
// two bytes, as the system converts them.
constexpr wchar_t kWideCandidates[] = {0x4E00, 0x4E2D, 0x6587, 0x5B57, 0x3042, 0x30A2, 0xAC00};

std::vector<std::string> WideSamples(const UnitScheme& scheme) {
  for (const CodePageSamples& held : kSamples) {
    if (held.code_page == scheme.code_page()) return held.samples;
  }
  std::vector<std::string> samples;
  for (wchar_t wide : kWideCandidates) {
    char bytes[8]{};
    BOOL defaulted = FALSE;
    const int n = WideCharToMultiByte(scheme.code_page(), 0, &wide, 1, bytes, sizeof bytes, nullptr,
                                      &defaulted);
    if (n == 2 && !defaulted) samples.emplace_back(bytes, 2);
  }
  return samples;
}

int Advance(HDC dc, const char* bytes, int count) {
  SIZE size{};
  if (!GetTextExtentPoint32A(dc, bytes, count, &size)) return -1;
  return static_cast<int>(size.cx);
}

// The bytes 0x80 to 0xFF that a single-byte code page maps to a printable character.
std::vector<char> PrintableHighBytes(uint32_t code_page) {
  std::vector<char> bytes;
  for (int code = 0x80; code <= 0xFF; ++code) {
    const char byte = static_cast<char>(code);
    wchar_t wide = 0;
    if (MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, &byte, 1, &wide, 1) != 1) continue;
    WORD type = 0;
    if (!GetStringTypeW(CT_CTYPE1, &wide, 1, &type)) continue;
    if ((type & (C1_CNTRL | C1_SPACE)) != 0 || type == 0) continue;
    bytes.push_back(byte);
  }
  return bytes;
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
  const WindowDc screen(nullptr);
  if (screen.dc() == nullptr) return kLayoutDpi;
  const int dpi = GetDeviceCaps(screen.dc(), LOGPIXELSY);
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

bool MeasureCells(HFONT font, const UnitScheme& scheme, int* cell) {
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
  if (!scheme.HasMultiByteUnits()) {
    // Accented letters and the other characters above 0x7F are single-byte characters too.
    for (char byte : PrintableHighBytes(scheme.code_page())) {
      if (Advance(dc.dc(), &byte, 1) != advance) return false;
    }
    *cell = advance;
    return true;
  }
  const std::vector<std::string> samples = WideSamples(scheme);
  for (const std::string& sample : samples) {
    const int length = static_cast<int>(sample.size());
    const int cells = scheme.UnitCells(sample.data(), length);
    if (Advance(dc.dc(), sample.data(), length) != cells * advance) return false;
  }
  if (samples.size() >= 2) {
    // A mixed run must be the sum of its cells: no kerning, no overhang.
    const std::string mixed = "a" + samples[0] + " b" + samples[1];
    const int cells = 3 + scheme.UnitCells(samples[0].data(), static_cast<int>(samples[0].size())) +
                      scheme.UnitCells(samples[1].data(), static_cast<int>(samples[1].size()));
    if (Advance(dc.dc(), mixed.data(), static_cast<int>(mixed.size())) != cells * advance) {
      return false;
    }
  }
  *cell = advance;
  return true;
}

bool HasGlyphs(HFONT font, const wchar_t* text) {
  MemoryDc dc;
  if (dc.dc() == nullptr || font == nullptr || text == nullptr) return false;
  SelectedObject selected(dc.dc(), font);
  const int length = static_cast<int>(std::wcslen(text));
  std::vector<WORD> glyphs(static_cast<std::size_t>(length) + 1);
  if (GetGlyphIndicesW(dc.dc(), text, length, glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS) ==
      GDI_ERROR) {
    return false;
  }
  for (int i = 0; i < length; ++i) {
    if (glyphs[static_cast<std::size_t>(i)] == 0xFFFF) return false;
  }
  return true;
}

Font CaptionFont(HFONT preferred, const wchar_t* const* texts, int count) {
  const auto covers = [texts, count](HFONT font) {
    for (int i = 0; i < count; ++i) {
      if (!HasGlyphs(font, texts[i])) return false;
    }
    return true;
  };
  if (covers(preferred)) return Font();
  LOGFONTA wanted{};
  if (preferred == nullptr || GetObjectA(preferred, sizeof wanted, &wanted) == 0) {
    wanted.lfHeight = -12;
  }
  wanted.lfCharSet = GB2312_CHARSET;
  wanted.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  wanted.lfFaceName[0] = '\0';
  Font chinese(CreateFontIndirectA(&wanted));
  if (chinese && covers(chinese.get())) return chinese;
  return Font();
}

DisplayFont DisplayFont::Choose(const UnitScheme& scheme, int dpi) {
  auto stock = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  const int screen_dpi = ScreenDpi();
  int cell = 0;
  // The stock font is made for the screen's resolution; it is kept for a window shown at that one.
  if (dpi == screen_dpi && MeasureCells(stock, scheme, &cell)) {
    return DisplayFont(stock, cell, true);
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
      if (candidate && MeasureCells(candidate.get(), scheme, &cell)) {
        return DisplayFont(std::move(candidate), cell);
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
      if (candidate && MeasureCells(candidate.get(), scheme, &cell)) {
        return DisplayFont(std::move(candidate), cell);
      }
    }
  }
  // No font of cells: the overlay will not stand exactly over the text, but the tool works.
  return DisplayFont(stock, 0, false);
}

}  // namespace dorvane::app
