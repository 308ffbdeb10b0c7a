// The main window as made at start-up: geometry, styles, creation and stacking order, the
// handlers, the state of the labels, keys and focus, and SetLabelCaption.
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "window_fixture.h"

namespace dorvane::app {
namespace {

// GetClassNameA writes at most 64 bytes here, so a class name longer than the buffer comes back
// cut short and would fail a comparison with the full name.
std::string ClassOf(HWND window) {
  char name[64]{};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// The outer size is checked in pixels as made, and the place as the screen's centre with integer
// division; on a screen 1920 pixels wide the left edge must be (1920 - 1389) / 2 = 265, the half
// pixel dropped.
TEST_F(WindowTest, CentredAtItsOuterSize) {
  const RECT outer = ScreenRect(main_->hwnd());
  EXPECT_EQ(outer.right - outer.left, 1389);
  EXPECT_EQ(outer.bottom - outer.top, 137);
  EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - 1389) / 2);
  EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - 137) / 2);
  EXPECT_EQ(WindowText(main_->hwnd()), "Dorvane");
  EXPECT_EQ(GetWindow(main_->hwnd(), GW_OWNER), nullptr);
}

TEST_F(WindowTest, MainWindowStyles) {
  // Each wanted bit must be set and each unwanted bit clear; streaming the flag in hex names the
  // one that failed.
  const auto style = static_cast<DWORD>(GetWindowLongA(main_->hwnd(), GWL_STYLE));
  for (DWORD wanted : {DWORD{WS_CAPTION}, DWORD{WS_SYSMENU}, DWORD{WS_MINIMIZEBOX},
                       DWORD{WS_CLIPCHILDREN}, DWORD{WS_VISIBLE}}) {
    EXPECT_EQ(style & wanted, wanted) << std::hex << wanted;
  }
  for (DWORD unwanted :
       {DWORD{WS_THICKFRAME}, DWORD{WS_MAXIMIZEBOX}, DWORD{WS_POPUP}, DWORD{WS_CHILD}}) {
    EXPECT_EQ(style & unwanted, 0u) << std::hex << unwanted;
  }
  // The system adds WS_EX_WINDOWEDGE to every window with a caption; nothing else is asked for.
  const auto extended = static_cast<DWORD>(GetWindowLongA(main_->hwnd(), GWL_EXSTYLE));
  // Masking out only WS_EX_WINDOWEDGE means any other extended bit, asked for or added, fails the
  // check.
  EXPECT_EQ(extended & ~static_cast<DWORD>(WS_EX_WINDOWEDGE), 0u);
  // A class background given as a system colour index plus one is stored as that number, so it is
  // compared as a number and not as a brush handle.
  const auto background = GetClassLongPtrA(main_->hwnd(), GCLP_HBRBACKGROUND);
  EXPECT_EQ(background, COLOR_BTNFACE + 1);
}

// The LPARAM carries a pointer to the caller's counter; returning TRUE keeps EnumWindows going
// through every top-level window.
BOOL CALLBACK CountMainWindow(HWND window, LPARAM counted) {
  if (ClassOf(window) == MainWindow::kClassName) ++*reinterpret_cast<int*>(counted);
  return TRUE;
}

// The top-level windows of the main window's class.
int MainWindowCount() {
  int count = 0;
  // EnumWindows visits top-level windows only, so the controls never count, and a main window left
  // behind by a failed Create would raise the count.
  EnumWindows(&CountMainWindow, reinterpret_cast<LPARAM>(&count));
  return count;
}

// Each of the tool's window classes knows its own windows only.
TEST_F(WindowTest, ObjectsFoundByTheirOwnClassOnly) {
  // The lookup must give back the very object the fixture holds, not merely some window object.
  EXPECT_EQ(MainWindow::FromHandle(main_->hwnd()), main_);
  ASSERT_NE(TransLabel::FromHandle(label1()), nullptr);
  EXPECT_EQ(TransLabel::FromHandle(label1())->hwnd(), label1());
  // Handles of another class, and the null handle, must come back null rather than being read as
  // an object of the wrong class.
  EXPECT_EQ(TransLabel::FromHandle(main_->hwnd()), nullptr);
  for (HWND other : {label1(), edit1(), button1()})
    EXPECT_EQ(MainWindow::FromHandle(other), nullptr);
  EXPECT_EQ(TransLabel::FromHandle(edit2()), nullptr);
  EXPECT_EQ(MainWindow::FromHandle(nullptr), nullptr);
}

// A window whose control cannot be made is not made, and what was made for it goes: its
// icons, fonts and brushes, and the window itself.
TEST_F(WindowTest, FailedMakingLeavesNothingBehind) {
  const WindowDescription& main_description = *FindWindowDescription(kMainWindowNumber);
  // The controls are copied so the last one can be altered without touching the description every
  // other test reads.
  std::vector<ControlDescription> controls(main_description.controls.begin(),
                                           main_description.controls.end());
  controls.back().parent = 0x7FFF0000;  // the first control made lies in no control there is
  WindowDescription description = main_description;
  description.controls = controls;
  description.visible = false;
  // Both counts are taken before the failed Create; equal counts afterwards show that every GDI
  // resource and top-level window it made was given back.
  const long held = HeldGdiResources();
  const int windows = MainWindowCount();
  EXPECT_EQ(MainWindow::Create(description, GetModuleHandleA(nullptr), nullptr), nullptr);
  // Pumping first lets any messages the failed creation posted be handled before the counts are
  // compared.
  PumpMessages();
  EXPECT_EQ(HeldGdiResources(), held);
  EXPECT_EQ(MainWindowCount(), windows);
}

TEST_F(WindowTest, IconsAndFontSet) {
  EXPECT_NE(SendMessageA(main_->hwnd(), WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_NE(SendMessageA(main_->hwnd(), WM_GETICON, ICON_SMALL, 0), 0);
  // The font object is read as a raw HFONT so it can be compared with what WM_GETFONT returns from
  // each box.
  const auto font = reinterpret_cast<HFONT>(main_->font().get());
  ASSERT_NE(font, nullptr);
  for (std::uint32_t number : {kFirstBoxNumber, kSecondBoxNumber}) {
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(Control(number), WM_GETFONT, 0, 0)), font);
  }
  // The buttons keep the display font whenever it can draw their captions (every code page but
  // the single-byte ones here), and always a font that can: the captions read 清空 and 对比,
  // not empty boxes.
  const bool display_font_draws_them = HasGlyphs(font, L"清空对比");
  for (std::uint32_t number : {kCompareButtonNumber, kClearButtonNumber}) {
    const auto button_font =
        reinterpret_cast<HFONT>(SendMessageA(Control(number), WM_GETFONT, 0, 0));
    // The buttons always carry the window's button font; it must be the display font itself only
    // when that font has glyphs for both captions.
    EXPECT_EQ(button_font, main_->button_font());
    if (display_font_draws_them) {
      EXPECT_EQ(button_font, font);
    }
    wchar_t caption[16]{};
    GetWindowTextW(Control(number), caption, 16);
    // The code page is printed because which font the buttons get depends on it.
    EXPECT_TRUE(HasGlyphs(button_font, caption)) << "code page " << GetACP();
  }
}

struct ControlWindowCase {
  const char* test_name;
  std::uint32_t number;
  const char* class_name;
  RECT rect;  // in the main window's client coordinates
  // Compared with WS_VISIBLE masked out, since the labels start hidden while the other controls
  // show.
  DWORD style;
  // Compared exactly: the edit boxes must carry only WS_EX_CLIENTEDGE and the labels only
  // WS_EX_TRANSPARENT.
  DWORD extended_style;
  const wchar_t* text;  // read as UTF-16: the buttons' captions are the same under every code page
};

// The two buttons are equally wide, 1367 - 726 = 641 and 656 - 15 = 641, with a gap of 726 - 656 =
// 70 between them; each label starts 2 pixels right of its box and ends 8 pixels past it.
const ControlWindowCase kControlWindowCases[] = {
    {"Edit1",
     kFirstBoxNumber,
     "Edit",
     {16, 16, 1368, 40},
     WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL,
     WS_EX_CLIENTEDGE,
     L"https://bbs.dorvane.example/forum.php?mod=viewthread&tid=14344644&page=1&ordertype=1"
     L"#pid15671752"},
    {"Edit2",
     kSecondBoxNumber,
     "Edit",
     {16, 45, 1368, 69},
     WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL,
     WS_EX_CLIENTEDGE,
     L"https://bbs.dorvane.example/forum.php?mod=viewthread&tid=14233658&page=1&ordertype=1"
     L"#pid15667666"},
    {"Button1",
     kCompareButtonNumber,
     "Button",
     {726, 74, 1367, 103},
     WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | BS_PUSHBUTTON | BS_MULTILINE | BS_CENTER |
         BS_VCENTER,
     0,
     L"对比"},
    {"Button2",
     kClearButtonNumber,
     "Button",
     {15, 74, 656, 103},
     WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | BS_PUSHBUTTON | BS_MULTILINE | BS_CENTER |
         BS_VCENTER,
     0,
     L"清空"},
    {"Label1",
     kFirstLabelNumber,
     TransLabel::kClassName,
     {18, 17, 1376, 40},
     WS_CHILD | WS_CLIPSIBLINGS,
     WS_EX_TRANSPARENT,
     L""},
    {"Label2",
     kSecondLabelNumber,
     TransLabel::kClassName,
     {18, 45, 1376, 70},
     WS_CHILD | WS_CLIPSIBLINGS,
     WS_EX_TRANSPARENT,
     L""},
};

// The parameter is an index into the table, so the suite can name each case after its row.
class ControlWindowTest : public WindowTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(ControlWindowTest, MadeFromItsDescription) {
  const ControlWindowCase& expected = kControlWindowCases[GetParam()];
  HWND control = Control(expected.number);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(GetParent(control), main_->hwnd());
  // Window class names match without regard to case, so the comparison ignores case as well.
  EXPECT_STRCASEEQ(ClassOf(control).c_str(), expected.class_name);
  RECT rect = ScreenRect(control);
  // A RECT is laid out as two POINTs, so mapping two points from the screen turns the whole
  // rectangle into the main window's client coordinates.
  MapWindowPoints(nullptr, main_->hwnd(), reinterpret_cast<POINT*>(&rect), 2);
  EXPECT_EQ(rect.left, expected.rect.left);
  EXPECT_EQ(rect.top, expected.rect.top);
  EXPECT_EQ(rect.right, expected.rect.right);
  EXPECT_EQ(rect.bottom, expected.rect.bottom);
  const auto style = static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE));
  EXPECT_EQ(style & ~static_cast<DWORD>(WS_VISIBLE), expected.style) << std::hex << style;
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(control, GWL_EXSTYLE)), expected.extended_style);
  wchar_t text[256]{};
  GetWindowTextW(control, text, 256);
  EXPECT_STREQ(text, expected.text);
  // The description's number must be the control's identifier, the one WM_COMMAND and the tests'
  // lookups use.
  EXPECT_EQ(static_cast<std::uint32_t>(GetDlgCtrlID(control)), expected.number);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, ControlWindowTest,
                         ::testing::Range<std::size_t>(0, std::size(kControlWindowCases)),
                         [](const auto& param_info) {
                           return kControlWindowCases[param_info.param].test_name;
                         });

TEST_F(WindowTest, StackedInDescriptionOrder) {
  // Walking from GW_CHILD along GW_HWNDNEXT lists the children from the top of the z-order down,
  // so both labels must lie above the buttons and the boxes.
  const std::vector<HWND> expected = {label2(), label1(), button2(), button1(), edit2(), edit1()};
  std::vector<HWND> stacked;
  for (HWND child = GetWindow(main_->hwnd(), GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    stacked.push_back(child);
  }
  EXPECT_EQ(stacked, expected);
}

TEST_F(WindowTest, AtStartLabelsHiddenFocusInFirstBox) {
  EXPECT_TRUE(IsWindowVisible(main_->hwnd()));
  EXPECT_EQ(GetActiveWindow(), main_->hwnd());
  EXPECT_FALSE(IsWindowVisible(label1()));
  EXPECT_FALSE(IsWindowVisible(label2()));
  for (HWND visible : {edit1(), edit2(), button1(), button2()})
    EXPECT_TRUE(IsWindowVisible(visible));
  EXPECT_EQ(GetFocus(), edit1());
  // At start no caption is set, so nothing is overlaid even once a label shows.
  EXPECT_TRUE(main_->Label(Side::kFirst)->caption().empty());
  EXPECT_TRUE(main_->Label(Side::kSecond)->caption().empty());
}

TEST_F(WindowTest, EditBoxSettingsApplied) {
  for (HWND box : {edit1(), edit2()}) {
    // Both values start at 1, so a box that wrote nothing back would fail the check against 0.
    DWORD start = 1, end = 1;
    SendMessageA(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 0u);
    // 0 asks for the system's maximum, far above the default of 30000.
    EXPECT_GT(static_cast<unsigned>(SendMessageA(box, EM_GETLIMITTEXT, 0, 0)), 0x7FFF0000u);
  }
}

TEST_F(WindowTest, EditBoxColoursAndBrush) {
  // A memory DC stands in for the box's own DC, so the colours the handler sets on it can be read
  // back afterwards.
  MemoryDc memory;
  const HDC dc = memory.dc();
  ASSERT_NE(dc, nullptr);
  // The reply to WM_CTLCOLOREDIT is the brush the box paints its background with; it must be a
  // solid white one.
  const auto brush = reinterpret_cast<HBRUSH>(SendMessageA(main_->hwnd(), WM_CTLCOLOREDIT,
                                                           reinterpret_cast<WPARAM>(dc),
                                                           reinterpret_cast<LPARAM>(edit1())));
  ASSERT_NE(brush, nullptr);
  LOGBRUSH info{};
  ASSERT_NE(GetObjectA(brush, sizeof info, &info), 0);
  EXPECT_EQ(info.lbStyle, static_cast<UINT>(BS_SOLID));
  EXPECT_EQ(info.lbColor, RGB(255, 255, 255));
  EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
  EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
}

// The state table of the labels: each step is an action, then the state it must leave.
enum class Action { kCompare, kPressFirstLabel, kPressSecondLabel, kClear };
// One row of the state table: the actions in order, then whether the labels show and whether their
// captions are set once all have run.
struct LabelStateCase {
  const char* test_name;
  std::vector<Action> actions;
  bool shown_at_end;
  bool captions_set;
};

// Clear after Compare leaves the labels shown because emptying the boxes is the handler's own
// change and not the user's edit; Clear alone leaves them hidden with empty captions.
const LabelStateCase kLabelStateCases[] = {
    {"CompareShows", {Action::kCompare}, true, true},
    {"PressOnFirstHides", {Action::kCompare, Action::kPressFirstLabel}, false, true},
    {"PressOnSecondHides", {Action::kCompare, Action::kPressSecondLabel}, false, true},
    {"CompareAgainShows",
     {Action::kCompare, Action::kPressFirstLabel, Action::kCompare},
     true,
     true},
    {"ClearLeavesThemShown", {Action::kCompare, Action::kClear}, true, true},
    {"ClearLeavesThemHidden", {Action::kClear}, false, false},
};

class LabelStateTest : public WindowTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(LabelStateTest, LabelsChangeTogether) {
  const LabelStateCase& state = kLabelStateCases[GetParam()];
  for (Action action : state.actions) {
    switch (action) {
      case Action::kCompare:
        Compare();
        break;
      case Action::kPressFirstLabel:
        // Sent straight to the label, the press skips hit testing; PressTest covers a press made
        // through the input system.
        SendMessageA(label1(), WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
        break;
      case Action::kPressSecondLabel:
        SendMessageA(label2(), WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
        break;
      case Action::kClear:
        SendMessageA(button2(), BM_CLICK, 0, 0);
        break;
    }
    PumpMessages();
    // After every single step the two labels must agree, never one shown and the other hidden.
    EXPECT_EQ(IsWindowVisible(label1()), IsWindowVisible(label2()));
  }
  // IsWindowVisible returns a BOOL, so it is turned into a bool before comparing with the table.
  EXPECT_EQ(IsWindowVisible(label1()) != FALSE, state.shown_at_end);
  EXPECT_EQ(!main_->Label(Side::kFirst)->caption().empty(), state.captions_set);
  EXPECT_EQ(!main_->Label(Side::kSecond)->caption().empty(), state.captions_set);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, LabelStateTest,
                         ::testing::Range<std::size_t>(0, std::size(kLabelStateCases)),
                         [](const auto& param_info) {
                           return kLabelStateCases[param_info.param].test_name;
                         });

TEST_F(WindowTest, CompareSetsTheOverlaysOfTheSampleTexts) {
  Compare();
  const std::string first = main_->Label(Side::kFirst)->caption().c_str();
  const std::string second = main_->Label(Side::kSecond)->caption().c_str();
  // The caption is always 10000 characters long, far more than either sample text, so positions
  // past the text's end hold spaces.
  ASSERT_EQ(first.size(), 10000u);
  ASSERT_EQ(second.size(), 10000u);
  // Only digits of the texts stand in the overlays, each at its own place.
  const std::string text1 = WindowText(edit1());
  const std::string text2 = WindowText(edit2());
  // Counting the shown characters makes an overlay of nothing but spaces fail the test.
  int shown = 0;
  for (std::size_t i = 0; i < first.size(); ++i) {
    if (first[i] != ' ') {
      ++shown;
      // Asserted and not merely expected, so the next line never reads past the text's end.
      ASSERT_LT(i, text1.size());
      EXPECT_EQ(first[i], text1[i]);
      EXPECT_TRUE(first[i] >= '0' && first[i] <= '9');
    }
    // For the second overlay only the place is checked; the digit rule is checked on the first.
    if (second[i] != ' ') {
      ASSERT_LT(i, text2.size());
      EXPECT_EQ(second[i], text2[i]);
    }
  }
  EXPECT_GT(shown, 0);
  EXPECT_EQ(WindowText(label1()), first);
  EXPECT_EQ(WindowText(label2()), second);
  EXPECT_TRUE(IsWindowVisible(label1()));
  EXPECT_TRUE(IsWindowVisible(label2()));
}

TEST_F(WindowTest, CompareOfEmptyBoxesGivesSpacesOnly) {
  SendMessageA(button2(), BM_CLICK, 0, 0);
  Compare();
  const std::string first = main_->Label(Side::kFirst)->caption().c_str();
  // With both boxes empty the overlays are still the full 10000 characters, every one a space, and
  // the labels still show.
  EXPECT_EQ(first, std::string(10000, ' '));
  EXPECT_EQ(std::string(main_->Label(Side::kSecond)->caption().c_str()), std::string(10000, ' '));
  EXPECT_TRUE(IsWindowVisible(label1()));
}

TEST_F(WindowTest, ClearEmptiesBothBoxes) {
  SendMessageA(button2(), BM_CLICK, 0, 0);
  EXPECT_EQ(WindowText(edit1()), "");
  EXPECT_EQ(WindowText(edit2()), "");
}

struct DoubleClickCase {
  const char* test_name;
  std::uint32_t clicked;
  std::uint32_t emptied;
  std::uint32_t kept;
};

const DoubleClickCase kDoubleClickCases[] = {
    {"FirstBox", kFirstBoxNumber, kFirstBoxNumber, kSecondBoxNumber},
    {"SecondBox", kSecondBoxNumber, kSecondBoxNumber, kFirstBoxNumber},
};

class DoubleClickTest : public WindowTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(DoubleClickTest, EmptiesThatBoxOnly) {
  const DoubleClickCase& click = kDoubleClickCases[GetParam()];
  const std::string kept = WindowText(Control(click.kept));
  // The double click lands at (30, 8), inside the box's client area, and is sent directly to the
  // box.
  SendMessageA(Control(click.clicked), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(30, 8));
  PumpMessages();
  EXPECT_EQ(WindowText(Control(click.emptied)), "");
  EXPECT_EQ(WindowText(Control(click.kept)), kept);
  // Compare never ran in this test, so the labels must still be hidden; the double click must not
  // show them.
  EXPECT_FALSE(IsWindowVisible(label1()));
}

INSTANTIATE_TEST_SUITE_P(MainWindow, DoubleClickTest,
                         ::testing::Range<std::size_t>(0, std::size(kDoubleClickCases)),
                         [](const auto& param_info) {
                           return kDoubleClickCases[param_info.param].test_name;
                         });

struct PressCase {
  const char* test_name;
  std::uint32_t pressed;
  std::uint32_t focused;
};

const PressCase kPressCases[] = {
    {"FirstLabel", kFirstLabelNumber, kFirstBoxNumber},
    {"SecondLabel", kSecondLabelNumber, kSecondBoxNumber},
};

class PressTest : public WindowTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(PressTest, HidesBothAndFocusesTheBoxBeneath) {
  const PressCase& press = kPressCases[GetParam()];
  Compare();
  // The focus is moved away first, so finding it in the box afterwards shows the press put it
  // there.
  SetFocus(button1());
  const std::string text1 = WindowText(edit1());
  const std::string text2 = WindowText(edit2());
  // A real press through the input system: it must reach the label, not the box beneath.
  RECT label = ScreenRect(Control(press.pressed));
  // The cursor goes 40 pixels in from the label's left edge, halfway down, which lies over the box
  // beneath.
  SetCursorPos(label.left + 40, (label.top + label.bottom) / 2);
  INPUT inputs[2]{};
  inputs[0].type = inputs[1].type = INPUT_MOUSE;
  inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  // Without MOUSEEVENTF_MOVE the zero coordinates are ignored, so both the press and the release
  // happen at the cursor placed above.
  SendInput(2, inputs, sizeof(INPUT));
  PumpMessages();
  EXPECT_FALSE(IsWindowVisible(label1()));
  EXPECT_FALSE(IsWindowVisible(label2()));
  EXPECT_EQ(GetFocus(), Control(press.focused));
  // The press only hides and focuses; neither box's text may change.
  EXPECT_EQ(WindowText(edit1()), text1);
  EXPECT_EQ(WindowText(edit2()), text2);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, PressTest,
                         ::testing::Range<std::size_t>(0, std::size(kPressCases)),
                         [](const auto& param_info) {
                           return kPressCases[param_info.param].test_name;
                         });

// Edits of the user while the colour shows: each must hide both labels and leave the focus in
// the box and the caret where the edit put it (-1: not looked at).
enum class Edit { kType, kPaste, kCut, kDelete, kUndo, kImeCharacter, kTextSetFromOutside };
struct EditCase {
  const char* test_name;
  std::uint32_t box;
  Edit edit;
  // The position where the caret must stand after the edit, the selection being empty; -1 skips
  // that check.
  int caret;
};

const EditCase kEditCases[] = {
    {"TypeIntoFirst", kFirstBoxNumber, Edit::kType, 2},
    {"TypeIntoSecond", kSecondBoxNumber, Edit::kType, 2},
    {"Paste", kFirstBoxNumber, Edit::kPaste, 3},
    {"Cut", kSecondBoxNumber, Edit::kCut, 0},
    {"Delete", kFirstBoxNumber, Edit::kDelete, 0},
    {"Undo", kSecondBoxNumber, Edit::kUndo, -1},
    {"ImeCharacter", kFirstBoxNumber, Edit::kImeCharacter, 1},
    {"TextSetFromOutside", kSecondBoxNumber, Edit::kTextSetFromOutside, -1},
};

class EditTest : public WindowTest, public ::testing::WithParamInterface<std::size_t> {
 protected:
  // The text is copied with its terminator into movable global memory; once SetClipboardData takes
  // it, the clipboard owns it, so it is not freed here.
  static void PutOnClipboard(HWND owner, const char* text) {
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    const std::size_t size = std::strlen(text) + 1;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(memory), text, size);
    GlobalUnlock(memory);
    SetClipboardData(CF_TEXT, memory);
    CloseClipboard();
  }
};

TEST_P(EditTest, HidesBothLabelsAndKeepsFocusAndCaret) {
  const EditCase& edit = kEditCases[GetParam()];
  HWND box = Control(edit.box);
  // The character is typed before Compare, so the undo has something to revert and reverts it
  // while the labels show.
  if (edit.edit == Edit::kUndo) {
    // Something to undo, typed while the labels are hidden.
    SetFocus(box);
    PostMessageA(box, WM_CHAR, 'q', 1);
    PumpMessages();
  }
  Compare();
  ASSERT_TRUE(IsWindowVisible(label1()));
  SetFocus(box);
  // The caret goes to the start, or for Cut the first five characters are selected; from there
  // typing x and y leaves the caret at 2, pasting zzz at 3, and the IME character at 1.
  SendMessageA(box, EM_SETSEL, 0, edit.edit == Edit::kCut ? 5 : 0);
  const std::string before = WindowText(box);
  switch (edit.edit) {
    case Edit::kType:
      PostMessageA(box, WM_CHAR, 'x', 1);
      PostMessageA(box, WM_CHAR, 'y', 1);
      break;
    case Edit::kPaste:
      PutOnClipboard(main_->hwnd(), "zzz");
      SendMessageA(box, WM_PASTE, 0, 0);
      break;
    case Edit::kCut:
      SendMessageA(box, WM_CUT, 0, 0);
      break;
    case Edit::kDelete:
      PressKey(VK_DELETE);
      break;
    case Edit::kUndo:
      SendMessageA(box, WM_UNDO, 0, 0);
      break;
    case Edit::kImeCharacter:
      PostMessageA(box, WM_IME_CHAR, 'k', 1);
      break;
    case Edit::kTextSetFromOutside:
      SetWindowTextA(box, "set from outside");
      break;
  }
  PumpMessages();
  // Each edit must really change the text, or the hidden labels would prove nothing about edits.
  EXPECT_NE(WindowText(box), before);
  EXPECT_FALSE(IsWindowVisible(label1()));
  EXPECT_FALSE(IsWindowVisible(label2()));
  EXPECT_EQ(GetFocus(), box);
  if (edit.caret >= 0) {
    // 99 is preset so that a reply that wrote nothing cannot pass for the expected caret.
    DWORD start = 99, end = 99;
    SendMessageA(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, static_cast<DWORD>(edit.caret));
    EXPECT_EQ(end, static_cast<DWORD>(edit.caret));
  }
}

INSTANTIATE_TEST_SUITE_P(MainWindow, EditTest,
                         ::testing::Range<std::size_t>(0, std::size(kEditCases)),
                         [](const auto& param_info) {
                           return kEditCases[param_info.param].test_name;
                         });

TEST_F(WindowTest, CaretMovesLeaveTheLabelsShown) {
  Compare();
  SetFocus(edit1());
  // Home, Right and End move the caret without changing the text, so they are not edits and the
  // labels stay.
  for (WPARAM key : {WPARAM{VK_HOME}, WPARAM{VK_RIGHT}, WPARAM{VK_END}}) PressKey(key);
  EXPECT_TRUE(IsWindowVisible(label1()));
  EXPECT_TRUE(IsWindowVisible(label2()));
}

// The handlers' own changes of the texts are not the user's edits: the labels stay shown with
// their captions.
TEST_F(WindowTest, HandlersThatSetTextsLeaveTheLabelsShown) {
  Compare();
  const std::string caption1 = main_->Label(Side::kFirst)->caption().c_str();
  for (Handler handler :
       {Handler::kDoubleClickFirstBox, Handler::kDoubleClickSecondBox, Handler::kClear}) {
    // Handlers run directly, as the window runs them, so any hiding would come from their own text
    // changes.
    main_->RunHandler(handler);
    PumpMessages();
    EXPECT_TRUE(IsWindowVisible(label1()));
    EXPECT_TRUE(IsWindowVisible(label2()));
  }
  EXPECT_EQ(WindowText(edit1()), "");
  EXPECT_EQ(WindowText(edit2()), "");
  // The handlers may empty both boxes but must leave the captions as Compare set them.
  EXPECT_EQ(main_->Label(Side::kFirst)->caption().c_str(), caption1);
  // After them, the user's own edit still hides the labels.
  SetFocus(edit1());
  PostMessageA(edit1(), WM_CHAR, 'x', 1);
  PumpMessages();
  EXPECT_FALSE(IsWindowVisible(label1()));
}

TEST_F(WindowTest, TabCycleOrder) {
  const std::vector<HWND> expected = {edit1(), edit2(), button1(), button2()};
  // The labels are absent from the cycle, so Tab never stops on them.
  EXPECT_EQ(main_->TabCycle(), expected);
}

TEST_F(WindowTest, TabMovesForwardAndWraps) {
  // Five presses from the first box pass through every control and wrap past the Clear button back
  // to both boxes.
  const std::vector<HWND> expected = {edit2(), button1(), button2(), edit1(), edit2()};
  ASSERT_EQ(GetFocus(), edit1());
  for (HWND next : expected) {
    PressKey(VK_TAB);
    EXPECT_EQ(GetFocus(), next);
  }
}

TEST_F(WindowTest, ShiftTabMovesBackwardAndWraps) {
  // Shift+Tab walks the same cycle backwards, from the first box round to the Clear button.
  const std::vector<HWND> expected = {button2(), button1(), edit2(), edit1(), button2()};
  ASSERT_EQ(GetFocus(), edit1());
  for (HWND next : expected) {
    PressKey(VK_TAB, /*shift=*/true);
    EXPECT_EQ(GetFocus(), next);
  }
}

TEST_F(WindowTest, CtrlTabIsLeftToTheControl) {
  // A hand-made key-down for Tab on the first box lets PreTranslateMessage be asked directly,
  // without the message loop.
  MSG message{main_->Control(kFirstBoxNumber), WM_KEYDOWN, VK_TAB, 1, 0, {0, 0}};
  BYTE state[256]{};
  GetKeyboardState(state);
  // The high bit marks Ctrl as held in this thread's keyboard state, which is where key-state
  // queries look.
  state[VK_CONTROL] = 0x80;
  SetKeyboardState(state);
  // With Ctrl held the Tab is left to the control; without it the window takes the Tab itself.
  EXPECT_FALSE(main_->PreTranslateMessage(message));
  // The state is reset before the next check so Ctrl does not stay held for the tests that follow.
  state[VK_CONTROL] = 0;
  SetKeyboardState(state);
  EXPECT_TRUE(main_->PreTranslateMessage(message));
}

TEST_F(WindowTest, EnterClicksNothing) {
  Compare();
  // The labels are hidden first, so their showing again after Enter would mean Compare had run.
  SendMessageA(label1(), WM_LBUTTONDOWN, 0, 0);
  SetFocus(button1());
  const std::string text1 = WindowText(edit1());
  PressKey(VK_RETURN);
  EXPECT_FALSE(IsWindowVisible(label1()));  // Compare did not run
  SetFocus(edit1());
  PressKey(VK_RETURN);
  // Enter in a single-line box adds nothing to its text and moves no focus.
  EXPECT_EQ(WindowText(edit1()), text1);
  EXPECT_EQ(GetFocus(), edit1());
  EXPECT_FALSE(IsWindowVisible(label1()));
}

TEST_F(WindowTest, EscapeClosesTheWindow) {
  HWND window = main_->hwnd();
  PressKey(VK_ESCAPE);
  EXPECT_FALSE(IsWindow(window));
  // Escape must both destroy the window and leave no window of the tool behind.
  EXPECT_FALSE(ToolWindowExists());
}

TEST_F(WindowTest, FocusComesBackAfterDeactivation) {
  // The focus is put on a control other than the first box, so finding it there afterwards shows
  // the window restored it rather than falling back to its start.
  SetFocus(button2());
  HWND other = CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                               nullptr, nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  SetActiveWindow(other);
  PumpMessages();
  SetActiveWindow(main_->hwnd());
  PumpMessages();
  EXPECT_EQ(GetFocus(), button2());
  DestroyWindow(other);
}

TEST_F(WindowTest, SetLabelCaptionKeepsACopyAndVisibility) {
  {
    Text caption = CopyText("  12 ");
    // The caption is made in an inner scope and dies at its close; the label must keep a copy of
    // its own.
    main_->SetLabelCaption(Side::kFirst, caption);
  }  // the caller's text is gone; the label's copy stays
  EXPECT_STREQ(main_->Label(Side::kFirst)->caption().c_str(), "  12 ");
  EXPECT_EQ(WindowText(label1()), "  12 ");
  EXPECT_TRUE(main_->Label(Side::kSecond)->caption().empty());
  // Setting a caption shows nothing by itself while the labels are hidden.
  EXPECT_FALSE(IsWindowVisible(label1()));
  Compare();
  main_->SetLabelCaption(Side::kSecond, CopyText("x"));
  // Once Compare has shown the labels, setting a caption keeps them shown.
  EXPECT_TRUE(IsWindowVisible(label2()));
  EXPECT_STREQ(main_->Label(Side::kSecond)->caption().c_str(), "x");
}

TEST_F(WindowTest, WindowGoneEndsTheLoop) {
  HWND window = main_->hwnd();
  // The close is posted before the loop starts, so the loop is what handles it, and the loop ends
  // only once the window's destruction brings the quit message.
  PostMessageA(window, WM_CLOSE, 0, 0);
  RunMessageLoop();  // returns only through the quit message
  EXPECT_FALSE(IsWindow(window));
}

}  // namespace
}  // namespace dorvane::app
