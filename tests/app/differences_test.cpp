// Finding the differences in the window: a differing unit that leaves no ink (a space, an
// ideographic space, a no-break space) is marked in its cell in the label's colour; Compare
// brings a box's first uncovered unit into view when none is; markers in the margins beside a
// box count the stretches beyond its view; F8 and Shift+F8 go from stretch to stretch. Runs at
// every code page and resolution the window's tests run at.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench_texts.h"
#include "diff/coverage.h"
#include "window_fixture.h"

namespace dorvane::app {
namespace {

// A box's character indexes, as EM_SETSEL and EM_POSFROMCHAR count them: bytes where the box
// counts bytes, else UTF-16 units (one per code-page character).
class BoxCharacters {
 public:
  BoxCharacters(HWND box, const UnitScheme& scheme) : box_(box), text_(WindowText(box)) {
    in_bytes_ = SendMessageA(box, EM_LINELENGTH, 0, 0) == static_cast<LRESULT>(text_.size()) &&
                scheme.kind() != UnitSchemeKind::kUtf8;
    const int length = static_cast<int>(text_.size());
    for (int at = 0, character = 0; at < length;) {
      const int unit = scheme.UnitLength(text_.data(), at, length);
      starts_.push_back(Unit{at, unit, character});
      character += in_bytes_ ? unit : (unit == 4 ? 2 : 1);
      at += unit;
    }
  }
  struct Unit {
    int byte;
    int length;
    int character;
  };
  const std::vector<Unit>& units() const { return starts_; }
  const std::string& text() const { return text_; }
  // The screen columns [left, right) of a unit's cells; right is the next unit's left.
  std::pair<int, int> Columns(std::size_t unit) const {
    const int from = starts_[unit].character;
    const int to = from + (in_bytes_ ? starts_[unit].length : (starts_[unit].length == 4 ? 2 : 1));
    return {X(from), X(to)};
  }
  int X(int character) const {
    const LRESULT position = SendMessageA(box_, EM_POSFROMCHAR, static_cast<WPARAM>(character), 0);
    POINT at{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
    if (position == -1) {
      // Past the last character: where the caret would stand after it.
      const LRESULT last =
          SendMessageA(box_, EM_POSFROMCHAR, static_cast<WPARAM>(character - 1), 0);
      at = POINT{static_cast<short>(LOWORD(last)), static_cast<short>(HIWORD(last))};
      SIZE size{};
      WindowDc dc(box_);
      const auto font = reinterpret_cast<HFONT>(SendMessageA(box_, WM_GETFONT, 0, 0));
      SelectedObject selected(dc.dc(), font);
      GetTextExtentPoint32A(dc.dc(), text_.data() + starts_.back().byte, starts_.back().length,
                            &size);
      at.x += size.cx;
    }
    ClientToScreen(box_, &at);
    return static_cast<int>(at.x);
  }

 private:
  HWND box_;
  std::string text_;
  bool in_bytes_ = false;
  std::vector<Unit> starts_;
};

// Which units of each text the comparison leaves uncovered: no byte covered, by the engine
// itself (diff/coverage.h), not as the window shows it.
std::vector<bool> UncoveredUnits(const BoxCharacters& box, const ByteBuffer& covered) {
  std::vector<bool> uncovered;
  for (const BoxCharacters::Unit& unit : box.units()) {
    bool none = true;
    for (int k = 0; k < unit.length; ++k) none = none && covered.Data()[unit.byte + k] == 0;
    uncovered.push_back(none);
  }
  return uncovered;
}

struct BlankCase {
  const char* test_name;
  std::uint32_t code_page;  // 0: every code page
  const char* first;
  const char* second;
  const char* blank;  // the bytes of the blank unit that must be marked in the first box
};

// Texts in the bytes of the code page they are named for.
const BlankCase kBlankCases[] = {
    {"SpaceBetweenWords", 0, "abc def", "abcdef", " "},
    {"TrailingSpace", 0, "username ", "username", " "},
    {"TwoSpacesInARow", 0, "x  y", "x y", " "},
    // 用户名 and an ideographic space against 用户名 (GBK A1A1).
    {"IdeographicSpaceGbk", 936, "\xD3\xC3\xBB\xA7\xC3\xFB\xA1\xA1", "\xD3\xC3\xBB\xA7\xC3\xFB",
     "\xA1\xA1"},
    // ユーザー名 and an ideographic space against ユーザー名 (Shift JIS 8140).
    {"IdeographicSpaceShiftJis", 932, "\x83\x86\x81\x5B\x83\x55\x81\x5B\x96\xBC\x81\x40",
     "\x83\x86\x81\x5B\x83\x55\x81\x5B\x96\xBC", "\x81\x40"},
    // A no-break space on a single-byte page.
    {"NoBreakSpace", 1252, "caf\xE9\xA0noir", "caf\xE9noir", "\xA0"},
};

class DifferencesTest : public WindowTest {
 protected:
  void SetTexts(const std::string& first, const std::string& second) {
    SetWindowTextA(edit1(), first.c_str());
    SetWindowTextA(edit2(), second.c_str());
    PumpMessages();
  }
  static void ScrollToEnd(HWND box) {
    SendMessageA(box, EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF);
    SendMessageA(box, EM_SCROLLCARET, 0, 0);
  }
  static int FirstVisible(HWND box) {
    return static_cast<int>(SendMessageA(box, EM_GETFIRSTVISIBLELINE, 0, 0));
  }
  static std::pair<DWORD, DWORD> Selection(HWND box) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageA(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }
  // True when the character's cell lies inside the box's text area on the screen.
  static bool InView(HWND box, int character) {
    RECT format{};
    SendMessageA(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    const LRESULT position = SendMessageA(box, EM_POSFROMCHAR, static_cast<WPARAM>(character), 0);
    if (position == -1) return false;
    const int x = static_cast<short>(LOWORD(position));
    return x >= format.left && x < format.right;
  }
  // The coloured pixels of a side's colour in a screen rectangle.
  static int CountColour(const RECT& area, bool (*ink)(std::uint32_t)) {
    if (IsRectEmpty(&area)) return 0;
    const Pixels pixels = CaptureScreen(area);
    int count = 0;
    for (const std::uint32_t p : pixels.data) count += ink(p) ? 1 : 0;
    return count;
  }
  // The margins beside a box in the main window: left of it and right of it.
  std::pair<RECT, RECT> Margins(HWND box) const {
    const RECT outer = ScreenRect(box);
    RECT client{};
    GetClientRect(main_->hwnd(), &client);
    MapWindowPoints(main_->hwnd(), nullptr, reinterpret_cast<POINT*>(&client), 2);
    return {RECT{client.left, outer.top, outer.left, outer.bottom},
            RECT{outer.right, outer.top, client.right, outer.bottom}};
  }
};

class BlankTest : public DifferencesTest, public ::testing::WithParamInterface<BlankCase> {};

// Every uncovered blank unit of the first box has colour in its cell, under the glyph's line;
// no covered unit has any.
TEST_P(BlankTest, MarkedInItsCell) {
  const BlankCase& c = GetParam();
  if (c.code_page != 0 && c.code_page != main_->scheme().code_page()) {
    GTEST_SKIP() << "texts of code page " << c.code_page;
  }
  SetTexts(c.first, c.second);
  Compare();
  const BoxCharacters box(edit1(), main_->scheme());
  const Coverage coverage =
      ComputeCoverage(TextFromBytes(c.first, ByteLength(c.first)),
                      TextFromBytes(c.second, ByteLength(c.second)), main_->scheme());
  const std::vector<bool> uncovered = UncoveredUnits(box, coverage.first);
  const RECT area = ScreenRect(edit1());
  int marked = 0;
  for (std::size_t i = 0; i < box.units().size(); ++i) {
    const auto [left, right] = box.Columns(i);
    const std::string bytes = box.text().substr(static_cast<std::size_t>(box.units()[i].byte),
                                                static_cast<std::size_t>(box.units()[i].length));
    SCOPED_TRACE(testing::Message() << "unit " << i << " at x " << left << ".." << right);
    // A pixel in from each side: the glyphs beside may reach over by antialiasing.
    const RECT cell{left + 1, area.top, right - 1, area.bottom};
    const int colour = CountColour(cell, IsRedInk);
    if (!uncovered[i]) {
      EXPECT_EQ(colour, 0) << "colour over a covered unit";
    } else if (bytes == c.blank) {
      EXPECT_GT(colour, 0) << "an uncovered blank unit without a mark";
      ++marked;
    }
  }
  EXPECT_GT(marked, 0);
}

INSTANTIATE_TEST_SUITE_P(Differences, BlankTest, ::testing::ValuesIn(kBlankCases),
                         [](const auto& param_info) { return param_info.param.test_name; });

// A 600-character URL whose parameter is a token that repeats no run of its own (so that
// every run of it occurs once and the comparison covers it whole), as tracking parameters are;
// the same generator gives both texts.
std::string LongUrl() {
  std::string text = "https://bbs.example.com/forum.php?mod=viewthread&tid=14344644&sid=";
  std::uint32_t state = 20240601;
  while (text.size() < 600) {
    state = state * 1103515245u + 12345u;
    text += "abcdefghijklmnopqrstuvwxyz0123456789"[(state >> 16) % 36];
  }
  return text;
}

// Three differing stretches: around characters 100, 300 and 540 of 600.
std::string LongText(char differing) {
  std::string text = LongUrl();
  for (const std::size_t at : {100u, 300u, 540u}) text.replace(at, 4, 4, differing);
  return text;
}

// Two 600-character URLs that differ only around character 300, both boxes at their ends as
// after a paste: Compare brings the differing characters into view in both boxes, the caret
// before the first of them, with no selection and the focus where it was; the colour stands
// over them.
TEST_F(DifferencesTest, CompareBringsTheFirstDifferenceIntoView) {
  const std::string first = LongUrl();
  std::string second = first;
  second.replace(300, 4, "YYYY");
  SetTexts(first, second);
  ScrollToEnd(edit1());
  ScrollToEnd(edit2());
  SetFocus(edit2());
  PumpMessages();
  ASSERT_FALSE(InView(edit1(), 300));
  // The handler itself, as Enter on a default Compare button would run it: the focus stays in
  // the second box.
  main_->RunHandler(Handler::kCompare);
  PumpMessages();
  EXPECT_EQ(GetFocus(), edit2());
  for (const HWND box : {edit1(), edit2()}) {
    const auto [start, end] = Selection(box);
    EXPECT_EQ(start, end);
    EXPECT_TRUE(InView(box, static_cast<int>(start)));
    EXPECT_GE(start, 297u);
    EXPECT_LE(start, 300u);
  }
  ExpectColourOnTheGlyphsShown();
}

// A box with an uncovered unit in view does not move, nor does its caret.
TEST_F(DifferencesTest, CompareLeavesABoxWithADifferenceInView) {
  SetTexts(LongText('x'), LongText('y'));
  SendMessageA(edit1(), EM_SETSEL, 5, 5);
  ScrollToEnd(edit2());
  PumpMessages();
  const int first_visible = FirstVisible(edit2());
  ASSERT_GT(first_visible, 0);
  Compare();
  EXPECT_EQ(FirstVisible(edit1()), 0);
  EXPECT_EQ(Selection(edit1()), std::make_pair(DWORD{5}, DWORD{5}));
  EXPECT_EQ(FirstVisible(edit2()), first_visible);
}

// Markers beside a box count the stretches beyond its view while the labels show, follow its
// scrolling, and go with the labels.
TEST_F(DifferencesTest, MarkersCountTheStretchesBeyondTheView) {
  SetTexts(LongText('x'), LongText('y'));
  Compare();
  // The box shows its start: the stretch at 100 in view, those at 300 and 540 beyond the right.
  EXPECT_EQ(main_->Label(Side::kFirst)->StretchesBeyond(), (TransLabel::Beyond{0, 2}));
  auto [left1, right1] = Margins(edit1());
  auto [left2, right2] = Margins(edit2());
  EXPECT_EQ(CountColour(left1, IsRedInk), 0);
  EXPECT_GT(CountColour(right1, IsRedInk), 0);
  EXPECT_GT(CountColour(right2, IsAzureInk), 0);
  EXPECT_EQ(CountColour(right1, IsAzureInk), 0);
  // Scrolled to its end, the first box shows the stretch at 540; the other two lie left.
  ScrollToEnd(edit1());
  PumpMessages();
  EXPECT_EQ(main_->Label(Side::kFirst)->StretchesBeyond(), (TransLabel::Beyond{2, 0}));
  EXPECT_GT(CountColour(left1, IsRedInk), 0);
  EXPECT_EQ(CountColour(right1, IsRedInk), 0);
  EXPECT_GT(CountColour(right2, IsAzureInk), 0);
  // Hidden with the labels.
  SendMessageA(label1(), WM_LBUTTONDOWN, 0, 0);
  PumpMessages();
  for (const RECT& margin : {left1, right1, left2, right2}) {
    EXPECT_EQ(CountColour(margin, IsInk), 0);
  }
}

// No stretch beyond the view, no marker: texts that fit their boxes.
TEST_F(DifferencesTest, NoMarkersWhenEveryDifferenceIsInView) {
  Compare();
  EXPECT_EQ(main_->Label(Side::kFirst)->StretchesBeyond(), (TransLabel::Beyond{0, 0}));
  for (const HWND box : {edit1(), edit2()}) {
    const auto [left, right] = Margins(box);
    EXPECT_EQ(CountColour(left, IsInk), 0);
    EXPECT_EQ(CountColour(right, IsInk), 0);
  }
}

// F8 goes to the start of the next stretch and around; Shift+F8 back; each brought into view.
TEST_F(DifferencesTest, F8CyclesThroughTheStretches) {
  SetTexts(LongText('x'), LongText('y'));
  Compare();
  SetFocus(edit1());
  SendMessageA(edit1(), EM_SETSEL, 0, 0);
  const struct {
    bool shift;
    DWORD caret;
  } kSteps[] = {{false, 100}, {false, 300}, {false, 540}, {false, 100},
                {true, 540},  {true, 300},  {true, 100},  {true, 540}};
  for (const auto& step : kSteps) {
    PressKey(VK_F8, step.shift);
    EXPECT_EQ(Selection(edit1()), std::make_pair(step.caret, step.caret))
        << (step.shift ? "Shift+F8" : "F8");
    EXPECT_TRUE(InView(edit1(), static_cast<int>(step.caret)));
  }
  EXPECT_TRUE(IsWindowVisible(label1()));
}

// A stretch farther from the view than the box can be scrolled to by its caret (7000 cells
// away, beyond 16-bit coordinates at every resolution): Compare leaves the caret and the view
// as they were rather than a box scrolled to nowhere, the markers count the stretch, and F8
// leaves the caret where it is.
TEST_F(DifferencesTest, AStretchBeyondTheReachOfTheBoxLeavesItAsItWas) {
  const std::string first = test::MakeLetters(7200, 7);
  std::string second = first;
  second.replace(7000, 4, "####");
  SetTexts(first, second);
  SendMessageA(edit2(), EM_SETSEL, 3, 3);
  PumpMessages();
  Compare();
  EXPECT_EQ(FirstVisible(edit2()), 0);
  EXPECT_EQ(Selection(edit2()), std::make_pair(DWORD{3}, DWORD{3}));
  EXPECT_EQ(main_->Label(Side::kSecond)->StretchesBeyond(), (TransLabel::Beyond{0, 1}));
  SetFocus(edit2());
  PressKey(VK_F8);
  EXPECT_EQ(FirstVisible(edit2()), 0);
  EXPECT_EQ(Selection(edit2()), std::make_pair(DWORD{3}, DWORD{3}));
}

// A box shows its text whether it has the focus or not, a long line of letters and digits in
// turn included (under Wine a line of so many script runs is drawn by the box only while it
// has the focus).
TEST_F(DifferencesTest, ABoxWithoutTheFocusShowsALongLineOfLettersAndDigits) {
  std::string text;
  for (int i = 0; i < 2000; ++i) {
    text += static_cast<char>(i % 2 == 0 ? 'a' + i % 26 : '0' + i % 10);
  }
  SetTexts(text, text);
  SetFocus(edit1());
  PumpMessages();
  RedrawWindow(edit2(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  PumpMessages();
  RECT format{};
  SendMessageA(edit2(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  MapWindowPoints(edit2(), nullptr, reinterpret_cast<POINT*>(&format), 2);
  EXPECT_GT(CountColour(format, IsGlyph), 0) << "the box without the focus shows nothing";
}

// With the labels hidden F8 does nothing.
TEST_F(DifferencesTest, F8DoesNothingWithTheLabelsHidden) {
  SetTexts(LongText('x'), LongText('y'));
  Compare();
  SendMessageA(label1(), WM_LBUTTONDOWN, 0, 0);
  PumpMessages();
  SendMessageA(edit1(), EM_SETSEL, 7, 7);
  PressKey(VK_F8);
  EXPECT_EQ(Selection(edit1()), std::make_pair(DWORD{7}, DWORD{7}));
}

}  // namespace
}  // namespace dorvane::app
