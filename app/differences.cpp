// Finding the differences in the window: Compare shows each box's uncovered stretches, brings
// the first of a box into view when none is, F8 and Shift+F8 move the caret from stretch to
// stretch, and markers in the margins beside a box count the stretches beyond its view.
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "app/main_window.h"
#include "diff/coverage.h"
#include "diff/overlay.h"

namespace dorvane::app {
namespace {

// A marker: a triangle in the side's colour pointing out of the box, as high as half the box
// at the most and never wider than the margin leaves room for.
constexpr int kMarkerMarginPadding = 2;
// Half the triangle's height at the least beside a count: smaller, it no longer reads as one.
constexpr int kMarkerLeastHalf = 3;

// The caret before character, with no selection, and in view. A single-line box scrolls the
// caret into view itself when the selection changes; each further question to the box about
// where a character stands costs a measure of its whole line under Wine (some 65 ms for a
// megabyte), so the box is asked to scroll only when the selection stays as it was.
void PlaceCaret(HWND box, int character) {
  DWORD start = 0;
  DWORD end = 0;
  SendMessageA(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const auto at = static_cast<DWORD>(character);
  if (start == at && end == at) {
    SendMessageA(box, EM_SCROLLCARET, 0, 0);
    return;
  }
  SendMessageA(box, EM_SETSEL, static_cast<WPARAM>(character), character);
}

}  // namespace

void MainWindow::ShowComparison(Side side, TextRef text, const ByteBuffer& covered) {
  if (TransLabel* label = Label(side)) label->SetStretches(Stretches::Of(text, covered, scheme_));
  SetLabelCaption(side, BuildOverlay(text, covered, scheme_));
}

void MainWindow::BringFirstStretchIntoView(Side side) {
  TransLabel* label = Label(side);
  if (label == nullptr || label->stretches().empty() || label->StretchInView()) return;
  const int32_t first = label->stretches().all().front().start;
  if (!label->WithinScrollReach(first)) return;  // the markers tell of it all the same
  PlaceCaret(PaneOf(side).box, label->CharacterOfCaptionPlace(first));
}

bool MainWindow::MoveToStretch(HWND box, bool forward) {
  Side side{};
  if (!SideOf(&Pane::box, box, &side)) return false;
  TransLabel* label = Label(side);
  if (label == nullptr || !IsWindowVisible(label->hwnd()) || label->stretches().empty()) {
    return false;
  }
  DWORD start = 0;
  DWORD end = 0;
  SendMessageA(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const int place = label->CaptionPlaceOfCharacter(static_cast<int>(forward ? end : start));
  const int target =
      forward ? label->stretches().NextStart(place) : label->stretches().PreviousStart(place);
  if (label->WithinScrollReach(target)) {
    PlaceCaret(box, label->CharacterOfCaptionPlace(target));
  } else {
    MessageBeep(MB_OK);  // as a box at the end of its text: the caret stays
  }
  return true;
}

// The margins beside a pane's box in the main window's client area: left of it to the client's
// edge, right of it to the other edge.
MainWindow::MarginRects MainWindow::MarginsOf(Side side) const {
  RECT box{};
  GetWindowRect(PaneOf(side).box, &box);
  MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&box), 2);
  RECT client{};
  GetClientRect(hwnd(), &client);
  return MarginRects{RECT{client.left, box.top, box.left, box.bottom},
                     RECT{box.right, box.top, client.right, box.bottom}};
}

void MainWindow::UpdateMarkers(bool repaint) {
  for (const Side side : {Side::kFirst, Side::kSecond}) {
    const TransLabel* label = Label(side);
    const TransLabel::Beyond beyond = label != nullptr && IsWindowVisible(label->hwnd())
                                          ? label->StretchesBeyond()
                                          : TransLabel::Beyond{0, 0};
    Pane& pane = PaneOf(side);
    if (!repaint && beyond == pane.markers) continue;
    pane.markers = beyond;
    // Drawn over the label that reaches into the right margin: it never paints outside its
    // box, so the main window's own DC leaves the children out of its clip only where asked.
    const WindowDc dc(hwnd(), DCX_CACHE | DCX_CLIPSIBLINGS);
    if (dc.dc() == nullptr) continue;
    const MarginRects margins = MarginsOf(side);
    DrawMarker(dc.dc(), margins.left, -1, beyond.left, label);
    DrawMarker(dc.dc(), margins.right, 1, beyond.right, label);
  }
}

void MainWindow::DrawMarker(HDC dc, const RECT& margin, int pointing, int count,
                            const TransLabel* label) const {
  FillRect(dc, &margin, GetSysColorBrush(COLOR_BTNFACE));
  if (count <= 0 || label == nullptr) return;
  const int room = static_cast<int>(margin.right - margin.left) - 2 * kMarkerMarginPadding;
  const int height = static_cast<int>(margin.bottom - margin.top);
  char digits[16];
  const int length = std::snprintf(digits, sizeof digits, "%d", count);
  const Brush brush(CreateSolidBrush(label->colour()));
  const SavedDc saved(dc);
  SelectObject(dc, font_.get());
  SIZE text{};
  GetTextExtentPoint32A(dc, digits, length, &text);
  // The count goes under the triangle where the margin is wide enough for it and high enough
  // for both; else the triangle stands alone, in the middle.
  const bool with_count =
      text.cx <= room + kMarkerMarginPadding && height - text.cy >= 2 * kMarkerLeastHalf;
  const int half =
      std::min({room, height / 4, with_count ? (height - static_cast<int>(text.cy)) / 2 : height});
  if (half <= 0) return;
  const int top = static_cast<int>(margin.top) +
                  (with_count ? (height - 2 * half - text.cy) / 2 : height / 2 - half);
  const int centre = static_cast<int>(margin.left + margin.right) / 2;
  const int tip = centre + pointing * half / 2;
  const int base = centre - pointing * half / 2;
  const POINT triangle[] = {{tip, top + half}, {base, top}, {base, top + 2 * half}};
  SelectObject(dc, brush.get());
  SelectObject(dc, GetStockObject(NULL_PEN));
  Polygon(dc, triangle, 3);
  if (with_count) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, label->colour());
    TextOutA(dc, centre - static_cast<int>(text.cx) / 2, top + 2 * half, digits, length);
  }
}

}  // namespace dorvane::app
