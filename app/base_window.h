// The one shape of the tool's own windows (the main window and the transparent label): a window
// procedure that ties the window to its object at WM_NCCREATE, hands every message to the
// object's HandleMessage, and lets go of the object at WM_NCDESTROY.
#pragma once

#include <windows.h>

#include <memory>
#include <utility>

namespace dorvane::app {

// Derived provides: `static constexpr const char* kClassName`, and
// `LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)`, which ends in
// DefWindowProcA for what it does not handle. The window owns its object once it is made and
// deletes it after WM_NCDESTROY.
template <typename Derived>
class BaseWindow {
 public:
  BaseWindow(const BaseWindow&) = delete;
  BaseWindow& operator=(const BaseWindow&) = delete;

  // The object of a window of Derived's class; null for any other window, and for one whose
  // object has let go.
  static Derived* FromHandle(HWND window) {
    if (window == nullptr ||
        GetWindowLongPtrA(window, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&WindowProc)) {
      return nullptr;
    }
    return reinterpret_cast<Derived*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  }

  HWND hwnd() const { return window_; }

 protected:
  BaseWindow() = default;
  ~BaseWindow() = default;

  static WNDCLASSEXA ClassOf(HINSTANCE instance) {
    WNDCLASSEXA window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = &WindowProc;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    window_class.lpszClassName = Derived::kClassName;
    return window_class;
  }
  static bool Register(const WNDCLASSEXA& window_class) {
    return RegisterClassExA(&window_class) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }

  // Makes the window of object. The window takes the object when it is made; when it cannot be
  // made, the object is deleted here and null comes back.
  static Derived* Make(std::unique_ptr<Derived> object, DWORD extended_style, const char* text,
                       DWORD style, const RECT& rect, HWND parent, HMENU menu, HINSTANCE instance) {
    HWND window = CreateWindowExA(extended_style, Derived::kClassName, text, style, rect.left,
                                  rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                                  menu, instance, object.get());
    if (window == nullptr) return nullptr;
    object->owned_by_window_ = true;
    return object.release();
  }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    Derived* self = nullptr;
    if (message == WM_NCCREATE) {
      self = static_cast<Derived*>(reinterpret_cast<CREATESTRUCTA*>(lparam)->lpCreateParams);
      self->window_ = window;
      SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    } else {
      self = reinterpret_cast<Derived*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    }
    if (self == nullptr) return DefWindowProcA(window, message, wparam, lparam);
    const LRESULT result = self->HandleMessage(message, wparam, lparam);
    if (message == WM_NCDESTROY) {
      // A creation that fails part-way ends here too, before the window took the object: the
      // maker still holds it then.
      SetWindowLongPtrA(window, GWLP_USERDATA, 0);
      self->window_ = nullptr;
      if (self->owned_by_window_) delete self;
    }
    return result;
  }

  HWND window_ = nullptr;
  bool owned_by_window_ = false;
};

}  // namespace dorvane::app
