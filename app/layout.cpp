// The layout of the main window at a resolution and in a work area (see layout.h).
#include "app/layout.h"

#include <algorithm>

#include "app/display_font.h"

namespace dorvane::app {
namespace {

bool RowsMeet(const ControlDescription& a, const ControlDescription& b) {
  return a.top < b.top + b.height && b.top < a.top + a.height;
}

// The control whose width a control's narrowing follows: a label follows the edit box it lies
// over (the first one below it in the stacking order that it meets), every other control
// itself.
const ControlDescription& Governing(const WindowDescription& window,
                                    const ControlDescription& control) {
  if (control.kind != ControlKind::kTransLabel) return control;
  bool below = false;
  for (const ControlDescription& other : window.controls) {
    if (&other == &control) below = true;
    if (below && other.kind == ControlKind::kEditBox && ControlsMeet(control, other)) return other;
  }
  return control;
}

// The widths of the controls of a row (those that are not labels and whose vertical extents
// meet control's): all of them, and those that stand left of control.
struct RowWidths {
  int total;
  int before;
};
RowWidths WidthsOfRow(const WindowDescription& window, const ControlDescription& control) {
  RowWidths widths{0, 0};
  for (const ControlDescription& other : window.controls) {
    if (other.kind == ControlKind::kTransLabel || !RowsMeet(control, other)) continue;
    widths.total += other.width;
    if (other.left < control.left) widths.before += other.width;
  }
  return widths;
}

// The narrowing the row of control can take at dpi at the most (see kNarrowestQuarters).
int MostNarrowing(const WindowDescription& window, const ControlDescription& control, int dpi) {
  const int total = WidthsOfRow(window, control).total;
  return ScaleToDpi(total, dpi) * (4 - kNarrowestQuarters) / 4;
}

LONG Centred(LONG start, LONG room, LONG size) {
  return start + (room - size) / 2;
}

RECT MovedInto(RECT rect, const RECT& work) {
  const LONG width = rect.right - rect.left;
  const LONG height = rect.bottom - rect.top;
  if (rect.left >= work.left && rect.top >= work.top && rect.right <= work.right &&
      rect.bottom <= work.bottom) {
    return rect;
  }
  const LONG left = std::max(work.left, Centred(work.left, work.right - work.left, width));
  const LONG top = std::max(work.top, Centred(work.top, work.bottom - work.top, height));
  return RECT{left, top, left + width, top + height};
}

}  // namespace

bool ControlsMeet(const ControlDescription& a, const ControlDescription& b) {
  return RowsMeet(a, b) && a.left < b.left + b.width && b.left < a.left + a.width;
}

int NeededNarrowing(const WindowDescription& window, int dpi, int work_width) {
  const int excess = ScaleToDpi(window.width, dpi) - work_width;
  if (excess <= 0) return 0;
  int most = excess;
  for (const ControlDescription& control : window.controls) {
    if (control.kind != ControlKind::kTransLabel) {
      most = std::min(most, MostNarrowing(window, control, dpi));
    }
  }
  return std::max(0, most);
}

RECT ControlRect(const WindowDescription& window, const ControlDescription& control, int dpi,
                 int narrowing) {
  RECT rect{ScaleToDpi(control.left, dpi), ScaleToDpi(control.top, dpi),
            ScaleToDpi(control.left + control.width, dpi),
            ScaleToDpi(control.top + control.height, dpi)};
  if (narrowing <= 0) return rect;
  // Each control of a row gives up its share of the narrowing, and moves left by the shares
  // of the controls left of it; the shares are cut from running sums, so that the row as a
  // whole gives up exactly the narrowing.
  const ControlDescription& governing = Governing(window, control);
  const RowWidths widths = WidthsOfRow(window, governing);
  if (widths.total <= 0) return rect;
  rect.left -= narrowing * widths.before / widths.total;
  rect.right -= narrowing * (widths.before + governing.width) / widths.total;
  return rect;
}

RECT WindowRect(const WindowDescription& window, int dpi, int narrowing, SIZE screen,
                const RECT& work) {
  const int width = ScaleToDpi(window.width, dpi) - narrowing;
  const int height = ScaleToDpi(window.height, dpi);
  LONG left = ScaleToDpi(window.given_left, dpi);
  LONG top = ScaleToDpi(window.given_top, dpi);
  if (window.start_position == StartPosition::kCentred) {
    left = (screen.cx - width) / 2;
    top = (screen.cy - height) / 2;
  }
  return MovedInto(RECT{left, top, left + width, top + height}, work);
}

RECT WindowRectFrom(const RECT& suggested, int width, int height, const RECT& work) {
  return MovedInto(
      RECT{suggested.left, suggested.top, suggested.left + width, suggested.top + height}, work);
}

}  // namespace dorvane::app
