// Keys and focus of the main window: the keys it takes before the focused control (Tab and
// Shift+Tab, Esc, Enter, F8 and Shift+F8), the tab cycle, and where the focus goes when the window
// gets it.
#include <algorithm>

#include "app/main_window.h"

namespace dorvane::app {
namespace {

// GetKeyState sets the high bit, so the value is negative, when the key was down at the time the
// message was posted.
bool KeyDown(int key) {
  return GetKeyState(key) < 0;
}

}  // namespace

// Walks controls_ backwards and keeps only visible, enabled tab stops; the stable sort by
// tab_order then puts later slots first among equal orders.
std::vector<HWND> MainWindow::TabCycle() const {
  std::vector<const ControlSlot*> stops;
  for (auto slot = controls_.rbegin(); slot != controls_.rend(); ++slot) {
    if (slot->description->tab_stop && IsWindowVisible(slot->window) &&
        IsWindowEnabled(slot->window)) {
      stops.push_back(&*slot);
    }
  }
  std::stable_sort(stops.begin(), stops.end(), [](const ControlSlot* a, const ControlSlot* b) {
    return a->description->tab_order < b->description->tab_order;
  });
  std::vector<HWND> cycle;
  cycle.reserve(stops.size());
  for (const ControlSlot* slot : stops) cycle.push_back(slot->window);
  return cycle;
}

void MainWindow::MoveFocus(bool forward) {
  const std::vector<HWND> cycle = TabCycle();
  if (cycle.empty()) return;
  const auto current = std::find(cycle.begin(), cycle.end(), GetFocus());
  // With the focus outside the cycle, forward starts at the first stop and backward at the last;
  // otherwise it wraps, e.g. 3 stops, at 0, backward: (0+3-1)%3 = 2.
  std::size_t next = forward ? 0 : cycle.size() - 1;
  if (current != cycle.end()) {
    const auto at = static_cast<std::size_t>(current - cycle.begin());
    next = forward ? (at + 1) % cycle.size() : (at + cycle.size() - 1) % cycle.size();
  }
  SetFocusTo(cycle[next]);
}

void MainWindow::ClickDefaultButton() {
  auto is_default = [](const ControlSlot& slot) {
    return slot.description->kind == ControlKind::kButton &&
           slot.description->button->default_button && IsWindowEnabled(slot.window);
  };
  // A focused default button is clicked itself; otherwise the first enabled default button in
  // controls_ order is clicked.
  const ControlSlot* focused = SlotOf(GetFocus());
  if (focused != nullptr && is_default(*focused)) {
    SendMessageA(focused->window, BM_CLICK, 0, 0);
    return;
  }
  for (const ControlSlot& slot : controls_) {
    if (is_default(slot)) {
      SendMessageA(slot.window, BM_CLICK, 0, 0);
      return;
    }
  }
}

// True means the key was taken here and must not reach the focused control; only WM_KEYDOWN is
// looked at.
bool MainWindow::PreTranslateMessage(const MSG& message) {
  if (message.message != WM_KEYDOWN) return false;
  const bool ctrl = KeyDown(VK_CONTROL);
  const bool shift = KeyDown(VK_SHIFT);
  const bool alt = KeyDown(VK_MENU);
  switch (message.wParam) {
    case VK_TAB:
      // Ctrl+Tab and Alt+Tab are left to the control.
      if (ctrl || alt) return false;
      MoveFocus(!shift);
      return true;
    case VK_ESCAPE:
      if (ctrl || alt || shift || !description_.escape_closes) return false;
      SendMessageA(hwnd(), WM_CLOSE, 0, 0);
      return true;
    case VK_F8:
      // The next stretch of the focused box, or with Shift the previous one.
      if (ctrl || alt) return false;
      // F8 is taken only when MoveToStretch reports a move.
      return MoveToStretch(GetFocus(), !shift);
    case VK_RETURN:
      // With enter_moves_focus set, Enter is left to the focused control.
      if (ctrl || alt || shift || description_.enter_moves_focus) return false;
      // The window takes Enter: a single-line box would only beep at it.
      ClickDefaultButton();
      return true;
    default:
      return false;
  }
}

LRESULT MainWindow::OnActivate(WPARAM wparam, LPARAM lparam) {
  // Remembers the focused child at deactivation so that OnSetFocus can put the focus back there.
  if (LOWORD(wparam) == WA_INACTIVE) {
    HWND focus = GetFocus();
    if (focus != nullptr && IsChild(hwnd(), focus)) focus_at_deactivation_ = focus;
    return 0;
  }
  // A nonzero high word means the window is minimized; the default handling is kept then.
  if (HIWORD(wparam) != 0) return DefWindowProcA(hwnd(), WM_ACTIVATE, wparam, lparam);
  OnSetFocus();
  return 0;
}

LRESULT MainWindow::OnSetFocus() {
  HWND target = focus_at_deactivation_;
  // A remembered window that is gone, hidden or disabled gives way to the first tab stop; with no
  // stops, the focus is left alone.
  if (target == nullptr || !IsWindow(target) || !IsWindowVisible(target) ||
      !IsWindowEnabled(target)) {
    const std::vector<HWND> cycle = TabCycle();
    target = cycle.empty() ? nullptr : cycle.front();
  }
  if (target != nullptr) SetFocusTo(target);
  return 0;
}

}  // namespace dorvane::app
