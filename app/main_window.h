// The main window: made from its window description with its six controls, it handles the
// events of the controls, the keys it takes before the focused control, and gives the
// comparison its one window operation, SetLabelCaption.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "app/control_events.h"
#include "app/display_font.h"
#include "app/edit_box_subclass.h"
#include "app/gdi.h"
#include "app/label_window.h"
#include "app/window_description.h"
#include "core/text.h"
#include "diff/compare.h"
#include "diff/unit_scheme.h"

namespace dorvane::app {

class MainWindow final : public LabelCaptions, public ControlEvents, public EditBoxEvents {
 public:
  static constexpr const char* kClassName = "DorvaneMainWindow";
  static bool RegisterWindowClass(HINSTANCE instance);
  static void UnregisterWindowClass(HINSTANCE instance);

  // Called once the window is gone (at WM_NCDESTROY), with its handle.
  using DestroyedCallback = void (*)(HWND window);

  // Runs the making steps and shows the window. Null when the window or one of its controls
  // cannot be made; nothing is left behind then. The object belongs to the window. The texts
  // are read in the unit scheme of the system's ANSI code page, decided here once.
  static MainWindow* Create(const WindowDescription& description, HINSTANCE instance,
                            DestroyedCallback on_destroyed);
  // The same with a unit scheme given, for a code page the system does not run under.
  static MainWindow* Create(const WindowDescription& description, HINSTANCE instance,
                            DestroyedCallback on_destroyed, const UnitScheme& scheme);
  // The main window of a window of this class; null for any other window.
  static MainWindow* FromHandle(HWND window);

  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  HWND hwnd() const { return window_; }
  const WindowDescription& description() const { return description_; }
  const DisplayFont& font() const { return font_; }
  // The resolution the window is laid out for.
  int dpi() const { return dpi_; }
  // A length of the description at the window's resolution.
  int Scale(int value) const { return ScaleToDpi(value, dpi_); }
  // A control's rectangle at the window's resolution, in the parent's client coordinates.
  RECT ScaledRect(const ControlDescription& control) const;
  // The buttons' font: the display font when it has the glyphs of their captions.
  HFONT button_font() const { return button_font_ ? button_font_.get() : font_.get(); }
  const UnitScheme& scheme() const { return scheme_; }
  // The window of a control, by control number; null for an unknown number.
  HWND Control(std::uint32_t number) const;
  // The description of a control window of this window; null for any other window.
  const ControlDescription* DescriptionOf(HWND control) const;
  TransLabel* Label(OverlayLabel label) const;

  void SetLabelCaption(OverlayLabel label, const Text& caption) override;
  void OnControlEvent(HWND control, EventCode code, POINT at, int modifiers) override;
  void OnEditBoxDoubleClick(HWND box, POINT at, int modifiers) override;
  void OnEditBoxPainted(HWND box, HRGN region) override;

  // Looks at a message before the control it is addressed to; true when it is consumed.
  bool PreTranslateMessage(const MSG& message);
  void RunHandler(Handler handler);
  // The visible, enabled tab stops, ordered by tab order and then by creation order.
  std::vector<HWND> TabCycle() const;

  // The control operations of the handlers. A text set here is the program's own change: it
  // leaves the labels as they are, where an edit of the user's hides them.
  static Text ReadText(HWND control);
  void SetText(HWND control, TextRef text);
  static void SetVisible(HWND control, bool visible);
  static void SetFocusTo(HWND control);

 private:
  struct ControlSlot {
    const ControlDescription* description;
    HWND window;
    Brush background;  // edit boxes: the solid brush of the background colour
  };

  MainWindow(const WindowDescription& description, DestroyedCallback on_destroyed,
             const UnitScheme& scheme);

  bool MakeControls(HINSTANCE instance);
  int EditBoxHeight(const ControlDescription& control, int height) const;
  void SetIcons(HINSTANCE instance);
  void ChooseButtonFont();
  void ApplyFont();
  void PlaceControls();
  HWND CreateControl(const ControlDescription& control, HINSTANCE instance);
  bool StackControls();
  void ShowControls();
  ControlSlot* SlotOf(HWND control);
  const ControlSlot* SlotOf(HWND control) const;
  void MoveFocus(bool forward);
  void ClickDefaultButton();

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT OnCommand(WPARAM wparam, LPARAM lparam);
  void OnEditChanged();
  LRESULT OnControlColourEdit(HDC dc, HWND edit);
  LRESULT OnActivate(WPARAM wparam, LPARAM lparam);
  LRESULT OnSetFocus();
  LRESULT OnDpiChanged(WPARAM wparam, const RECT& suggested);
  void OnGetMinMaxInfo(MINMAXINFO& info) const;
  void OnNcDestroy();

  HWND window_ = nullptr;
  const WindowDescription& description_;
  DestroyedCallback on_destroyed_;
  bool owned_by_window_ = false;
  int dpi_;
  UnitScheme scheme_;  // before font_, which is chosen for it
  DisplayFont font_;
  Font button_font_;  // empty while the display font serves the buttons
  // True while a handler sets the text of an edit box.
  bool setting_text_ = false;
  Icon big_icon_;
  Icon small_icon_;
  HWND focus_at_deactivation_ = nullptr;
  std::vector<ControlSlot> controls_;  // description order
};

}  // namespace dorvane::app
