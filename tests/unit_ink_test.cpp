// The ink of a unit: what the command line and the window print for a difference that shows
// nothing by itself.
#include <gtest/gtest.h>

#include <string>

#include "diff/unit_ink.h"
#include "diff/unit_scheme.h"
#include "test_support.h"

namespace dorvane {
namespace {

using testing::Show;

// Names each Ink value for failure messages. The trailing "?" covers a value outside the listed
// enumerators, which the switch would otherwise fall out of.
const char* Name(Ink ink) {
  switch (ink) {
    case Ink::kInk:
      return "ink";
    case Ink::kBlank:
      return "blank";
    case Ink::kZeroWidth:
      return "zero-width";
    case Ink::kControl:
      return "control";
    case Ink::kTab:
      return "tab";
    case Ink::kMalformed:
      return "malformed";
  }
  return "?";
}

// Each row holds one whole unit in its code page and the ink expected for it. In UTF-8, spaces of
// any width are blank, even with a trailing variation selector, but a combining accent after a
// space makes the unit ink. Format marks and combining marks or selectors standing alone are
// zero-width. Tab has its own class apart from the other controls. CR LF as one unit, DEL and C1
// codes are controls. Bytes that cannot start a unit are malformed. The rows for the other pages
// show that the same bytes can be blank in one page and ink in another.
TEST(UnitInkTest, Units) {
  struct Case {
    const char* name;
    uint32_t code_page;
    std::string unit;
    Ink ink;
  } cases[] = {
      {"UTF-8 letter", 65001, "a", Ink::kInk},
      {"UTF-8 space", 65001, " ", Ink::kBlank},
      {"UTF-8 no-break space", 65001, "\xC2\xA0", Ink::kBlank},
      {"UTF-8 ideographic space", 65001, "\xE3\x80\x80", Ink::kBlank},
      {"UTF-8 em space", 65001, "\xE2\x80\x83", Ink::kBlank},
      {"UTF-8 narrow no-break space", 65001, "\xE2\x80\xAF", Ink::kBlank},
      {"UTF-8 space with a variation selector", 65001, " \xEF\xB8\x8F", Ink::kBlank},
      {"UTF-8 space with a combining acute prints the accent", 65001, " \xCC\x81", Ink::kInk},
      {"UTF-8 zero-width space", 65001, "\xE2\x80\x8B", Ink::kZeroWidth},
      {"UTF-8 left-to-right mark", 65001, "\xE2\x80\x8E", Ink::kZeroWidth},
      {"UTF-8 word joiner", 65001, "\xE2\x81\xA0", Ink::kZeroWidth},
      {"UTF-8 invisible plus", 65001, "\xE2\x81\xA4", Ink::kZeroWidth},
      {"UTF-8 byte order mark", 65001, "\xEF\xBB\xBF", Ink::kZeroWidth},
      {"UTF-8 ZWJ alone", 65001, "\xE2\x80\x8D", Ink::kZeroWidth},
      {"UTF-8 variation selector 16 alone", 65001, "\xEF\xB8\x8F", Ink::kZeroWidth},
      {"UTF-8 lone combining acute", 65001, "\xCC\x81", Ink::kZeroWidth},
      {"UTF-8 e with combining acute", 65001, "e\xCC\x81", Ink::kInk},
      {"UTF-8 soft hyphen prints a hyphen", 65001, "\xC2\xAD", Ink::kInk},
      {"UTF-8 TAB", 65001, "\t", Ink::kTab},
      {"UTF-8 ESC", 65001, "\x1B", Ink::kControl},
      {"UTF-8 LF", 65001, "\n", Ink::kControl},
      {"UTF-8 CR LF", 65001, "\r\n", Ink::kControl},
      {"UTF-8 DEL", 65001, "\x7F", Ink::kControl},
      {"UTF-8 C1 NEL", 65001, "\xC2\x85", Ink::kControl},
      {"UTF-8 C1 CSI", 65001, "\xC2\x9B", Ink::kControl},
      {"UTF-8 Latin-1 after C1 is ink", 65001, "\xC2\xA1", Ink::kInk},
      {"UTF-8 malformed byte", 65001, "\xFF", Ink::kMalformed},
      {"UTF-8 lone continuation byte", 65001, "\x80", Ink::kMalformed},
      {"UTF-8 ideograph", 65001, "\xE4\xB8\x80", Ink::kInk},
      {"936 space", 936, " ", Ink::kBlank},
      {"936 ideographic space A1A1", 936, "\xA1\xA1", Ink::kBlank},
      {"936 ideograph", 936, "\xD6\xD0", Ink::kInk},
      {"936 lone lead byte", 936, "\xD6", Ink::kMalformed},
      {"936 TAB", 936, "\t", Ink::kTab},
      {"936 ESC", 936, "\x1B", Ink::kControl},
      {"949 ideographic space A1A1", 949, "\xA1\xA1", Ink::kBlank},
      {"932 ideographic space 8140", 932, "\x81\x40", Ink::kBlank},
      {"932 A1A1 is no space", 932, "\xA1", Ink::kInk},
      {"950 ideographic space A140", 950, "\xA1\x40", Ink::kBlank},
      {"950 A1A1 is a symbol", 950, "\xA1\xA1", Ink::kInk},
      {"1252 no-break space A0", 1252, "\xA0", Ink::kBlank},
      {"1252 euro sign 80", 1252, "\x80", Ink::kInk},
      {"1252 DEL", 1252, "\x7F", Ink::kControl},
      {"ISO 8859-1 C1 byte", 28591, "\x85", Ink::kControl},
      {"ISO 8859-1 no-break space", 28591, "\xA0", Ink::kBlank},
      {"437 no-break space FF", 437, "\xFF", Ink::kBlank},
      {"437 A0 is a letter", 437, "\xA0", Ink::kInk},
      {"US-ASCII A0 is no space", 20127, "\xA0", Ink::kInk},
  };
  for (const Case& c : cases) {
    // The optional is dereferenced unchecked, so every code page in the table must be known to
    // ForCodePage.
    const UnitScheme scheme = *UnitScheme::ForCodePage(c.code_page);
    // UnitInk takes a pointer and a byte count rather than a terminated string, so std::string
    // keeps every byte and size() gives the exact length.
    const Ink ink = UnitInk(c.unit.data(), static_cast<int32_t>(c.unit.size()), scheme);
    // The message adds the shown bytes and both ink names, since the row name alone does not
    // reveal which byte values failed.
    EXPECT_EQ(ink, c.ink) << c.name << " (" << Show(c.unit) << "): " << Name(ink) << ", not "
                          << Name(c.ink);
  }
}

}  // namespace
}  // namespace dorvane
