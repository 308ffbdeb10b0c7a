// The main window: made from its window description with its six controls, it routes the
// controls' events to the tool's handlers, handles the keys it takes before the focused control,
// and gives the comparison its one window operation, SetLabelCaption. Its work is split by job:
// window_making.cpp makes it, handlers.cpp holds what the tool does, focus.cpp the keys and the
// tab cycle, main_window.cpp its messages.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <vector>

#include "app/base_window.h"
#include "app/display_font.h"
#include "app/edit_box_subclass.h"
#include "app/gdi.h"
#include "app/label_window.h"
#include "app/window_description.h"
#include "core/byte_buffer.h"
#include "core/text.h"
#include "diff/compare.h"
#include "diff/unit_scheme.h"

namespace dorvane::app {

class MainWindow final : public BaseWindow<MainWindow>,
                         public LabelCaptions,
                         public LabelEvents,
                         public EditBoxEvents {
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

  const WindowDescription& description() const { return description_; }
  const DisplayFont& font() const { return font_; }
  // The resolution the window is laid out for.
  int dpi() const { return dpi_; }
  // A length of the description at the window's resolution.
  int Scale(int value) const { return ScaleToDpi(value, dpi_); }
  // A control's rectangle at the window's resolution and width, in the parent's client
  // coordinates.
  RECT ScaledRect(const ControlDescription& control) const;
  // How many pixels narrower than its description the window is, to fit its monitor's work area.
  int narrowing() const { return narrowing_; }
  // The buttons' font: the display font when it has the glyphs of their captions.
  HFONT button_font() const { return button_font_ ? button_font_.get() : font_.get(); }
  const UnitScheme& scheme() const { return scheme_; }
  // The window of a control, by control number; null for an unknown number.
  HWND Control(std::uint32_t number) const;
  TransLabel* Label(Side side) const;

  void SetLabelCaption(Side side, const Text& caption) override;

  // Looks at a message before the control it is addressed to; true when it is consumed.
  bool PreTranslateMessage(const MSG& message);
  // Runs a handler of the description.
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
  friend class BaseWindow<MainWindow>;

  struct ControlSlot {
    const ControlDescription* description;
    HWND window;
    Brush background;  // edit boxes: the solid brush of the background colour
  };

  MainWindow(const WindowDescription& description, DestroyedCallback on_destroyed,
             const UnitScheme& scheme);

  // Making (window_making.cpp).
  // The work area of the monitor nearest to around, else of the one the window is on (before it
  // exists, of the primary monitor).
  RECT WorkArea(const RECT* around) const;
  // Narrows the window as far as the work area needs and returns its outer rectangle there: at
  // creation as the description places it, later from where it stands (or is suggested to).
  RECT FitToWorkArea(const RECT* from);
  // Once the window exists: its font and place for the resolution it is shown at.
  void FitToOwnResolution();
  bool MakeControls(HINSTANCE instance);
  HWND CreateControl(ControlSlot& slot, HINSTANCE instance);
  HWND CreateEditBox(ControlSlot& slot, const RECT& rect, HINSTANCE instance);
  HWND CreateButton(const ControlDescription& control, const RECT& rect, HINSTANCE instance);
  HWND CreateLabel(const ControlDescription& control, const RECT& rect, HINSTANCE instance);
  void ResolveBindings();
  // The member that takes the control bound to a handler; null for the window's own.
  HWND* BoundControl(Handler handler);
  // The window a control is made in: the main window, or the control its description names.
  HWND ParentOf(const ControlDescription& control) const;
  bool StackControls();
  void ShowControls();
  int EditBoxHeight(const ControlDescription& control, int height) const;
  void SetIcons(HINSTANCE instance);
  void ChooseButtonFont();
  void ApplyFont();
  void PlaceControls();

  // The events of the controls, routed through the members resolved when the window was made.
  void OnLabelPressed(TransLabel& label, POINT at, int modifiers) override;
  void OnEditBoxDoubleClick(HWND box, POINT at, int modifiers) override;
  void OnEditBoxPainted(HWND box, HRGN region) override;

  // The handlers (handlers.cpp).
  void OnCreated();
  void OnClear();
  void OnCompare();
  void OnBoxDoubleClick(Side side);
  void OnLabelPressed(Side side);
  void HideLabels();
  void OnEditChanged();

  // Finding the differences (differences.cpp).
  // The label of a side gets the uncovered stretches of its text, then its overlay.
  void ShowComparison(Side side, TextRef text, const ByteBuffer& covered);
  // A box with stretches of which none is in view: the caret goes before its first one, when
  // the box can be scrolled that far (TransLabel::WithinScrollReach).
  void BringFirstStretchIntoView(Side side);
  // F8 (forward) and Shift+F8 in a box while the labels show: the caret to the start of the
  // next or previous stretch, around the ends; a beep where the box cannot be scrolled that
  // far. False where there is nothing to do.
  bool MoveToStretch(HWND box, bool forward);
  struct MarginRects {
    RECT left;
    RECT right;
  };
  MarginRects MarginsOf(Side side) const;
  // The markers beside each box as its label's stretches beyond the view are now; drawn again
  // where they changed, or all with repaint.
  void UpdateMarkers(bool repaint);
  // A margin with its marker: pointing -1 left, 1 right; none for a count of 0.
  void DrawMarker(HDC dc, const RECT& margin, int pointing, int count,
                  const TransLabel* label) const;

  // Keys and focus (focus.cpp).
  void MoveFocus(bool forward);
  void ClickDefaultButton();
  LRESULT OnActivate(WPARAM wparam, LPARAM lparam);
  LRESULT OnSetFocus();

  // Messages (main_window.cpp).
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT OnCommand(WPARAM wparam, LPARAM lparam);
  LRESULT OnControlColourEdit(HDC dc, HWND edit);
  LRESULT OnDpiChanged(WPARAM wparam, const RECT& suggested);
  // The screen or its work area changed: the window fits it anew.
  LRESULT OnDisplayChange();
  LRESULT OnGetMinMaxInfo(MINMAXINFO& info) const;
  LRESULT OnNcDestroy(WPARAM wparam, LPARAM lparam);
  const ControlSlot* SlotOf(HWND control) const;

  const WindowDescription& description_;
  DestroyedCallback on_destroyed_;
  int dpi_;
  int narrowing_ = 0;
  UnitScheme scheme_;  // before font_, which is chosen for it
  DisplayFont font_;
  Font button_font_;  // empty while the display font serves the buttons
  // True while a handler sets the text of an edit box.
  bool setting_text_ = false;
  Icon big_icon_;
  Icon small_icon_;
  HWND focus_at_deactivation_ = nullptr;
  std::vector<ControlSlot> controls_;  // description order

  // One side of the comparison: an edit box with the label over it.
  struct Pane {
    HWND box = nullptr;                // double-click: empties it; Compare reads it
    HWND label = nullptr;              // press: hides both labels, focus to the box
    TransLabel::Beyond markers{0, 0};  // as drawn in the margins beside the box
  };
  Pane& PaneOf(Side side) { return panes_[static_cast<std::size_t>(side)]; }
  const Pane& PaneOf(Side side) const { return panes_[static_cast<std::size_t>(side)]; }
  // The side whose pane holds window as its box (or label, as control says), if any.
  bool SideOf(HWND Pane::*control, HWND window, Side* side) const;
  // The side a handler of a box or label acts on.
  static Side SideOf(Handler handler);

  // The controls the handlers act on and whose events run them, resolved once from the
  // description's bindings when the window is made.
  std::array<Pane, 2> panes_{};    // by Side
  HWND compare_button_ = nullptr;  // click: Compare
  HWND clear_button_ = nullptr;    // click: Clear
};

}  // namespace dorvane::app
