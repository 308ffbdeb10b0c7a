// The modifier keys that the press and double-click events of the controls report.
#pragma once

#include <windows.h>

namespace dorvane::app {

// The modifier state handed to press and double-click handlers: 1 Ctrl, 2 Shift, 4 Alt.
enum class Modifier : int { kNone = 0, kCtrl = 1, kShift = 2, kAlt = 4 };

// The modifiers of a mouse message, from its wParam and the Alt key's state.
inline int MouseModifiers(WPARAM mouse_keys) {
  int modifiers = 0;
  if ((mouse_keys & MK_CONTROL) != 0) modifiers |= static_cast<int>(Modifier::kCtrl);
  if ((mouse_keys & MK_SHIFT) != 0) modifiers |= static_cast<int>(Modifier::kShift);
  if (GetKeyState(VK_MENU) < 0) modifiers |= static_cast<int>(Modifier::kAlt);
  return modifiers;
}

}  // namespace dorvane::app
