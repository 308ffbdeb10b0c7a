// The main window's messages: each goes through one switch to a small handler of its own (the
// controls' notifications, the edit boxes' colours, activation and focus, a change of
// resolution, the size limits, the end of the window), and the paint hook of the edit boxes.
#include "app/main_window.h"

#include <algorithm>

namespace dorvane::app {
LRESULT MainWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      return OnCommand(wparam, lparam);
    case WM_CTLCOLOREDIT:
      return OnControlColourEdit(reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam));
    case WM_ACTIVATE:
      return OnActivate(wparam, lparam);
    case WM_SETFOCUS:
      return OnSetFocus();
    case WM_DPICHANGED:
      return OnDpiChanged(wparam, *reinterpret_cast<const RECT*>(lparam));
    case WM_DISPLAYCHANGE:
      return OnDisplayChange();
    case WM_SETTINGCHANGE:
      if (wparam == SPI_SETWORKAREA) OnDisplayChange();
      return DefWindowProcA(hwnd(), message, wparam, lparam);
    case WM_GETMINMAXINFO:
      return OnGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lparam));
    case WM_PAINT: {
      const LRESULT result = DefWindowProcA(hwnd(), message, wparam, lparam);
      UpdateMarkers(true);
      return result;
    }
    case WM_NCDESTROY:
      return OnNcDestroy(wparam, lparam);
    default:
      return DefWindowProcA(hwnd(), message, wparam, lparam);
  }
}

HWND MainWindow::Control(std::uint32_t number) const {
  for (const ControlSlot& slot : controls_) {
    if (slot.description->number == number) return slot.window;
  }
  return nullptr;
}

const MainWindow::ControlSlot* MainWindow::SlotOf(HWND control) const {
  if (control == nullptr) return nullptr;
  for (const ControlSlot& slot : controls_) {
    if (slot.window == control) return &slot;
  }
  return nullptr;
}

LRESULT MainWindow::OnCommand(WPARAM wparam, LPARAM lparam) {
  const auto control = reinterpret_cast<HWND>(lparam);
  if (control == nullptr) return 0;
  switch (HIWORD(wparam)) {
    case BN_CLICKED:
      if (control == compare_button_) {
        OnCompare();
      } else if (control == clear_button_) {
        OnClear();
      }
      return 0;
    case EN_UPDATE:
    case EN_CHANGE:
      if (Side side{}; SideOf(&Pane::box, control, &side)) OnEditChanged();
      return 0;
    default:
      return 0;
  }
}

void MainWindow::OnEditBoxPainted(HWND box, HRGN region) {
  for (const Pane& pane : panes_) {
    TransLabel* label = TransLabel::FromHandle(pane.label);
    if (label != nullptr && label->beneath() == box) label->DrawOverBeneath(region);
  }
  // A box that scrolled shows other stretches: the markers follow.
  UpdateMarkers(false);
}

LRESULT MainWindow::OnControlColourEdit(HDC dc, HWND edit) {
  const ControlSlot* slot = SlotOf(edit);
  if (slot == nullptr || slot->description->kind != ControlKind::kEditBox) {
    return DefWindowProcA(hwnd(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                          reinterpret_cast<LPARAM>(edit));
  }
  SetTextColor(dc, ToColorRef(slot->description->edit_box->text_colour));
  SetBkColor(dc, ToColorRef(slot->description->edit_box->background_colour));
  return reinterpret_cast<LRESULT>(slot->background.get());
}

LRESULT MainWindow::OnDpiChanged(WPARAM wparam, const RECT& suggested) {
  const int dpi = HIWORD(wparam);
  if (dpi <= 0) return 0;
  dpi_ = dpi;
  // Every window takes the new font before the old one is deleted, and before the boxes are
  // sized, whose least height follows from it.
  DisplayFont previous = std::move(font_);
  Font previous_button_font = std::move(button_font_);
  font_ = DisplayFont::Choose(scheme_, dpi_);
  ChooseButtonFont();
  ApplyFont();
  SetIcons(reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(hwnd(), GWLP_HINSTANCE)));
  // The suggested rectangle, narrowed where the work area of its monitor needs it.
  const RECT place = FitToWorkArea(&suggested);
  SetWindowPos(hwnd(), nullptr, place.left, place.top, place.right - place.left,
               place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
  PlaceControls();
  RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  UpdateMarkers(true);
  return 0;
}

LRESULT MainWindow::OnDisplayChange() {
  RECT outer{};
  GetWindowRect(hwnd(), &outer);
  const int narrowing = narrowing_;
  const RECT place = FitToWorkArea(&outer);
  if (EqualRect(&place, &outer) && narrowing == narrowing_) return 0;
  SetWindowPos(hwnd(), nullptr, place.left, place.top, place.right - place.left,
               place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
  PlaceControls();
  RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  return 0;
}

LRESULT MainWindow::OnGetMinMaxInfo(MINMAXINFO& info) const {
  // The window has a fixed size, kept even where it is larger than the screen, as it may be at a
  // high resolution on a small screen; the system would cut it to the screen otherwise.
  info.ptMaxTrackSize.x =
      std::max(info.ptMaxTrackSize.x, static_cast<LONG>(Scale(description_.width) - narrowing_));
  info.ptMaxTrackSize.y =
      std::max(info.ptMaxTrackSize.y, static_cast<LONG>(Scale(description_.height)));
  return 0;
}

LRESULT MainWindow::OnNcDestroy(WPARAM wparam, LPARAM lparam) {
  const HWND gone = hwnd();
  const LRESULT result = DefWindowProcA(gone, WM_NCDESTROY, wparam, lparam);
  big_icon_.reset();
  small_icon_.reset();
  if (on_destroyed_ != nullptr) on_destroyed_(gone);
  return result;
}

}  // namespace dorvane::app
