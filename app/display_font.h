// The one font of the edit boxes and the labels: the default GUI font when it lays text out in
// half-width and full-width cells, otherwise a fixed-pitch font of the same height that does.
#pragma once

#include <windows.h>

#include "app/gdi.h"
#include "app/window_description.h"
#include "diff/unit_scheme.h"

namespace dorvane::app {

// The logical resolution of the screen (LOGPIXELSY of the screen DC): the one the system's stock
// fonts and metrics are made for.
int ScreenDpi();
// The resolution a window is shown at: GetDpiForWindow where the system has it (Windows 10 1607
// and later, Wine), else the screen's.
int WindowDpi(HWND window);
// A length of the window descriptions (pixels at kLayoutDpi) at a resolution.
int ScaleToDpi(int value, int dpi);
// A system metric (SM_CXICON, ...) at a resolution: GetSystemMetricsForDpi where the system has
// it, else the screen's value scaled.
int SystemMetricForDpi(int metric, int dpi);

// Measures a font for the texts of a unit scheme: true when every printable single-byte
// character has one advance and every sampled wide character of the scheme's code page (an
// ideograph, kana or hangul, as that code page encodes it) exactly twice that, also within a
// mixed run. A single-byte code page asks only for the one single-byte advance. *cell gets it.
bool MeasureCells(HFONT font, const UnitScheme& scheme, int* cell);

// True when the font has a glyph of its own for every character of text (UTF-16).
bool HasGlyphs(HFONT font, const wchar_t* text);

// The font for captions given as UTF-16, which may hold characters of no code page of the
// system: none (use `preferred` itself) when it has all their glyphs, else a font of its height
// in the Chinese character set, which the font mapper fills with a face that has them; none as
// well when no such font has them either.
Font CaptionFont(HFONT preferred, const wchar_t* const* texts, int count);

class DisplayFont {
 public:
  // The font for a window at dpi: the default GUI font's height scaled from the screen's
  // resolution to dpi. Never fails: when no font of cells can be had, the default GUI font is
  // used as it is.
  static DisplayFont Choose(const UnitScheme& scheme, int dpi);

  DisplayFont(DisplayFont&&) noexcept = default;
  DisplayFont& operator=(DisplayFont&&) noexcept = default;

  HFONT get() const { return font_; }
  // The advance of one single-byte character; meaningful when in_cells().
  int cell_width() const { return cell_width_; }
  bool in_cells() const { return in_cells_; }
  // True when the stock default GUI font itself is used.
  bool is_stock() const { return !made_; }

 private:
  // The stock font, never deleted.
  DisplayFont(HFONT stock, int cell_width, bool in_cells)
      : font_(stock), cell_width_(cell_width), in_cells_(in_cells) {}
  // A font of cells made here.
  DisplayFont(Font made, int cell_width)
      : font_(made.get()), made_(std::move(made)), cell_width_(cell_width), in_cells_(true) {}

  HFONT font_;
  Font made_;  // empty for the stock font, which is never deleted
  int cell_width_;
  bool in_cells_;
};

}  // namespace dorvane::app
