// The window at the screen's resolution: the description's layout scaled from 96 dots per inch,
// a font that keeps its cells, boxes whose text clears their borders, and the overlay standing
// over its characters for single-byte and double-byte texts, scrolled or not; and the same
// after the window is told of a new resolution. One run per resolution, in a Wine prefix made
// for it; DORVANE_TEST_DPI names the resolution the run expects.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/display_font.h"
#include "app/gdi.h"
#include "app/label_window.h"
#include "window_fixture.h"

namespace dorvane::app {
namespace {

// The client area of the main window at 96 dots per inch under Wine's own frame (a 3-pixel
// frame and an 18-pixel caption bar).
constexpr int kClientWidthAt96 = 1383;
constexpr int kClientHeightAt96 = 112;
// The height of the default GUI font at 96 dots per inch, and its icons.
constexpr int kFontHeightAt96 = 12;
constexpr int kBigIconAt96 = 32;
constexpr int kSmallIconAt96 = 16;
// Scaled lengths may differ by rounding and by the system's own metrics.
constexpr int kPlay = 3;

int ExpectedDpi() {
  const char* named = std::getenv("DORVANE_TEST_DPI");
  return named != nullptr ? std::atoi(named) : ScreenDpi();
}

int Scaled(int value, int dpi) {
  return MulDiv(value, dpi, kLayoutDpi);
}

RECT InClient(HWND main, HWND control) {
  RECT rect = ScreenRect(control);
  MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// The part of a screen rectangle that lies on the screen: at high resolutions the window is
// wider than the test display.
RECT OnScreen(const RECT& rect) {
  const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  RECT common{};
  IntersectRect(&common, &rect, &screen);
  return common;
}

int IconWidth(HICON icon) {
  ICONINFO info{};
  if (icon == nullptr || !GetIconInfo(icon, &info)) return 0;
  BITMAP bitmap{};
  const Bitmap colour(info.hbmColor);
  const Bitmap mask(info.hbmMask);
  if (GetObjectA(colour ? colour.get() : mask.get(), sizeof bitmap, &bitmap) == 0) return 0;
  return static_cast<int>(bitmap.bmWidth);
}

class DpiTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (main_ == nullptr) return;
    dpi_ = ExpectedDpi();
  }

  // The window's left edge brought onto the screen, where its boxes' text starts.
  void MoveToScreenLeft() {
    SetWindowPos(main_->hwnd(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpMessages();
  }

  // With client_scaled, the client area too: the system scales the caption bar and the frame
  // by the screen's resolution, not by one the window was told of.
  void ExpectLaidOutAt(int dpi, bool client_scaled) {
    const WindowDescription& description = main_->description();
    const RECT outer = ScreenRect(main_->hwnd());
    EXPECT_NEAR(outer.right - outer.left, Scaled(description.width, dpi), kPlay);
    EXPECT_NEAR(outer.bottom - outer.top, Scaled(description.height, dpi), kPlay);
    RECT client{};
    GetClientRect(main_->hwnd(), &client);
    if (client_scaled) {
      EXPECT_GE(client.right, Scaled(kClientWidthAt96, dpi) - kPlay);
      EXPECT_GE(client.bottom, Scaled(kClientHeightAt96, dpi) - kPlay);
    }
    for (const ControlDescription& control : description.controls) {
      SCOPED_TRACE(testing::Message() << std::hex << control.number);
      const RECT rect = InClient(main_->hwnd(), Control(control.number));
      EXPECT_NEAR(rect.left, Scaled(control.left, dpi), kPlay);
      EXPECT_NEAR(rect.top, Scaled(control.top, dpi), kPlay);
      EXPECT_NEAR(rect.right, Scaled(control.left + control.width, dpi), kPlay);
      EXPECT_NEAR(rect.bottom, Scaled(control.top + control.height, dpi), kPlay);
      if (client_scaled) {
        EXPECT_LE(rect.right, client.right);
        EXPECT_LE(rect.bottom, client.bottom);
      }
    }
    // The font: the default GUI font's height at this resolution, or the even height beside it
    // that keeps full-width characters exactly two cells wide; in cells, on every control.
    const DisplayFont& font = main_->font();
    ASSERT_TRUE(font.in_cells());
    int cell = 0;
    EXPECT_TRUE(MeasureCells(font.get(), main_->scheme(), &cell));
    EXPECT_EQ(cell, font.cell_width());
    LOGFONTA face{};
    ASSERT_NE(GetObjectA(font.get(), sizeof face, &face), 0);
    EXPECT_NEAR(std::abs(face.lfHeight), Scaled(kFontHeightAt96, dpi), 1);
    LOGFONTA button_face{};
    ASSERT_NE(GetObjectA(main_->button_font(), sizeof button_face, &button_face), 0);
    EXPECT_EQ(button_face.lfHeight, face.lfHeight);
    for (const ControlDescription& control : description.controls) {
      if (control.kind == ControlKind::kTransLabel) continue;  // they draw with the boxes' font
      const HFONT expected =
          control.kind == ControlKind::kButton ? main_->button_font() : font.get();
      EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(Control(control.number), WM_GETFONT, 0, 0)),
                expected);
    }
    EXPECT_EQ(
        IconWidth(reinterpret_cast<HICON>(SendMessageA(main_->hwnd(), WM_GETICON, ICON_BIG, 0))),
        Scaled(kBigIconAt96, dpi));
    EXPECT_EQ(
        IconWidth(reinterpret_cast<HICON>(SendMessageA(main_->hwnd(), WM_GETICON, ICON_SMALL, 0))),
        Scaled(kSmallIconAt96, dpi));
  }

  // The rows of a box's client area that hold glyph pixels: none may be the first or the last
  // row, where the text would touch the box's border.
  void ExpectTextClearsBorders(HWND box) {
    RECT client{};
    GetClientRect(box, &client);
    MapWindowPoints(box, nullptr, reinterpret_cast<POINT*>(&client), 2);
    const RECT area = OnScreen(client);
    ASSERT_FALSE(IsRectEmpty(&area));
    const Pixels pixels = CaptureScreen(area);
    int first_row = -1;
    int last_row = -1;
    for (int y = 0; y < pixels.height; ++y) {
      for (int x = 0; x < pixels.width; ++x) {
        if (!IsGlyph(pixels.at(x, y))) continue;
        if (first_row < 0) first_row = y;
        last_row = y;
      }
    }
    ASSERT_GE(first_row, 0) << "no text in the box";
    EXPECT_GT(first_row, 0);
    EXPECT_LT(last_row, pixels.height - 1);
  }

  // Compares and checks each box on the screen: every coloured pixel lies within a pixel of a
  // glyph pixel of the box before Compare. Returns the number of coloured pixels.
  int CompareAndCheckInkOnGlyphs() {
    const RECT area1 = OnScreen(ScreenRect(edit1()));
    const RECT area2 = OnScreen(ScreenRect(edit2()));
    const Pixels before1 = CaptureScreen(area1);
    const Pixels before2 = CaptureScreen(area2);
    Compare();
    return CheckInkOnGlyphs(before1, CaptureScreen(area1), IsRedInk) +
           CheckInkOnGlyphs(before2, CaptureScreen(area2), IsAzureInk);
  }

  // In an unscrolled box, the leftmost colour stands in the cell of the caption's first
  // character: where the box draws that character (EM_POSFROMCHAR), to the pixel.
  void ExpectFirstInkInItsCell(HWND box, Side which, bool (*ink)(std::uint32_t)) {
    const Text& caption = main_->Label(which)->caption();
    const std::string bytes = caption.c_str();
    const std::size_t first = bytes.find_first_not_of(' ');
    ASSERT_NE(first, std::string::npos);
    // The box counts characters in bytes or, under Wine, in UTF-16 units.
    const std::string text = WindowText(box);
    int characters = 0;
    for (std::size_t at = 0; at < first; ++at, ++characters) {
      if (static_cast<unsigned char>(text[at]) > 0x7F) ++at;
    }
    const bool in_bytes =
        SendMessageA(box, EM_LINELENGTH, 0, 0) == static_cast<LRESULT>(text.size());
    const LRESULT position =
        SendMessageA(box, EM_POSFROMCHAR,
                     static_cast<WPARAM>(in_bytes ? static_cast<int>(first) : characters), 0);
    ASSERT_NE(position, -1);
    POINT cell{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
    ClientToScreen(box, &cell);
    const RECT area = OnScreen(ScreenRect(box));
    const Pixels pixels = CaptureScreen(area);
    int leftmost = -1;
    for (int x = 0; x < pixels.width && leftmost < 0; ++x) {
      for (int y = 0; y < pixels.height; ++y) {
        if (ink(pixels.at(x, y))) {
          leftmost = x + area.left;
          break;
        }
      }
    }
    ASSERT_GE(leftmost, 0);
    EXPECT_GE(leftmost, cell.x - 1);
    EXPECT_LT(leftmost, cell.x + main_->font().cell_width());
  }

  int dpi_ = kLayoutDpi;
};

TEST_F(DpiTest, LaidOutAtTheScreensResolution) {
  ASSERT_EQ(main_->dpi(), dpi_);
  ExpectLaidOutAt(dpi_, true);
  const RECT outer = ScreenRect(main_->hwnd());
  EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - (outer.right - outer.left)) / 2);
}

TEST_F(DpiTest, BoxTextClearsTheBorders) {
  MoveToScreenLeft();
  ExpectTextClearsBorders(edit1());
  ExpectTextClearsBorders(edit2());
}

// Told of another resolution while the colour shows, as when moved to another monitor, the
// window takes the suggested rectangle, lays itself out anew and draws the colour over the
// characters where the boxes now show them; and back again.
TEST_F(DpiTest, FollowsANewResolution) {
  const int other = dpi_ == kLayoutDpi ? 144 : kLayoutDpi;
  for (const int dpi : {other, dpi_}) {
    SCOPED_TRACE(dpi);
    Compare();
    const WindowDescription& description = main_->description();
    RECT suggested{0, 0, Scaled(description.width, dpi), Scaled(description.height, dpi)};
    SendMessageA(main_->hwnd(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    PumpMessages();
    EXPECT_EQ(main_->dpi(), dpi);
    const RECT outer = ScreenRect(main_->hwnd());
    EXPECT_EQ(outer.left, 0);
    ExpectLaidOutAt(dpi, dpi == dpi_);
    const RECT area1 = OnScreen(ScreenRect(edit1()));
    const RECT area2 = OnScreen(ScreenRect(edit2()));
    const Pixels shown1 = CaptureScreen(area1);
    const Pixels shown2 = CaptureScreen(area2);
    SendMessageA(label1(), WM_LBUTTONDOWN, 0, 0);
    PumpMessages();
    EXPECT_GT(CheckInkOnGlyphs(CaptureScreen(area1), shown1, IsRedInk) +
                  CheckInkOnGlyphs(CaptureScreen(area2), shown2, IsAzureInk),
              50);
  }
}

struct OverlayCase {
  const char* test_name;
  std::string first;
  std::string second;
  bool scrolled;  // the boxes show the end of a text longer than they are
};

// Long texts of one repeated unit with another unit in every seventh place, a different one in
// each text: only those stand uncovered.
std::string Repeated(const std::string& unit, const std::string& mark, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += i % 7 == 3 ? mark : unit;
  return text;
}

// Code page 936: 中文 (Chinese), 对比 (compare), 测试/测验 (test/quiz), 你好世界 (hello world).
const OverlayCase kOverlayCases[] = {
    {"Ascii", "https://bbs.example/forum.php?tid=14344644&page=1#pid15671752",
     "https://bbs.example/forum.php?tid=14233658&page=1#pid15667666", false},
    {"Gbk",
     "\xD6\xD0\xCE\xC4"
     "abc\xB6\xD4\xB1\xC8\xB2\xE2\xCA\xD4xyz&name=\xC4\xE3\xBA\xC3",
     "\xD6\xD0\xCE\xC4"
     "abd\xB6\xD4\xB1\xC8\xB2\xE2\xD1\xE9xyz&name=\xCA\xC0\xBD\xE7",
     false},
    {"AsciiScrolled", Repeated("q", "a", 600), Repeated("q", "b", 600), true},
    {"GbkScrolled", Repeated("\xD6\xD0", "\xCE\xC4", 300), Repeated("\xD6\xD0", "\xB6\xD4", 300),
     true},
};

class DpiOverlayTest : public DpiTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(DpiOverlayTest, StandsOverItsCharacters) {
  const OverlayCase& texts = kOverlayCases[GetParam()];
  MoveToScreenLeft();
  SetWindowTextA(edit1(), texts.first.c_str());
  SetWindowTextA(edit2(), texts.second.c_str());
  if (texts.scrolled) {
    for (HWND box : {edit1(), edit2()}) {
      SendMessageA(box, EM_SETSEL, 0x7FFF, 0x7FFF);
      SendMessageA(box, EM_SCROLLCARET, 0, 0);
    }
  }
  PumpMessages();
  if (texts.scrolled) {
    ASSERT_GT(SendMessageA(edit1(), EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  }
  EXPECT_GT(CompareAndCheckInkOnGlyphs(), 20);
  if (!texts.scrolled) {
    ExpectFirstInkInItsCell(edit1(), Side::kFirst, IsRedInk);
    ExpectFirstInkInItsCell(edit2(), Side::kSecond, IsAzureInk);
  }
}

INSTANTIATE_TEST_SUITE_P(Dpi, DpiOverlayTest,
                         ::testing::Range<std::size_t>(0, std::size(kOverlayCases)),
                         [](const auto& param_info) {
                           return kOverlayCases[param_info.param].test_name;
                         });

}  // namespace
}  // namespace dorvane::app
