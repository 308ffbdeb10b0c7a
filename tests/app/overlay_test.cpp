// The labels' drawing: into a memory DC, and on the screen over the edit boxes, where every
// coloured pixel must lie on a glyph pixel of the box beneath, for single-byte and double-byte
// texts, scrolled or not, after the box's own repaints and after a new caption.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/gdi.h"
#include "app/label_window.h"
#include "code_page_texts.h"
#include "core/storage.h"
#include "core/testing.h"
#include "window_fixture.h"

namespace dorvane::app {
namespace {

// A white DIB section as large as a label, to paint the label into.
class MemoryCanvas {
 public:
  MemoryCanvas(int width, int height)
      : width_(width),
        height_(height),
        bitmap_(MakeDibSection(dc_.dc(), width, height, reinterpret_cast<void**>(&bits_))),
        selected_(dc_.dc(), bitmap_.get()) {
    if (dc_.dc() == nullptr || !bitmap_) {
      ADD_FAILURE() << "no memory canvas of " << width << " x " << height;
      return;
    }
    for (int i = 0; i < width * height; ++i) bits_[i] = 0xFFFFFF;
  }

  HDC dc() const { return dc_.dc(); }
  std::uint32_t at(int x, int y) const {
    if (bits_ == nullptr) return 0;
    GdiFlush();
    return bits_[y * width_ + x] & 0xFFFFFF;
  }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_;
  int height_;
  MemoryDc dc_;
  std::uint32_t* bits_ = nullptr;  // before bitmap_, which sets it
  Bitmap bitmap_;
  SelectedObject selected_;  // after bitmap_: the bitmap is deselected before it is deleted
};

int CountWindows(HWND root) {
  int count = 1;
  for (HWND child = GetWindow(root, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    count += CountWindows(child);
  }
  return count;
}

class OverlayTest : public WindowTest {
 protected:
  TransLabel& first() { return *main_->Label(Side::kFirst); }

  // The edit box's area on the screen.
  RECT BoxArea(HWND box) { return ScreenRect(box); }

  void SetBoxes(const char* text1, const char* text2) {
    SetWindowTextA(edit1(), text1);
    SetWindowTextA(edit2(), text2);
    PumpMessages();
  }

  // Compares and checks the two boxes on the screen: returns the number of coloured pixels,
  // and fails for every one that does not lie on a glyph pixel of the box before Compare.
  int CompareAndCheckInkOnGlyphs() {
    const RECT area1 = BoxArea(edit1());
    const RECT area2 = BoxArea(edit2());
    const Pixels before1 = CaptureScreen(area1);
    const Pixels before2 = CaptureScreen(area2);
    Compare();
    return CheckInkOnGlyphs(before1, CaptureScreen(area1), IsRedInk) +
           CheckInkOnGlyphs(before2, CaptureScreen(area2), IsAzureInk);
  }

  static int CountInk(const Pixels& pixels) {
    int count = 0;
    for (std::uint32_t pixel : pixels.data) count += IsInk(pixel) ? 1 : 0;
    return count;
  }
};

TEST_F(OverlayTest, FontIsOneOfCells) {
  EXPECT_TRUE(main_->font().in_cells());
  int cell = 0;
  EXPECT_TRUE(MeasureCells(main_->font().get(), main_->scheme(), &cell));
  EXPECT_EQ(cell, main_->font().cell_width());
  // The default GUI font is kept whenever it is one of cells (SimSun on a Chinese Windows).
  int stock_cell = 0;
  const bool stock_in_cells = MeasureCells(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)),
                                           main_->scheme(), &stock_cell);
  EXPECT_EQ(main_->font().is_stock(), stock_in_cells);
  // The boxes and the labels draw with the one font.
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(edit1(), WM_GETFONT, 0, 0)), main_->font().get());
}

struct CellCase {
  const char* test_name;
  const char* caption;
};

// Each caption is painted alone; every byte that is not a space must get colour in its own
// cell and nothing else may. An '&' is a character, not a mnemonic marker. No caption: the
// double-byte (or upper-half) characters of the system's code page.
const CellCase kCellCases[] = {
    {"Letters", " a   b"},
    {"Ampersand", "x&y  &&z"},
    {"CodePageCharacters", nullptr},
    {"Punctuation", "#pid=1;"},
};

class CellTest : public OverlayTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(CellTest, PaintsOnlyTheCellsOfItsCharacters) {
  const char* given = kCellCases[GetParam()].caption;
  ASSERT_TRUE(given != nullptr || TextsOfThisCodePage() != nullptr) << "code page " << GetACP();
  const std::string caption = given != nullptr ? given : TextsOfThisCodePage()->cells;
  main_->SetLabelCaption(Side::kFirst, CopyText(caption.c_str()));
  RECT client{};
  GetClientRect(first().hwnd(), &client);
  MemoryCanvas canvas(client.right, client.bottom);
  first().Paint(canvas.dc(), client);
  const TransLabel::Layout layout = first().ComputeLayout(client);
  const int cell = main_->font().cell_width();
  ASSERT_GT(cell, 0);
  std::vector<int> ink(caption.size() + 1, 0);
  int outside = 0;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      if (!IsRedInk(canvas.at(x, y))) continue;
      const int at = (x - layout.origin_x) / cell;
      if (x < layout.origin_x || at >= static_cast<int>(caption.size()) ||
          caption[static_cast<std::size_t>(at)] == ' ') {
        ++outside;
      } else {
        ++ink[static_cast<std::size_t>(at)];
      }
    }
  }
  EXPECT_EQ(outside, 0);
  const int length = static_cast<int>(caption.size());
  for (int at = 0; at < length;) {
    // A two-byte character may leave one of its two cells blank; the pair must have colour.
    const int unit = main_->scheme().UnitLength(caption.c_str(), at, length);
    int unit_ink = 0;
    for (int k = at; k < at + unit; ++k) unit_ink += ink[static_cast<std::size_t>(k)];
    if (caption[static_cast<std::size_t>(at)] != ' ') {
      EXPECT_GT(unit_ink, 0) << "byte " << at;
    }
    at += unit;
  }
}

INSTANTIATE_TEST_SUITE_P(Overlay, CellTest, ::testing::Range<std::size_t>(0, std::size(kCellCases)),
                         [](const auto& param_info) {
                           return kCellCases[param_info.param].test_name;
                         });

TEST_F(OverlayTest, EmptyCaptionPaintsNothing) {
  RECT client{};
  GetClientRect(first().hwnd(), &client);
  MemoryCanvas canvas(client.right, client.bottom);
  first().Paint(canvas.dc(), client);
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) ASSERT_EQ(canvas.at(x, y), 0xFFFFFFu);
  }
}

TEST_F(OverlayTest, PrintClientPaintsLikePaint) {
  main_->SetLabelCaption(Side::kFirst, CopyText("abc"));
  RECT client{};
  GetClientRect(first().hwnd(), &client);
  MemoryCanvas canvas(client.right, client.bottom);
  SendMessageA(first().hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
  int red = 0;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) red += IsRedInk(canvas.at(x, y)) ? 1 : 0;
  }
  EXPECT_GT(red, 0);
}

// A caption of a megabyte is drawn only as far as the label can show it.
TEST_F(OverlayTest, DrawsOnlyWhatCanBeSeen) {
  Text caption = BlankText(1 << 20);
  caption.data()[(1 << 20) - 1] = 'z';
  main_->SetLabelCaption(Side::kFirst, caption);
  RECT client{};
  GetClientRect(first().hwnd(), &client);
  const TransLabel::Layout layout = first().ComputeLayout(client);
  const TransLabel::Slice slice = first().VisibleSlice(layout);
  EXPECT_EQ(slice.start, 0);
  EXPECT_LE(slice.end - slice.start, client.right / main_->font().cell_width() + 2);
}

TEST_F(OverlayTest, SampleTextsColourOnlyGlyphs) {
  EXPECT_GT(CompareAndCheckInkOnGlyphs(), 50);
}

std::size_t PairCount() {
  const CodePageTexts* texts = TextsOfThisCodePage();
  return texts != nullptr ? texts->pairs.size() : 0;
}

class TextPairTest : public OverlayTest, public ::testing::WithParamInterface<std::size_t> {};

// Pairs of the system's code page: the colour stands over its characters to the pixel.
TEST_P(TextPairTest, ColourOnlyGlyphs) {
  const TextPairCase& pair = TextsOfThisCodePage()->pairs[GetParam()];
  SetBoxes(pair.first, pair.second);
  EXPECT_GT(CompareAndCheckInkOnGlyphs(), 10);
}

INSTANTIATE_TEST_SUITE_P(Overlay, TextPairTest, ::testing::Range<std::size_t>(0, PairCount()),
                         [](const auto& param_info) {
                           return TextsOfThisCodePage()->pairs[param_info.param].test_name;
                         });

// After a long text the box shows its end; the colour follows the box's scroll.
TEST_F(OverlayTest, FollowsTheScrollOfALongText) {
  std::string first(400, 'q');
  std::string second(400, 'q');
  for (int i = 0; i < 400; i += 7) first[static_cast<std::size_t>(i)] = 'a';
  first += "tail-ONE-end";
  second += "tail-TWO-end";
  SetBoxes(first.c_str(), second.c_str());
  for (HWND box : {edit1(), edit2()}) {
    SendMessageA(box, EM_SETSEL, static_cast<WPARAM>(first.size()),
                 static_cast<LPARAM>(first.size()));
    SendMessageA(box, EM_SCROLLCARET, 0, 0);
  }
  PumpMessages();
  ASSERT_GT(SendMessageA(edit1(), EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  EXPECT_GT(CompareAndCheckInkOnGlyphs(), 10);
}

TEST_F(OverlayTest, SurvivesTheBoxRepaintWithoutThickening) {
  Compare();
  const RECT area = BoxArea(edit1());
  const Pixels shown = CaptureScreen(area);
  const int ink = CountInk(shown);
  ASSERT_GT(ink, 0);
  for (int round = 0; round < 3; ++round) {
    InvalidateRect(edit1(), nullptr, TRUE);
    UpdateWindow(edit1());
    PumpMessages();
  }
  const Pixels again = CaptureScreen(area);
  EXPECT_EQ(again.data, shown.data);
}

TEST_F(OverlayTest, NewCaptionWipesTheOld) {
  Compare();
  const RECT area = BoxArea(edit1());
  ASSERT_GT(CountInk(CaptureScreen(area)), 0);
  main_->SetLabelCaption(Side::kFirst, BlankText(10000));
  PumpMessages();
  EXPECT_EQ(CountInk(CaptureScreen(area)), 0);
}

TEST_F(OverlayTest, HidingLeavesNoColour) {
  const RECT area1 = BoxArea(edit1());
  const RECT area2 = BoxArea(edit2());
  const Pixels plain1 = CaptureScreen(area1);
  Compare();
  ASSERT_GT(CountInk(CaptureScreen(area1)), 0);
  SendMessageA(label2(), WM_LBUTTONDOWN, 0, 0);
  SetFocus(edit1());
  PumpMessages();
  EXPECT_EQ(CountInk(CaptureScreen(area1)), 0);
  EXPECT_EQ(CountInk(CaptureScreen(area2)), 0);
  (void)plain1;
}

// Two characters typed at the start of a box while the colour shows: the colour goes, over
// both boxes, rather than stand over the characters that moved under it.
TEST_F(OverlayTest, TypingWipesTheColour) {
  const RECT area1 = BoxArea(edit1());
  const RECT area2 = BoxArea(edit2());
  Compare();
  ASSERT_GT(CountInk(CaptureScreen(area1)), 0);
  SetFocus(edit1());
  SendMessageA(edit1(), EM_SETSEL, 0, 0);
  PostMessageA(edit1(), WM_CHAR, 'a', 1);
  PostMessageA(edit1(), WM_CHAR, 'b', 1);
  PumpMessages();
  EXPECT_EQ(CountInk(CaptureScreen(area1)), 0);
  EXPECT_EQ(CountInk(CaptureScreen(area2)), 0);
}

// Counts the paints and erases that reach the two edit boxes, through a procedure put in front
// of theirs for the life of the object.
class BoxPaintCounter {
 public:
  BoxPaintCounter(HWND box1, HWND box2) : boxes_{box1, box2} {
    current_ = this;
    for (int i = 0; i < 2; ++i) {
      previous_[i] = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrA(boxes_[i], GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure)));
    }
  }
  ~BoxPaintCounter() {
    for (int i = 0; i < 2; ++i) {
      SetWindowLongPtrA(boxes_[i], GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_[i]));
    }
    current_ = nullptr;
  }
  BoxPaintCounter(const BoxPaintCounter&) = delete;
  BoxPaintCounter& operator=(const BoxPaintCounter&) = delete;

  int paints() const { return paints_; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    BoxPaintCounter& self = *current_;
    const int i = window == self.boxes_[0] ? 0 : 1;
    if (message == WM_PAINT || message == WM_ERASEBKGND) ++self.paints_;
    return CallWindowProcA(self.previous_[i], window, message, wparam, lparam);
  }

  static inline BoxPaintCounter* current_ = nullptr;
  HWND boxes_[2];
  WNDPROC previous_[2]{};
  int paints_ = 0;
};

struct QuietCase {
  const char* test_name;
  bool shown_before;  // the labels show the colour of an earlier Compare
  bool new_caption;   // a caption set while shown, rather than Compare
};

// Showing the labels, or giving a shown label a new caption, draws the colour over the box's
// pixels without having the box erase and repaint its text: a box of a megabyte takes a fifth
// of a second to repaint, and shows blank between its erase and its text. The result must
// stand on the glyphs all the same, and the same overlay drawn again must leave the very same
// pixels (text drawn over itself thickens).
const QuietCase kQuietCases[] = {
    {"CompareShowsTheLabels", false, false},
    {"CompareWhileShown", true, false},
    {"NewCaptionWhileShown", true, true},
};

class QuietTest : public OverlayTest, public ::testing::WithParamInterface<QuietCase> {};

TEST_P(QuietTest, NoBoxRepaints) {
  const QuietCase& quiet = GetParam();
  // The press on the button has moved the focus off the box before its click, as by hand.
  SetFocus(button1());
  PumpMessages();
  const RECT area1 = BoxArea(edit1());
  const RECT area2 = BoxArea(edit2());
  const Pixels plain1 = CaptureScreen(area1);
  const Pixels plain2 = CaptureScreen(area2);
  if (quiet.shown_before) Compare();
  const Pixels shown1 = CaptureScreen(area1);
  const Pixels shown2 = CaptureScreen(area2);
  BoxPaintCounter counter(edit1(), edit2());
  if (quiet.new_caption) {
    main_->SetLabelCaption(Side::kFirst, CopyText(first().caption().c_str()));
    PumpMessages();
  } else {
    Compare();
  }
  EXPECT_EQ(counter.paints(), 0);
  const Pixels after1 = CaptureScreen(area1);
  const Pixels after2 = CaptureScreen(area2);
  EXPECT_GT(
      CheckInkOnGlyphs(plain1, after1, IsRedInk) + CheckInkOnGlyphs(plain2, after2, IsAzureInk),
      50);
  if (quiet.shown_before) {
    EXPECT_EQ(after1.data, shown1.data);
    EXPECT_EQ(after2.data, shown2.data);
  }
}

INSTANTIATE_TEST_SUITE_P(Overlay, QuietTest, ::testing::ValuesIn(kQuietCases),
                         [](const auto& param_info) { return param_info.param.test_name; });

TEST_F(OverlayTest, ThousandComparesLeaveGuiResourcesAsTheyWere) {
  Compare();
  const DWORD gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  const DWORD user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
  const auto blocks = LiveBlockCount();
  // The window's own: two edit-box brushes at least.
  const long held = HeldGdiResources();
  EXPECT_GE(held, 2);
  const int windows = CountWindows(main_->hwnd());
  for (int i = 0; i < 1000; ++i) {
    SendMessageA(button1(), BM_CLICK, 0, 0);
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) HandleLoopMessage(message);
  }
  PumpMessages();
  EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdi);
  EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), user);
  EXPECT_EQ(LiveBlockCount(), blocks);
  EXPECT_EQ(HeldGdiResources(), held);
  EXPECT_EQ(CountWindows(main_->hwnd()), windows);
}

}  // namespace
}  // namespace dorvane::app
