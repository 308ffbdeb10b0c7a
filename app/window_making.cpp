// Making the main window from its description: the window in its place with its styles, icons
// and font; the controls made, stacked and shown; the bindings resolved into the members the
// events reach their handlers through; the created handler; the window shown.
#include <algorithm>
#include <memory>

#include "app/code_page.h"
#include "app/layout.h"
#include "app/main_window.h"
#include "app/testing.h"

namespace dorvane::app {
namespace {

DWORD WindowStyle(const WindowDescription& description) {
  // Every window of the tool has a caption bar, and keeps its controls out of its own painting.
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
  if (description.control_box) style |= WS_SYSMENU;
  if (description.minimize_box) style |= WS_MINIMIZEBOX;
  if (description.maximize_box) style |= WS_MAXIMIZEBOX;
  if (description.border == Border::kSizable) style |= WS_THICKFRAME;
  return style;
}

DWORD WindowExtendedStyle(const WindowDescription& description) {
  DWORD style = 0;
  if (description.always_on_top) style |= WS_EX_TOPMOST;
  if (!description.in_taskbar) style |= WS_EX_TOOLWINDOW;
  return style;
}

// The style bits of a control that its description sets whatever its kind.
DWORD CommonStyle(const ControlDescription& control) {
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
  if (control.disabled) style |= WS_DISABLED;
  if (control.tab_stop) style |= WS_TABSTOP;
  return style;
}

DWORD EditStyle(const EditBoxSettings& settings) {
  DWORD style = settings.multi_line ? ES_MULTILINE | ES_AUTOVSCROLL : ES_AUTOHSCROLL;
  if (!settings.hide_selection) style |= ES_NOHIDESEL;
  if (settings.scroll_bars) style |= WS_HSCROLL;
  style |= ByAlignment<DWORD>(settings.alignment, ES_LEFT, ES_CENTER, ES_RIGHT);
  if (settings.input_mode == InputMode::kReadOnly) style |= ES_READONLY;
  if (settings.input_mode == InputMode::kPassword) style |= ES_PASSWORD;
  if (settings.case_conversion == CaseConversion::kUpper) style |= ES_UPPERCASE;
  if (settings.case_conversion == CaseConversion::kLower) style |= ES_LOWERCASE;
  return style;
}

DWORD ButtonStyle(const ButtonSettings& settings) {
  DWORD style = BS_MULTILINE;
  style |= settings.default_button ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  style |= ByAlignment<DWORD>(settings.horizontal_alignment, BS_LEFT, BS_CENTER, BS_RIGHT);
  return style | ByAlignment<DWORD>(settings.vertical_alignment, BS_TOP, BS_VCENTER, BS_BOTTOM);
}

HMENU ControlId(const ControlDescription& control) {
  return reinterpret_cast<HMENU>(static_cast<UINT_PTR>(control.number));
}

// The outer height a single-line box needs: one double-byte character of its font and the
// two 3-D edges.
int MinimumEditHeight(HFONT font) {
  MemoryDc dc;
  if (dc.dc() == nullptr) return 0;
  SelectedObject selected(dc.dc(), font);
  SIZE size{};
  if (!GetTextExtentPoint32A(dc.dc(), "\xB0\xA1", 2, &size)) return 0;
  return static_cast<int>(size.cy) + 2 * GetSystemMetrics(SM_CYEDGE);
}

MonitorInfoGetter g_monitor_info = &GetMonitorInfoA;

// A control window made but not yet handed to the main window: destroyed if a later step fails.
void DestroyMadeWindow(HWND window) {
  DestroyWindow(window);
}
using MadeWindow = UniqueAny<HWND, &DestroyMadeWindow>;

}  // namespace

void SetMonitorInfoGetter(MonitorInfoGetter getter) {
  g_monitor_info = getter != nullptr ? getter : &GetMonitorInfoA;
}

bool MainWindow::RegisterWindowClass(HINSTANCE instance) {
  WNDCLASSEXA window_class = ClassOf(instance);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  return Register(window_class);
}

void MainWindow::UnregisterWindowClass(HINSTANCE instance) {
  UnregisterClassA(kClassName, instance);
}

MainWindow::MainWindow(const WindowDescription& description, DestroyedCallback on_destroyed,
                       const UnitScheme& scheme)
    : description_(description),
      on_destroyed_(on_destroyed),
      dpi_(ScreenDpi()),
      scheme_(scheme),
      font_(DisplayFont::Choose(scheme_, dpi_)) {
  ChooseButtonFont();
}

void MainWindow::ChooseButtonFont() {
  std::vector<const wchar_t*> captions;
  for (const ControlDescription& control : description_.controls) {
    if (control.kind == ControlKind::kButton) captions.push_back(control.button->caption);
  }
  button_font_ = CaptionFont(font_.get(), captions.data(), static_cast<int>(captions.size()));
}

RECT MainWindow::ScaledRect(const ControlDescription& control) const {
  return ControlRect(description_, control, dpi_, narrowing_);
}

RECT MainWindow::WorkArea(const RECT* around) const {
  HMONITOR monitor = nullptr;
  if (around != nullptr) {
    monitor = MonitorFromRect(around, MONITOR_DEFAULTTONEAREST);
  } else if (hwnd() != nullptr) {
    monitor = MonitorFromWindow(hwnd(), MONITOR_DEFAULTTONEAREST);
  } else {
    monitor = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  }
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (monitor != nullptr && g_monitor_info(monitor, &info)) return info.rcWork;
  return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

RECT MainWindow::FitToWorkArea(const RECT* from) {
  const RECT work = WorkArea(from);
  narrowing_ = NeededNarrowing(description_, dpi_, work.right - work.left);
  if (from == nullptr) {
    const SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return WindowRect(description_, dpi_, narrowing_, screen, work);
  }
  return WindowRectFrom(*from, Scale(description_.width) - narrowing_, Scale(description_.height),
                        work);
}

int MainWindow::EditBoxHeight(const ControlDescription& control, int height) const {
  if (control.edit_box == nullptr || control.edit_box->multi_line) return height;
  return std::max(height, MinimumEditHeight(font_.get()));
}

void MainWindow::SetIcons(HINSTANCE instance) {
  auto load = [&](int width_metric, int height_metric) {
    return Icon(static_cast<HICON>(LoadImageA(instance, description_.icon, IMAGE_ICON,
                                              SystemMetricForDpi(width_metric, dpi_),
                                              SystemMetricForDpi(height_metric, dpi_), 0)));
  };
  Icon big = load(SM_CXICON, SM_CYICON);
  Icon small = load(SM_CXSMICON, SM_CYSMICON);
  // The icons of another resolution go once the window holds the new ones.
  if (big) {
    SendMessageA(hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big.get()));
    big_icon_ = std::move(big);
  }
  if (small) {
    SendMessageA(hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small.get()));
    small_icon_ = std::move(small);
  }
}

void MainWindow::ApplyFont() {
  SendMessageA(hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
  for (const ControlSlot& slot : controls_) {
    const HFONT font = slot.description->kind == ControlKind::kButton ? button_font() : font_.get();
    SendMessageA(slot.window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (TransLabel* label = TransLabel::FromHandle(slot.window)) {
      label->SetFont(font_.get(), font_.in_cells() ? font_.cell_width() : 0);
    }
  }
}

void MainWindow::PlaceControls() {
  for (const ControlSlot& slot : controls_) {
    const RECT rect = ScaledRect(*slot.description);
    SetWindowPos(slot.window, nullptr, rect.left, rect.top, rect.right - rect.left,
                 EditBoxHeight(*slot.description, rect.bottom - rect.top),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

MainWindow* MainWindow::Create(const WindowDescription& description, HINSTANCE instance,
                               DestroyedCallback on_destroyed) {
  return Create(description, instance, on_destroyed, SystemUnitScheme());
}

MainWindow* MainWindow::Create(const WindowDescription& description, HINSTANCE instance,
                               DestroyedCallback on_destroyed, const UnitScheme& scheme) {
  // 1. The window, not yet visible, centred on the screen, its size scaled to the screen's
  // resolution and, once it exists, to its own (that of the monitor it is on), and no wider
  // than the work area of that monitor.
  auto made = std::unique_ptr<MainWindow>(new MainWindow(description, on_destroyed, scheme));
  const RECT place = made->FitToWorkArea(nullptr);
  MainWindow* main = Make(std::move(made), WindowExtendedStyle(description), description.caption,
                          WindowStyle(description), place, nullptr, nullptr, instance);
  if (main == nullptr) return nullptr;
  const HWND window = main->hwnd();
  main->FitToOwnResolution();
  if (!description.movable) DeleteMenu(GetSystemMenu(window, FALSE), SC_MOVE, MF_BYCOMMAND);

  // 2. Icons and font.
  main->SetIcons(instance);
  SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(main->font_.get()), FALSE);

  // 3.-5. The controls: made, stacked and shown; then what their events run, resolved.
  if (!main->MakeControls(instance) || !main->StackControls()) {
    DestroyWindow(window);
    return nullptr;
  }
  main->ShowControls();
  main->ResolveBindings();

  // 6. The created handler.
  Handler handler{};
  if (FindBinding(description.bindings, EventCode::kCreated, &handler)) main->RunHandler(handler);

  // 7. Shown, active, and the focus in the first control of the tab cycle.
  if (description.visible) {
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    HWND focus = GetFocus();
    if (focus == nullptr || !IsChild(window, focus)) main->OnSetFocus();
  }
  return main;
}

void MainWindow::FitToOwnResolution() {
  const int dpi = WindowDpi(hwnd());
  if (dpi != dpi_) {
    dpi_ = dpi;
    font_ = DisplayFont::Choose(scheme_, dpi);
    ChooseButtonFont();
  }
  // The system may also have given the window another outer size than the one asked for, and
  // the monitor it is on another work area than the primary one.
  const RECT place = FitToWorkArea(nullptr);
  RECT outer{};
  GetWindowRect(hwnd(), &outer);
  if (!EqualRect(&outer, &place)) {
    MoveWindow(hwnd(), place.left, place.top, place.right - place.left, place.bottom - place.top,
               FALSE);
  }
}

bool MainWindow::MakeControls(HINSTANCE instance) {
  controls_.clear();
  for (const ControlDescription& control : description_.controls) {
    controls_.push_back(ControlSlot{&control, nullptr, Brush()});
  }
  // Creation order is the reverse of description order.
  for (auto slot = controls_.rbegin(); slot != controls_.rend(); ++slot) {
    slot->window = CreateControl(*slot, instance);
    if (slot->window == nullptr) return false;
  }
  return true;
}

HWND MainWindow::CreateControl(ControlSlot& slot, HINSTANCE instance) {
  const ControlDescription& control = *slot.description;
  if (control.parent != 0 && Control(control.parent) == nullptr) return nullptr;
  RECT rect = ScaledRect(control);
  rect.bottom = rect.top + EditBoxHeight(control, rect.bottom - rect.top);
  HWND made = nullptr;
  switch (control.kind) {
    case ControlKind::kEditBox:
      made = CreateEditBox(slot, rect, instance);
      break;
    case ControlKind::kButton:
      made = CreateButton(control, rect, instance);
      break;
    case ControlKind::kTransLabel:
      made = CreateLabel(control, rect, instance);
      break;
  }
  if (made == nullptr) return nullptr;
  const HFONT font = control.kind == ControlKind::kButton ? button_font() : font_.get();
  SendMessageA(made, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return made;
}

HWND MainWindow::ParentOf(const ControlDescription& control) const {
  return control.parent == 0 ? hwnd() : Control(control.parent);
}

HWND MainWindow::CreateEditBox(ControlSlot& slot, const RECT& rect, HINSTANCE instance) {
  const ControlDescription& control = *slot.description;
  const EditBoxSettings& settings = *control.edit_box;
  slot.background = Brush(CreateSolidBrush(ToColorRef(settings.background_colour)));
  if (!slot.background) return nullptr;
  const HWND parent = ParentOf(control);
  MadeWindow box(CreateWindowExA(
      settings.sunken_border ? WS_EX_CLIENTEDGE : 0, "EDIT", settings.text,
      CommonStyle(control) | EditStyle(settings), rect.left, rect.top, rect.right - rect.left,
      rect.bottom - rect.top, parent, ControlId(control), instance, nullptr));
  if (!box) return nullptr;
  SendMessageA(box.get(), EM_LIMITTEXT, static_cast<WPARAM>(settings.maximum_length), 0);
  SendMessageA(box.get(), EM_SETSEL, static_cast<WPARAM>(settings.selection_start),
               settings.selection_start + settings.selection_length);
  SendMessageA(box.get(), EM_SCROLLCARET, 0, 0);
  // The subclass reports double-clicks and, after each paint, draws the label that lies over
  // the box.
  if (!SubclassEditBox(box.get(), *this)) return nullptr;
  return box.release();
}

HWND MainWindow::CreateButton(const ControlDescription& control, const RECT& rect,
                              HINSTANCE instance) {
  const HWND parent = ParentOf(control);
  MadeWindow button(CreateWindowExA(0, "BUTTON", "",
                                    CommonStyle(control) | ButtonStyle(*control.button), rect.left,
                                    rect.top, rect.right - rect.left, rect.bottom - rect.top,
                                    parent, ControlId(control), instance, nullptr));
  if (!button) return nullptr;
  // The captions are Chinese whatever the code page: set as UTF-16, not as ANSI bytes.
  if (!SetWindowTextW(button.get(), control.button->caption)) return nullptr;
  return button.release();
}

HWND MainWindow::CreateLabel(const ControlDescription& control, const RECT& rect,
                             HINSTANCE instance) {
  // The edit box beneath: the first one below the label whose rectangle meets it. Every label
  // lies over a box; one that does not is not made.
  HWND beneath = nullptr;
  for (const ControlSlot& other : controls_) {
    if (other.description->kind == ControlKind::kEditBox && other.window != nullptr &&
        ControlsMeet(control, *other.description)) {
      beneath = other.window;
      break;
    }
  }
  TransLabel* label =
      TransLabel::Create(ParentOf(control), control, beneath, rect, instance, this, scheme_);
  if (label == nullptr) return nullptr;
  label->SetFont(font_.get(), font_.in_cells() ? font_.cell_width() : 0);
  return label->hwnd();
}

HWND* MainWindow::BoundControl(Handler handler) {
  switch (handler) {
    case Handler::kCreated:
      return nullptr;  // the window's own event
    case Handler::kClear:
      return &clear_button_;
    case Handler::kCompare:
      return &compare_button_;
    case Handler::kDoubleClickFirstBox:
    case Handler::kDoubleClickSecondBox:
      return &PaneOf(SideOf(handler)).box;
    case Handler::kPressFirstLabel:
    case Handler::kPressSecondLabel:
      return &PaneOf(SideOf(handler)).label;
  }
  return nullptr;
}

void MainWindow::ResolveBindings() {
  for (const ControlSlot& slot : controls_) {
    for (const EventBinding& binding : slot.description->bindings) {
      if (HWND* member = BoundControl(binding.handler)) *member = slot.window;
    }
  }
}

bool MainWindow::StackControls() {
  HWND previous = nullptr;
  for (const ControlSlot& slot : controls_) {
    const HWND after = previous == nullptr ? HWND_TOP : previous;
    if (!SetWindowPos(slot.window, after, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE)) {
      return false;
    }
    previous = slot.window;
  }
  return true;
}

void MainWindow::ShowControls() {
  for (const ControlSlot& slot : controls_) {
    if (slot.description->visible) ShowWindow(slot.window, SW_SHOWNA);
  }
}

}  // namespace dorvane::app
