// The window on screens narrower than its description: at creation, after a change of the
// screen and after a change of resolution it lies inside the work area of its monitor, its
// boxes and buttons narrowed by what it lacks (gaps, margins and heights kept), centred there;
// on a screen wide enough every place and size is the description's. The work area is the one a
// test reports through the window's monitor-info seam; the colour must still stand over the
// characters. Runs at every resolution and code page the window's tests run at.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/layout.h"
#include "app/testing.h"
#include "window_fixture.h"

namespace dorvane::app {
namespace {

RECT g_work{};

BOOL WINAPI ReportedMonitorInfo(HMONITOR /*monitor*/, LPMONITORINFO info) {
  info->rcMonitor = g_work;
  info->rcWork = g_work;
  info->dwFlags = MONITORINFOF_PRIMARY;
  return TRUE;
}

struct WorkAreaCase {
  const char* test_name;
  RECT work;  // at 96 dots per inch; scaled to the run's resolution
  bool scaled;
};

// The widths of common screens (the heights kept within the test display, on which the pixels
// are read), one with the taskbar at the left, one too narrow for the controls, and one that is
// wide enough at every resolution tested. A 1920-pixel screen at 150% is 1280 pixels wide at 96
// dots per inch: scaled to the run's resolution.
const WorkAreaCase kWorkAreas[] = {
    {"Laptop1366Wide", {0, 0, 1366, 400}, false},
    {"Laptop1920WideAt150Percent", {0, 0, 1280, 266}, true},
    {"Desktop1920Wide", {0, 0, 1920, 400}, false},
    {"TaskbarAtTheLeft", {62, 0, 1280, 400}, false},
    {"TooNarrowForTheControls", {0, 0, 300, 400}, false},
    {"WideEnough", {0, 0, 2800, 400}, false},
};

int Scaled(int value, int dpi) {
  return MulDiv(value, dpi, kLayoutDpi);
}

RECT ScaledRect(const RECT& rect, int dpi) {
  return RECT{Scaled(rect.left, dpi), Scaled(rect.top, dpi), Scaled(rect.right, dpi),
              Scaled(rect.bottom, dpi)};
}

RECT InClient(HWND main, HWND control) {
  RECT rect = ScreenRect(control);
  MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

class FitTest : public WindowTest, public ::testing::WithParamInterface<WorkAreaCase> {
 protected:
  void SetUp() override {
    const int dpi = ScreenDpi();
    g_work = GetParam().scaled ? ScaledRect(GetParam().work, dpi) : GetParam().work;
    SetMonitorInfoGetter(&ReportedMonitorInfo);
    WindowTest::SetUp();
  }
  void TearDown() override {
    WindowTest::TearDown();
    SetMonitorInfoGetter(nullptr);
  }

  // The window as it must stand for the work area g_work at its resolution.
  void ExpectFitted() {
    const int dpi = main_->dpi();
    const WindowDescription& description = main_->description();
    const int full = Scaled(description.width, dpi);
    const int work_width = static_cast<int>(g_work.right - g_work.left);
    const int narrowing = NeededNarrowing(description, dpi, work_width);
    EXPECT_EQ(main_->narrowing(), narrowing);
    const RECT outer = ScreenRect(main_->hwnd());
    const int width = static_cast<int>(outer.right - outer.left);
    EXPECT_EQ(width, full - narrowing);
    EXPECT_EQ(outer.bottom - outer.top, Scaled(description.height, dpi));
    if (full <= work_width) {
      EXPECT_EQ(narrowing, 0);
    } else if (narrowing == full - work_width) {
      // Narrowed to the work area's width and centred there.
      EXPECT_EQ(outer.left, g_work.left);
      EXPECT_EQ(outer.right, g_work.right);
    } else {
      // Too narrow a screen: the controls keep their least width, the window its left edge.
      EXPECT_EQ(outer.left, g_work.left);
    }
    if (outer.bottom - outer.top <= g_work.bottom - g_work.top) {
      EXPECT_GE(outer.top, g_work.top);
      EXPECT_LE(outer.bottom, g_work.bottom);
    }
    ExpectControlsNarrowedBy(narrowing);
  }

  // Every control where the description puts it at the window's resolution, less its share of
  // the narrowing: the left edges of the first column, the gap between the buttons, the margin
  // on the right and every height as without narrowing.
  void ExpectControlsNarrowedBy(int narrowing) {
    const int dpi = main_->dpi();
    RECT client{};
    GetClientRect(main_->hwnd(), &client);
    const RECT box1 = InClient(main_->hwnd(), edit1());
    const RECT box2 = InClient(main_->hwnd(), edit2());
    const RECT clear = InClient(main_->hwnd(), button2());
    const RECT compare = InClient(main_->hwnd(), button1());
    const RECT over1 = InClient(main_->hwnd(), label1());
    for (const RECT& box : {box1, box2}) {
      EXPECT_EQ(box.left, Scaled(16, dpi));
      EXPECT_EQ(box.right, Scaled(1368, dpi) - narrowing);
    }
    EXPECT_EQ(box1.bottom - box1.top, Scaled(40, dpi) - Scaled(16, dpi));
    EXPECT_EQ(over1.left, Scaled(18, dpi));
    EXPECT_EQ(over1.right - box1.right, Scaled(1376, dpi) - Scaled(1368, dpi));
    EXPECT_EQ(clear.left, Scaled(15, dpi));
    EXPECT_NEAR(compare.left - clear.right, Scaled(726, dpi) - Scaled(656, dpi), 1);
    EXPECT_EQ(compare.right, Scaled(1367, dpi) - narrowing);
    EXPECT_NEAR(clear.right - clear.left, compare.right - compare.left, 1);
    EXPECT_EQ(compare.bottom - compare.top, Scaled(103, dpi) - Scaled(74, dpi));
    for (const HWND control : {edit1(), edit2(), button1(), button2()}) {
      const RECT rect = InClient(main_->hwnd(), control);
      EXPECT_TRUE(IsWindowVisible(control));
      EXPECT_LE(rect.right, client.right);
      EXPECT_GT(rect.right - rect.left, 0);
    }
  }

  // Compare, and each box's colour stands on its glyphs (Compare may have scrolled a narrow box
  // to its first difference).
  void ExpectColourOverTheCharacters() {
    Compare();
    ExpectColourOnTheGlyphsShown();
  }
};

TEST_P(FitTest, MadeInsideTheWorkArea) {
  ExpectFitted();
  if (main_->narrowing() == 0) {
    // The description's place, centred on the screen, where that lies inside the work area;
    // else centred in the work area.
    const RECT outer = ScreenRect(main_->hwnd());
    const int width = static_cast<int>(outer.right - outer.left);
    const int height = static_cast<int>(outer.bottom - outer.top);
    const RECT placed{(GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                      (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0};
    const bool inside = placed.left >= g_work.left && placed.left + width <= g_work.right &&
                        placed.top >= g_work.top && placed.top + height <= g_work.bottom;
    EXPECT_EQ(outer.left,
              inside ? placed.left : g_work.left + (g_work.right - g_work.left - width) / 2);
    EXPECT_EQ(outer.top,
              inside ? placed.top : g_work.top + (g_work.bottom - g_work.top - height) / 2);
  }
  ExpectColourOverTheCharacters();
}

// Made on a wide screen, then the screen changes to this one, and back.
TEST_P(FitTest, FollowsAChangeOfTheScreen) {
  const RECT reported = g_work;
  g_work = RECT{0, 0, 4000, 3000};
  SendMessageA(main_->hwnd(), WM_DISPLAYCHANGE, 32, MAKELPARAM(4000, 3000));
  PumpMessages();
  EXPECT_EQ(main_->narrowing(), 0);
  ExpectControlsNarrowedBy(0);
  g_work = reported;
  SendMessageA(main_->hwnd(), WM_DISPLAYCHANGE, 32, MAKELPARAM(reported.right, reported.bottom));
  PumpMessages();
  ExpectFitted();
  ExpectColourOverTheCharacters();
}

// Told of another resolution, the window fits the work area at that one.
TEST_P(FitTest, FollowsANewResolution) {
  const int start = main_->dpi();
  for (const int dpi : {start == 144 ? 96 : 144, start}) {
    SCOPED_TRACE(dpi);
    const WindowDescription& description = main_->description();
    RECT suggested{g_work.left, g_work.top, g_work.left + Scaled(description.width, dpi),
                   g_work.top + Scaled(description.height, dpi)};
    SendMessageA(main_->hwnd(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    PumpMessages();
    ASSERT_EQ(main_->dpi(), dpi);
    ExpectControlsNarrowedBy(
        NeededNarrowing(description, dpi, static_cast<int>(g_work.right - g_work.left)));
  }
  ExpectFitted();
}

INSTANTIATE_TEST_SUITE_P(Window, FitTest, ::testing::ValuesIn(kWorkAreas),
                         [](const auto& param_info) { return param_info.param.test_name; });

// The narrowing itself, at the resolutions of common screens: the whole width a screen lacks
// goes, the rows give it up in proportion to their controls' widths, and never below the
// controls' least width.
struct NarrowingCase {
  const char* test_name;
  int dpi;
  int work_width;
  int narrowing;
};
const NarrowingCase kNarrowings[] = {
    {"WideEnoughAt96", 96, 1600, 0},
    {"JustWideEnoughAt96", 96, 1389, 0},
    {"OnePixelShortAt96", 96, 1388, 1},
    {"Laptop1366At96", 96, 1366, 23},
    {"Laptop1920At144", 144, 1920, 164},
    {"Laptop1366At144", 144, 1366, 718},
    // 3/4 of the buttons' row, 1282 pixels at 96 dots per inch.
    {"TooNarrowAt96", 96, 200, 961},
};

class NarrowingTest : public ::testing::TestWithParam<NarrowingCase> {};

TEST_P(NarrowingTest, RowsGiveUpTheirShares) {
  const NarrowingCase& c = GetParam();
  const WindowDescription& window = *FindWindowDescription(kMainWindowNumber);
  const int narrowing = NeededNarrowing(window, c.dpi, c.work_width);
  EXPECT_EQ(narrowing, c.narrowing);
  for (const ControlDescription& control : window.controls) {
    SCOPED_TRACE(control.name);
    const RECT full = ControlRect(window, control, c.dpi, 0);
    const RECT narrowed = ControlRect(window, control, c.dpi, narrowing);
    EXPECT_EQ(narrowed.top, full.top);
    EXPECT_EQ(narrowed.bottom, full.bottom);
    EXPECT_LE(narrowed.right - narrowed.left, full.right - full.left);
    EXPECT_GE(4 * (narrowed.right - narrowed.left),
              kNarrowestQuarters * (full.right - full.left) - 4);
    // Whatever stood at the right margin still does.
    if (full.right >= MulDiv(1367, c.dpi, kLayoutDpi)) {
      EXPECT_EQ(full.right - narrowed.right, narrowing);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Window, NarrowingTest, ::testing::ValuesIn(kNarrowings),
                         [](const auto& param_info) { return param_info.param.test_name; });

}  // namespace
}  // namespace dorvane::app
