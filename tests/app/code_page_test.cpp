// The window under the system's ANSI code page: the unit scheme it takes, the captions its
// labels get for texts of that code page, and the UTF-8 scheme, which no prefix here runs
// under, through a window made with it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/code_page.h"
#include "code_page_texts.h"
#include "diff/compare.h"
#include "window_fixture.h"

namespace dorvane::app {
namespace {

struct SchemeCase {
  const char* test_name;
  UINT code_page;
  UnitSchemeKind kind;
  // Bytes and the unit length each starts.
  std::vector<std::pair<int, int>> nominal;
};

const SchemeCase kSchemeCases[] = {
    {"ToolRule936", 936, UnitSchemeKind::kToolDoubleByte, {{0x41, 1}, {0x80, 2}, {0xFF, 2}}},
    // Half-width katakana 0xA1-0xDF are single bytes between the two lead-byte ranges.
    {"ShiftJis932",
     932,
     UnitSchemeKind::kLeadByteTable,
     {{0x80, 1}, {0x81, 2}, {0x9F, 2}, {0xA1, 1}, {0xDF, 1}, {0xE0, 2}, {0xFC, 2}, {0xFD, 1}}},
    {"Korean949",
     949,
     UnitSchemeKind::kLeadByteTable,
     {{0x80, 1}, {0x81, 2}, {0xFE, 2}, {0xFF, 1}}},
    {"Big5950", 950, UnitSchemeKind::kLeadByteTable, {{0x80, 1}, {0x81, 2}, {0xFE, 2}, {0xFF, 1}}},
    {"Latin1252", 1252, UnitSchemeKind::kSingleByte, {{0x80, 1}, {0xE9, 1}, {0xFF, 1}}},
    {"Cyrillic1251", 1251, UnitSchemeKind::kSingleByte, {{0xC0, 1}}},
    // A single-byte code page no table here holds: told by the system.
    {"GreekOem737", 737, UnitSchemeKind::kSingleByte, {{0x80, 1}, {0xE0, 1}}},
    {"Utf8", 65001, UnitSchemeKind::kUtf8, {{0x41, 1}, {0xC3, 2}, {0xE4, 3}, {0xF0, 4}, {0xFF, 1}}},
};

class SchemeTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(SchemeTest, TakenFromTheCodePage) {
  const SchemeCase& expected = kSchemeCases[GetParam()];
  const UnitScheme scheme = SchemeForCodePage(expected.code_page);
  EXPECT_EQ(scheme.kind(), expected.kind);
  EXPECT_EQ(scheme.code_page(), expected.code_page);
  for (const auto& [byte, length] : expected.nominal) {
    EXPECT_EQ(scheme.NominalLength(static_cast<uint8_t>(byte)), length) << std::hex << byte;
  }
}

INSTANTIATE_TEST_SUITE_P(CodePage, SchemeTest,
                         ::testing::Range<std::size_t>(0, std::size(kSchemeCases)),
                         [](const auto& param_info) {
                           return kSchemeCases[param_info.param].test_name;
                         });

// The lead bytes of the double-byte code pages, held or asked for, are the system's own.
TEST(CodePageTest, LeadBytesAreTheSystems) {
  for (UINT code_page : {932u, 949u, 950u, 1361u, 20932u}) {
    CPINFO info{};
    if (!GetCPInfo(code_page, &info) || info.MaxCharSize != 2) continue;
    const UnitScheme scheme = SchemeForCodePage(code_page);
    EXPECT_EQ(scheme.kind(), UnitSchemeKind::kLeadByteTable) << code_page;
    for (int byte = 0; byte <= 0xFF; ++byte) {
      const bool lead = IsDBCSLeadByteEx(code_page, static_cast<BYTE>(byte)) != FALSE;
      EXPECT_EQ(scheme.NominalLength(static_cast<uint8_t>(byte)), lead ? 2 : 1)
          << "code page " << code_page << " byte " << std::hex << byte;
    }
  }
}

TEST_F(WindowTest, TakesTheSchemeOfTheSystemCodePage) {
  const UnitScheme expected = SchemeForCodePage(GetACP());
  EXPECT_EQ(main_->scheme().code_page(), GetACP());
  EXPECT_EQ(main_->scheme().kind(), expected.kind());
  for (int byte = 0; byte <= 0xFF; ++byte) {
    const auto b = static_cast<uint8_t>(byte);
    EXPECT_EQ(main_->scheme().NominalLength(b), expected.NominalLength(b)) << byte;
  }
}

std::size_t CaptionCount() {
  const CodePageTexts* texts = TextsOfThisCodePage();
  return texts != nullptr ? texts->captions.size() : 0;
}

class CaptionTest : public WindowTest, public ::testing::WithParamInterface<std::size_t> {};

// Texts of the system's code page through the window: each label's caption holds the
// uncovered characters of its box at their places, cut as that code page cuts them.
TEST_P(CaptionTest, CutAsTheCodePageCutsTexts) {
  const CaptionCase& expected = TextsOfThisCodePage()->captions[GetParam()];
  SetWindowTextA(edit1(), expected.first);
  SetWindowTextA(edit2(), expected.second);
  Compare();
  for (const auto& [label, wanted] :
       {std::pair{Side::kFirst, expected.caption1}, std::pair{Side::kSecond, expected.caption2}}) {
    const std::string caption = main_->Label(label)->caption().c_str();
    ASSERT_EQ(caption.size(), 10000u);
    const std::string head(wanted);
    EXPECT_EQ(caption.substr(0, head.size()), head);
    EXPECT_EQ(caption.find_first_not_of(' ', head.size()), std::string::npos);
  }
  EXPECT_TRUE(IsWindowVisible(label1()));
}

INSTANTIATE_TEST_SUITE_P(CodePage, CaptionTest, ::testing::Range<std::size_t>(0, CaptionCount()),
                         [](const auto& param_info) {
                           return TextsOfThisCodePage()->captions[param_info.param].test_name;
                         });

// UTF-8, which no prefix here can be made to report as its ANSI code page: a window made with
// the scheme walks its captions in cells, a wide character taking two.
class Utf8WindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    utf8_ = MainWindow::Create(main_->description(), GetModuleHandleA(nullptr), nullptr,
                               UnitScheme::Utf8());
    ASSERT_NE(utf8_, nullptr);
  }
  void TearDown() override {
    if (utf8_ != nullptr) DestroyWindow(utf8_->hwnd());
    WindowTest::TearDown();
  }
  MainWindow* utf8_ = nullptr;
};

TEST_F(Utf8WindowTest, LabelWalksCaptionsInCells) {
  EXPECT_EQ(utf8_->scheme().kind(), UnitSchemeKind::kUtf8);
  TransLabel& label = *utf8_->Label(Side::kFirst);
  // Measured fonts follow the system's code page; the walk only needs a cell width.
  constexpr int kCell = 6;
  label.SetFont(main_->font().get(), kCell);
  // 中 (three bytes, two cells), a space, z, U+1F600 (four bytes, two cells), y.
  label.SetCaption("\xE4\xB8\xAD z\xF0\x9F\x98\x80y");
  struct Expected {
    int clip_cell;  // the first cell the label may draw in
    int start;      // the byte the drawing starts at
    int start_cell;
  };
  const Expected expected[] = {{0, 0, 0}, {1, 0, 0}, {2, 3, 2}, {3, 4, 3},
                               {4, 5, 4}, {5, 5, 4}, {6, 9, 6}};
  for (const Expected& e : expected) {
    const TransLabel::Layout layout{0, RECT{0, 0, 2000, 20}, RECT{e.clip_cell * kCell, 0, 2000, 20},
                                    true};
    const TransLabel::Slice slice = label.VisibleSlice(layout);
    EXPECT_EQ(slice.start, e.start) << "clip at cell " << e.clip_cell;
    EXPECT_EQ(slice.x, e.start_cell * kCell) << "clip at cell " << e.clip_cell;
    EXPECT_EQ(slice.end, 10);
  }
}

// The comparison in the window's UTF-8 scheme: a covered character becomes as many spaces as
// the cells it takes, so that what stays stands over its own characters in a font of cells.
TEST_F(Utf8WindowTest, OverlaysInCells) {
  struct Case {
    const char* first;
    const char* second;
    const char* caption1;
    const char* caption2;
  };
  const Case cases[] = {
      // 中文abc / 中文abd: 中文ab covered, four cells before c and d.
      {"\xE4\xB8\xAD\xE6\x96\x87"
       "abc",
       "\xE4\xB8\xAD\xE6\x96\x87"
       "abd",
       "      c", "      d"},
      // éabc / èabc: the accented letters (two bytes, one cell each) stay.
      {"\xC3\xA9"
       "abc",
       "\xC3\xA8"
       "abc",
       "\xC3\xA9   ", "\xC3\xA8   "},
  };
  for (const Case& c : cases) {
    CompareTexts(c.first, c.second, utf8_->scheme(), *utf8_);
    for (const auto& [label, wanted] :
         {std::pair{Side::kFirst, c.caption1}, std::pair{Side::kSecond, c.caption2}}) {
      const std::string caption = utf8_->Label(label)->caption().c_str();
      const std::string head(wanted);
      EXPECT_EQ(caption.substr(0, head.size()), head) << c.first;
      EXPECT_EQ(caption.find_first_not_of(' ', head.size()), std::string::npos) << c.first;
    }
  }
  // The last overlay's 'c' or 'd' stands in cell 6 for the label, as in the box.
  TransLabel& label = *utf8_->Label(Side::kFirst);
  CompareTexts(cases[0].first, cases[0].second, utf8_->scheme(), *utf8_);
  label.SetFont(main_->font().get(), 6);
  const TransLabel::Layout layout{0, RECT{0, 0, 2000, 20}, RECT{36, 0, 2000, 20}, true};
  const TransLabel::Slice slice = label.VisibleSlice(layout);
  EXPECT_EQ(slice.x, 36);
  EXPECT_EQ(label.caption().c_str()[slice.start], 'c');
}

}  // namespace
}  // namespace dorvane::app
