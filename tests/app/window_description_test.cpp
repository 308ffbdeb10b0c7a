// The main window's description: found by its number, its controls named as the window names
// them, its sample texts, and what its settings drive in a window made from it (the window's
// styles; the labels' colours). The settings of each control are checked on the made controls
// in main_window_test.cpp.
#include "app/window_description.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "window_fixture.h"

namespace dorvane::app {
namespace {

// Code page 936 bytes as UTF-16, to hold names against their characters.
std::wstring FromGbk(const char* bytes) {
  wchar_t wide[64]{};
  const int n = MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, bytes, -1, wide, 64);
  return n > 0 ? std::wstring(wide, static_cast<std::size_t>(n - 1)) : std::wstring(L"<invalid>");
}

const ControlDescription* FindControl(std::uint32_t number) {
  for (const ControlDescription& control : FindWindowDescription(kMainWindowNumber)->controls) {
    if (control.number == number) return &control;
  }
  return nullptr;
}

TEST(WindowDescriptionTest, FoundByItsNumberOnly) {
  ASSERT_NE(FindWindowDescription(0x52010001), nullptr);
  EXPECT_EQ(FindWindowDescription(0x52010001)->number, 0x52010001u);
  EXPECT_EQ(FindWindowDescription(0x52010002), nullptr);
  EXPECT_EQ(FindWindowDescription(0), nullptr);
  EXPECT_TRUE(WindowDescriptionsReadable());
}

// Description order is the stacking order, top first; each control bears the name of its kind
// and ordinal.
TEST(WindowDescriptionTest, ControlsNamedInDescriptionOrder) {
  const auto& controls = FindWindowDescription(kMainWindowNumber)->controls;
  const std::vector<std::pair<std::uint32_t, std::wstring>> expected = {
      {0x160100E8, L"透明标签2"}, {0x160100E7, L"透明标签1"}, {0x160100B6, L"按钮2"},
      {0x160100B5, L"按钮1"},     {0x160100B4, L"编辑框2"},   {0x160100B3, L"编辑框1"}};
  ASSERT_EQ(controls.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(controls[i].number, expected[i].first) << i;
    EXPECT_EQ(FromGbk(controls[i].name), expected[i].second) << i;
  }
}

// The sample texts: the same forum host and path, differing only in some digits.
TEST(WindowDescriptionTest, SampleTextsDifferOnlyInDigits) {
  const char* first = FindControl(kFirstBoxNumber)->edit_box->text;
  const char* second = FindControl(kSecondBoxNumber)->edit_box->text;
  ASSERT_EQ(std::strlen(first), std::strlen(second));
  EXPECT_EQ(std::strncmp(first, "https://", 8), 0);
  EXPECT_NE(
      std::strstr(first, "/forum.php?mod=viewthread&tid=14344644&page=1&ordertype=1#pid15671752"),
      nullptr);
  EXPECT_NE(
      std::strstr(second, "/forum.php?mod=viewthread&tid=14233658&page=1&ordertype=1#pid15667666"),
      nullptr);
  int differences = 0;
  for (std::size_t i = 0; first[i] != '\0'; ++i) {
    if (first[i] == second[i]) continue;
    ++differences;
    EXPECT_TRUE(first[i] >= '0' && first[i] <= '9' && second[i] >= '0' && second[i] <= '9') << i;
  }
  EXPECT_GT(differences, 0);
}

TEST_F(WindowTest, LabelColoursFromTheirSettings) {
  EXPECT_EQ(main_->Label(Side::kFirst)->colour(), RGB(255, 0, 0));
  EXPECT_EQ(main_->Label(Side::kSecond)->colour(), RGB(0, 136, 255));
}

// A window setting and the styles it gives the made window: the main window's own settings
// first, then each setting changed on its own.
struct WindowSettingCase {
  const char* test_name;
  void (*change)(WindowDescription& description);
  DWORD style_set;
  DWORD style_clear;
  DWORD extended_set;
  DWORD extended_clear;
  bool movable;
};

void PrintTo(const WindowSettingCase& setting, std::ostream* out) {
  *out << setting.test_name;
}

const WindowSettingCase kWindowSettingCases[] = {
    {"AsDescribed", [](WindowDescription&) {},
     WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN,
     WS_MAXIMIZEBOX | WS_THICKFRAME | WS_POPUP | WS_CHILD, 0, WS_EX_TOPMOST | WS_EX_TOOLWINDOW,
     true},
    {"NoControlBox", [](WindowDescription& d) { d.control_box = false; }, WS_CAPTION, WS_SYSMENU, 0,
     0, true},
    {"NoMinimizeBox", [](WindowDescription& d) { d.minimize_box = false; }, WS_SYSMENU,
     WS_MINIMIZEBOX, 0, 0, true},
    {"MaximizeBox", [](WindowDescription& d) { d.maximize_box = true; }, WS_MAXIMIZEBOX, 0, 0, 0,
     true},
    {"Sizable", [](WindowDescription& d) { d.border = Border::kSizable; }, WS_THICKFRAME, 0, 0, 0,
     true},
    {"AlwaysOnTop", [](WindowDescription& d) { d.always_on_top = true; }, 0, 0, WS_EX_TOPMOST, 0,
     true},
    {"NotInTaskbar", [](WindowDescription& d) { d.in_taskbar = false; }, 0, 0, WS_EX_TOOLWINDOW, 0,
     true},
    {"NotMovable", [](WindowDescription& d) { d.movable = false; }, 0, 0, 0, 0, false},
};

class WindowSettingTest : public WindowTest,
                          public ::testing::WithParamInterface<WindowSettingCase> {};

TEST_P(WindowSettingTest, DrivesTheMadeWindow) {
  const WindowSettingCase& setting = GetParam();
  WindowDescription description = *FindWindowDescription(kMainWindowNumber);
  description.visible = false;  // the fixture's window keeps the focus
  setting.change(description);
  MainWindow* made = MainWindow::Create(description, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(made, nullptr);
  const HWND window = made->hwnd();
  const auto style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
  const auto extended = static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE));
  EXPECT_EQ(style & setting.style_set, setting.style_set) << std::hex << style;
  EXPECT_EQ(style & setting.style_clear, 0u) << std::hex << style;
  EXPECT_EQ(extended & setting.extended_set, setting.extended_set) << std::hex << extended;
  EXPECT_EQ(extended & setting.extended_clear, 0u) << std::hex << extended;
  if ((style & WS_SYSMENU) != 0) {
    const UINT move = GetMenuState(GetSystemMenu(window, FALSE), SC_MOVE, MF_BYCOMMAND);
    EXPECT_EQ(move != static_cast<UINT>(-1), setting.movable);
  }
  DestroyWindow(window);
  PumpMessages();
}

INSTANTIATE_TEST_SUITE_P(MainWindow, WindowSettingTest, ::testing::ValuesIn(kWindowSettingCases),
                         [](const auto& param_info) { return param_info.param.test_name; });

}  // namespace
}  // namespace dorvane::app
