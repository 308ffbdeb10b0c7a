// The fixture of the window tests: the services and the main window made as at start-up, a
// message pump that goes through the loop's own pre-translation, and screen pixels.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/gdi.h"
#include "app/main_window.h"
#include "app/program.h"
#include "app/testing.h"
#include "app/window_description.h"
#include "gdi_count.h"

namespace dorvane::app {

// Handles every queued message the way the message loop does.
inline void PumpMessages() {
  MSG message{};
  for (int round = 0; round < 4; ++round) {
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) continue;
      HandleLoopMessage(message);
    }
    Sleep(10);
  }
}

// A rectangle of the screen as 0x00RRGGBB pixels, read through a DIB section.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> data;
  std::uint32_t at(int x, int y) const { return data[static_cast<std::size_t>(y) * width + x]; }
};

// A DIB section of 32-bit pixels, top-down; bits gets its pixels.
inline Bitmap MakeDibSection(HDC dc, int width, int height, void** bits) {
  return PixelBitmap(dc, width, height, bits);
}

inline Pixels CaptureScreen(const RECT& area) {
  Pixels pixels;
  pixels.width = area.right - area.left;
  pixels.height = area.bottom - area.top;
  pixels.data.resize(static_cast<std::size_t>(pixels.width) * pixels.height);
  WindowDc screen(nullptr);
  MemoryDc memory;
  void* bits = nullptr;
  Bitmap bitmap = MakeDibSection(memory.dc(), pixels.width, pixels.height, &bits);
  if (screen.dc() == nullptr || memory.dc() == nullptr || !bitmap) {
    ADD_FAILURE() << "the screen cannot be read";
    return pixels;
  }
  SelectedObject selected(memory.dc(), bitmap.get());
  BitBlt(memory.dc(), 0, 0, pixels.width, pixels.height, screen.dc(), area.left, area.top, SRCCOPY);
  GdiFlush();
  const auto* source = static_cast<const std::uint32_t*>(bits);
  for (std::size_t i = 0; i < pixels.data.size(); ++i) pixels.data[i] = source[i] & 0xFFFFFF;
  return pixels;
}

inline int Red(std::uint32_t pixel) {
  return static_cast<int>((pixel >> 16) & 0xFF);
}
inline int Green(std::uint32_t pixel) {
  return static_cast<int>((pixel >> 8) & 0xFF);
}
inline int Blue(std::uint32_t pixel) {
  return static_cast<int>(pixel & 0xFF);
}

// A pixel of a label's colour: red for the first label, azure (more blue than red) for the
// second; antialiased edges count as long as the hue is clear.
inline bool IsRedInk(std::uint32_t p) {
  return Red(p) - std::max(Green(p), Blue(p)) > 60;
}
inline bool IsAzureInk(std::uint32_t p) {
  return Blue(p) - Red(p) > 60;
}
inline bool IsInk(std::uint32_t p) {
  return IsRedInk(p) || IsAzureInk(p);
}
// A pixel of the box's black text, antialiased edges included.
inline bool IsGlyph(std::uint32_t p) {
  return Red(p) + Green(p) + Blue(p) < 3 * 235;
}

// Counts the pixels of `ink` in `after` and fails for every one that does not lie within a pixel
// (the play that antialiasing gives) of a glyph pixel in `before`, the same area before the
// colour was shown.
inline int CheckInkOnGlyphs(const Pixels& before, const Pixels& after, bool (*ink)(std::uint32_t)) {
  int count = 0;
  int stray = 0;
  for (int y = 0; y < after.height; ++y) {
    for (int x = 0; x < after.width; ++x) {
      if (!ink(after.at(x, y))) continue;
      ++count;
      bool near_glyph = false;
      for (int dy = -1; dy <= 1 && !near_glyph; ++dy) {
        for (int dx = -1; dx <= 1 && !near_glyph; ++dx) {
          const int nx = x + dx;
          const int ny = y + dy;
          near_glyph = nx >= 0 && ny >= 0 && nx < before.width && ny < before.height &&
                       IsGlyph(before.at(nx, ny));
        }
      }
      if (!near_glyph) ++stray;
    }
  }
  EXPECT_EQ(stray, 0) << "coloured pixels off the glyphs, of " << count;
  return count;
}

inline RECT ScreenRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

inline std::string WindowText(HWND window) {
  const int length = GetWindowTextLengthA(window);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const int read = GetWindowTextA(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(read > 0 ? read : 0));
  return text;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitialiseServices();
    LoadWindow(kMainWindowNumber);
    main_ = MainWindow::FromHandle(MainWindowHandle());
    ASSERT_NE(main_, nullptr);
    PumpMessages();
  }
  void TearDown() override {
    if (HWND window = MainWindowHandle()) DestroyWindow(window);
    PumpMessages();
  }

  HWND Control(std::uint32_t number) const { return main_->Control(number); }
  HWND edit1() const { return Control(kFirstBoxNumber); }
  HWND edit2() const { return Control(kSecondBoxNumber); }
  HWND label1() const { return Control(kFirstLabelNumber); }
  HWND label2() const { return Control(kSecondLabelNumber); }
  HWND button1() const { return Control(kCompareButtonNumber); }
  HWND button2() const { return Control(kClearButtonNumber); }

  void Compare() {
    SendMessageA(button1(), BM_CLICK, 0, 0);
    PumpMessages();
  }

  // Posts a key to the focused control and lets the loop's pre-translation see it, with the
  // given modifier keys held in the thread's key state.
  void PressKey(WPARAM key, bool shift = false, bool ctrl = false) {
    BYTE state[256]{};
    GetKeyboardState(state);
    state[VK_SHIFT] = shift ? 0x80 : 0;
    state[VK_CONTROL] = ctrl ? 0x80 : 0;
    state[VK_MENU] = 0;
    SetKeyboardState(state);
    HWND target = GetFocus() != nullptr ? GetFocus() : main_->hwnd();
    PostMessageA(target, WM_KEYDOWN, key, 1);
    PumpMessages();
    state[VK_SHIFT] = 0;
    state[VK_CONTROL] = 0;
    SetKeyboardState(state);
  }

  // The colour the boxes show now stands on their glyphs as they show them once the labels are
  // hidden (by a press on the first label), scrolled as they are now.
  void ExpectColourOnTheGlyphsShown() {
    const RECT area1 = ScreenRect(edit1());
    const RECT area2 = ScreenRect(edit2());
    const Pixels shown1 = CaptureScreen(area1);
    const Pixels shown2 = CaptureScreen(area2);
    SendMessageA(label1(), WM_LBUTTONDOWN, 0, 0);
    PumpMessages();
    EXPECT_GT(CheckInkOnGlyphs(CaptureScreen(area1), shown1, IsRedInk), 0);
    EXPECT_GT(CheckInkOnGlyphs(CaptureScreen(area2), shown2, IsAzureInk), 0);
  }

  MainWindow* main_ = nullptr;
};

}  // namespace dorvane::app
