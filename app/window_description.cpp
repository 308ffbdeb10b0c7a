// The main window's description, as constant data.
#include "app/window_description.h"

#include <iterator>

#include "diff/samples.h"

namespace dorvane::app {
namespace {

// Colours are given as red, green and blue bytes.
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kAzure{0, 136, 255};

// Both edit boxes have the same settings but for their text: the sample texts, shared with the
// command-line tool.
constexpr EditBoxSettings EditBoxWithText(const char* text) {
  // The fields follow EditBoxSettings: a sunken border, black text on white, a hidden selection, 0
  // for the system's maximum length, a single line without scroll bars, left alignment, normal
  // input, no case conversion and no initial selection.
  return EditBoxSettings{text,
                         true,
                         kBlack,
                         kWhite,
                         true,
                         0,
                         false,
                         false,
                         HorizontalAlignment::kLeft,
                         InputMode::kNormal,
                         CaseConversion::kNone,
                         0,
                         0};
}
// The two boxes differ only in the sample text they start with.
constexpr EditBoxSettings kFirstBoxSettings = EditBoxWithText(kSampleFirst);
constexpr EditBoxSettings kSecondBoxSettings = EditBoxWithText(kSampleSecond);

// 清空 (clear) and 对比 (compare).
constexpr ButtonSettings kClearButtonSettings{L"\u6E05\u7A7A", false, HorizontalAlignment::kCentre,
                                              VerticalAlignment::kCentre};
constexpr ButtonSettings kCompareButtonSettings{
    L"\u5BF9\u6BD4", false, HorizontalAlignment::kCentre, VerticalAlignment::kCentre};

// Both labels start with an empty caption and differ only in their text colour: red over the first
// box, azure over the second.
constexpr LabelSettings kFirstLabelSettings{
    "", kRed, LabelEffect::kNone, HorizontalAlignment::kLeft, false, VerticalAlignment::kCentre};
constexpr LabelSettings kSecondLabelSettings{
    "", kAzure, LabelEffect::kNone, HorizontalAlignment::kLeft, false, VerticalAlignment::kCentre};

// Each list binds one event to one handler. kCreated and kClick share the code 0, so kHandlerRoles
// also gives the kind of control each handler belongs to.
constexpr EventBinding kSecondLabelBindings[] = {{EventCode::kPress, Handler::kPressSecondLabel}};
constexpr EventBinding kFirstLabelBindings[] = {{EventCode::kPress, Handler::kPressFirstLabel}};
constexpr EventBinding kClearButtonBindings[] = {{EventCode::kClick, Handler::kClear}};
constexpr EventBinding kCompareButtonBindings[] = {{EventCode::kClick, Handler::kCompare}};
constexpr EventBinding kSecondBoxBindings[] = {
    {EventCode::kDoubleClick, Handler::kDoubleClickSecondBox}};
constexpr EventBinding kFirstBoxBindings[] = {
    {EventCode::kDoubleClick, Handler::kDoubleClickFirstBox}};
constexpr EventBinding kMainBindings[] = {{EventCode::kCreated, Handler::kCreated}};

// Names in code page 936: 透明标签 (transparent label), 按钮 (button), 编辑框 (edit box).
constexpr ControlDescription kMainControls[] = {
    {kSecondLabelNumber,
     "\xCD\xB8\xC3\xF7\xB1\xEA\xC7\xA9"
     "2",
     ControlKind::kTransLabel, 18, 45, 1358, 25, 0, true, false, false, 0, kSecondLabelBindings,
     nullptr, nullptr, &kSecondLabelSettings},
    {kFirstLabelNumber,
     "\xCD\xB8\xC3\xF7\xB1\xEA\xC7\xA9"
     "1",
     ControlKind::kTransLabel, 18, 17, 1358, 23, 0, true, false, false, 0, kFirstLabelBindings,
     nullptr, nullptr, &kFirstLabelSettings},
    {kClearButtonNumber,
     "\xB0\xB4\xC5\xA5"
     "2",
     ControlKind::kButton, 15, 74, 641, 29, 0, true, false, true, 0, kClearButtonBindings, nullptr,
     &kClearButtonSettings, nullptr},
    {kCompareButtonNumber,
     "\xB0\xB4\xC5\xA5"
     "1",
     ControlKind::kButton, 726, 74, 641, 29, 0, true, false, true, 0, kCompareButtonBindings,
     nullptr, &kCompareButtonSettings, nullptr},
    {kSecondBoxNumber,
     "\xB1\xE0\xBC\xAD\xBF\xF2"
     "2",
     ControlKind::kEditBox, 16, 45, 1352, 24, 0, true, false, true, 0, kSecondBoxBindings,
     &kSecondBoxSettings, nullptr, nullptr},
    {kFirstBoxNumber,
     "\xB1\xE0\xBC\xAD\xBF\xF2"
     "1",
     ControlKind::kEditBox, 16, 16, 1352, 24, 0, true, false, true, 0, kFirstBoxBindings,
     &kFirstBoxSettings, nullptr, nullptr},
};

// The window is 1389 by 137 and centred, so its given place of 50, 50 goes unused. It has a fixed
// border, a control box and a minimize box, no maximize box, and it can be moved. It is not always
// on top, shows in the taskbar, and Escape closes it, while Enter does not move the focus.
constexpr WindowDescription kMainWindow{
    kMainWindowNumber,
    "Dorvane",
    1389,
    137,
    StartPosition::kCentred,
    50,
    50,
    Border::kFixed,
    true,
    true,
    false,
    true,
    false,
    true,
    true,
    false,
    "DEFAULT_ICON",
    true,
    kMainBindings,
    kMainControls,
};

// The handlers reach their controls through what they are bound to: each handler is bound
// once, to the event of the control of its role and kind, and each label lies above the box it
// covers.
struct HandlerRole {
  Handler handler;
  std::uint32_t number;  // 0: the window itself
  ControlKind kind;
  // For the window's own handler only the number 0 and the code are checked; its kind field is not
  // read.
  EventCode code;
};
// The table needs one row for each Handler; EveryHandlerInItsRole checks the count against the
// last enumerator.
constexpr HandlerRole kHandlerRoles[] = {
    {Handler::kCreated, 0, ControlKind::kEditBox, EventCode::kCreated},
    {Handler::kCompare, kCompareButtonNumber, ControlKind::kButton, EventCode::kClick},
    {Handler::kClear, kClearButtonNumber, ControlKind::kButton, EventCode::kClick},
    {Handler::kDoubleClickFirstBox, kFirstBoxNumber, ControlKind::kEditBox,
     EventCode::kDoubleClick},
    {Handler::kDoubleClickSecondBox, kSecondBoxNumber, ControlKind::kEditBox,
     EventCode::kDoubleClick},
    {Handler::kPressFirstLabel, kFirstLabelNumber, ControlKind::kTransLabel, EventCode::kPress},
    {Handler::kPressSecondLabel, kSecondLabelNumber, ControlKind::kTransLabel, EventCode::kPress},
};

// A binding in its role adds 1 and any other binding of the handler adds 2, so the count is 1 only
// for a single binding in role. Two bindings in role give 2, one in role plus a stray one gives 3,
// and no binding gives 0.
constexpr bool BoundOnceInItsRole(const HandlerRole& role) {
  int count = 0;
  for (const EventBinding& binding : kMainBindings) {
    if (binding.handler == role.handler) {
      // A window binding is in role only for a role with number 0 and the same event code.
      count += role.number == 0 && binding.code == role.code ? 1 : 2;
    }
  }
  for (const ControlDescription& control : kMainControls) {
    for (const EventBinding& binding : control.bindings) {
      if (binding.handler != role.handler) continue;
      const bool in_role =
          control.number == role.number && control.kind == role.kind && binding.code == role.code;
      count += in_role ? 1 : 2;
    }
  }
  return count == 1;
}

constexpr bool EveryHandlerInItsRole() {
  for (const HandlerRole& role : kHandlerRoles) {
    if (!BoundOnceInItsRole(role)) return false;
  }
  // kPressSecondLabel is the last enumerator, value 6, so the table must hold 7 rows.
  return std::size(kHandlerRoles) == static_cast<std::size_t>(Handler::kPressSecondLabel) + 1;
}

// Returns the control's index in the description order, or the array size when the number is
// absent, so an absent number fails any comparison of the form "less than".
constexpr std::size_t PlaceOf(std::uint32_t number) {
  for (std::size_t i = 0; i < std::size(kMainControls); ++i) {
    if (kMainControls[i].number == number) return i;
  }
  return std::size(kMainControls);
}

// Both checks run at compile time, so a binding moved to another control or event breaks the
// build.
static_assert(EveryHandlerInItsRole());
// Description order is stacking order from the top, so each label must come before the box it
// covers to lie above it.
static_assert(PlaceOf(kFirstLabelNumber) < PlaceOf(kFirstBoxNumber) &&
              PlaceOf(kSecondLabelNumber) < PlaceOf(kSecondBoxNumber));

// Both the lookup by number and the readability check walk this list.
constexpr const WindowDescription* kDescriptions[] = {&kMainWindow};

// Each kind must carry exactly its own settings pointer, with the other two null.
bool KindSettingsMatch(const ControlDescription& control) {
  switch (control.kind) {
    case ControlKind::kEditBox:
      return control.edit_box != nullptr && control.button == nullptr && control.label == nullptr;
    case ControlKind::kButton:
      return control.edit_box == nullptr && control.button != nullptr && control.label == nullptr;
    case ControlKind::kTransLabel:
      return control.edit_box == nullptr && control.button == nullptr && control.label != nullptr;
  }
  // Reached only for a value outside the three named kinds.
  return false;
}

// Checks that the caption and each control name are set, that there is at least one control, that
// numbers are unique and that each parent exists. A parent of 0 stands for the window itself;
// otherwise the parent must be another control, so a control naming itself does not pass. The scan
// compares every pair, so its cost grows with the square of the control count.
bool DescriptionReadable(const WindowDescription& window) {
  if (window.caption == nullptr || window.controls.empty()) return false;
  for (std::size_t i = 0; i < window.controls.size(); ++i) {
    const ControlDescription& control = window.controls[i];
    if (control.name == nullptr || !KindSettingsMatch(control)) {
      return false;
    }
    bool parent_found = control.parent == 0;
    for (std::size_t j = 0; j < window.controls.size(); ++j) {
      // Whichever control of a duplicate pair is checked first makes the whole description fail.
      if (j != i && window.controls[j].number == control.number) return false;
      if (window.controls[j].number == control.parent && j != i) parent_found = true;
    }
    if (!parent_found) return false;
  }
  return true;
}

}  // namespace

// Returns null for an unknown number; LoadWindow turns that null into a fatal report.
const WindowDescription* FindWindowDescription(std::uint32_t number) {
  for (const WindowDescription* window : kDescriptions) {
    if (window->number == number) return window;
  }
  return nullptr;
}

// Stops at the first description that fails.
bool WindowDescriptionsReadable() {
  for (const WindowDescription* window : kDescriptions) {
    if (!DescriptionReadable(*window)) return false;
  }
  return true;
}

// The first binding with the code wins, and handler is written only when one is found. Since
// kCreated and kClick are both 0, asking for either one finds a binding of the other too.
bool FindBinding(std::span<const EventBinding> bindings, EventCode code, Handler* handler) {
  for (const EventBinding& binding : bindings) {
    if (binding.code == code) {
      *handler = binding.handler;
      return true;
    }
  }
  return false;
}

}  // namespace dorvane::app
