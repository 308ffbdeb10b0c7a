// Texts: lengths, joins, copies, blanks and one-byte texts, with their ownership rules.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/storage.h"
#include "core/testing.h"
#include "core/text.h"
#include "diff/reference/array.h"
#include "test_support.h"

namespace dorvane {
namespace {

using testing::Bytes;

// ByteLength counts raw bytes up to the terminator, not characters. A two-byte unit adds two, a
// lone lead byte at the end still adds one, and a null pointer gives 0 just as an empty text does.
TEST(ByteLengthTest, CountsBytesBeforeTheTerminator) {
  struct Case {
    const char* name;
    const char* text;
    int32_t length;
  } cases[] = {
      {"no text", nullptr, 0},
      {"empty text", "", 0},
      {"ascii", "abc", 3},
      {"two-byte unit counts two", "a\xD6\xD0", 3},
      {"lone lead byte", "ab\xD6", 3},
  };
  // EXPECT rather than ASSERT lets every row run, and the streamed name identifies the row that
  // failed.
  for (const Case& c : cases) EXPECT_EQ(ByteLength(c.text), c.length) << c.name;
}

// JoinTexts treats a null argument as empty, so even two absent inputs give an empty text rather
// than no text. The result is always a fresh block, never a literal or either input pointer, so
// the caller owns it.
TEST(JoinTextsTest, JoinsInOrderAndAlwaysGivesAFreshBlock) {
  struct Case {
    const char* name;
    const char* first;
    const char* second;
    const char* joined;
  } cases[] = {
      {"two empty texts", "", "", ""},
      {"no text and text", nullptr, "ab", "ab"},
      {"text and no text", "ab", nullptr, "ab"},
      {"both absent", nullptr, nullptr, ""},
      {"plain join", "ab", "cd", "abcd"},
      {"bytes above 0x7F kept", "\xD6", "\xD0", "\xD6\xD0"},
  };
  for (const Case& c : cases) {
    const Text joined = JoinTexts(c.first, c.second);
    // ASSERT ends the test here, so a none result never has its pointer read by the checks below.
    ASSERT_FALSE(joined.IsNone()) << c.name;
    EXPECT_FALSE(IsLiteral(joined.get())) << c.name;
    // The pointer comparisons prove a copy was made even when one side adds nothing. For example,
    // "ab" joined with nullptr still sits at a different address from "ab".
    EXPECT_NE(joined.get(), c.first) << c.name;
    EXPECT_NE(joined.get(), c.second) << c.name;
    EXPECT_EQ(Bytes(joined.get()), c.joined) << c.name;
  }
  // The list form joins any number of parts in order, with the same rule that a null part counts
  // as empty: "a", nothing, "bc" and "" give "abc".
  const Text three = JoinTexts({"a", nullptr, "bc", ""});
  EXPECT_EQ(Bytes(three.get()), "abc");
}

TEST(CopyTextTest, CopiesIntoAFreshBlock) {
  // A null source gives no text. Copying the empty literal gives a separately allocated empty
  // block, so the copy may be written or released.
  EXPECT_TRUE(CopyText(nullptr).IsNone());
  const Text empty = CopyText(kEmptyLiteral);
  ASSERT_FALSE(empty.IsNone());
  EXPECT_NE(empty.get(), kEmptyLiteral);
  EXPECT_STREQ(empty.get(), "");
  // The bytes above 0x7F show that the copy is byte-for-byte. NE compares addresses, while STREQ
  // compares contents.
  const char source[] = "x\xB0\xA1y";
  const Text copy = CopyText(source);
  EXPECT_NE(copy.get(), source);
  EXPECT_STREQ(copy.get(), source);
}

TEST(BlankTextTest, MakesSpacesOrNoText) {
  // A count of zero or below gives no text rather than an empty block.
  EXPECT_TRUE(BlankText(0).IsNone());
  EXPECT_TRUE(BlankText(-5).IsNone());
  EXPECT_EQ(Bytes(BlankText(3).get()), "   ");
  // A large count is met exactly: the length is 10000 and find_first_not_of finds no byte other
  // than a space.
  const Text wide = BlankText(10000);
  ASSERT_EQ(ByteLength(wide), 10000);
  EXPECT_EQ(std::string(wide.get()).find_first_not_of(' '), std::string::npos);
}

// Only the low byte of the code is kept. 265 is 256 + 9 and gives a tab. 256 leaves 0 and so gives
// no text, as code 0 does.
TEST(CharTextTest, TakesTheLowByte) {
  struct Case {
    const char* name;
    int32_t code;
    const char* text;  // nullptr: no text
  } cases[] = {
      {"zero", 0, nullptr},
      {"tab", 9, "\t"},
      {"mark byte", 20, "\x14"},
      {"265 wraps to tab", 265, "\t"},
      {"256 wraps to zero", 256, nullptr},
      {"high byte", 0xD6, "\xD6"},
  };
  for (const Case& c : cases) {
    const Text text = CharText(c.code);
    if (c.text == nullptr) {
      EXPECT_TRUE(text.IsNone()) << c.name;
    } else {
      EXPECT_EQ(Bytes(text.get()), c.text) << c.name;
    }
  }
}

TEST(TextOwnershipTest, EveryBlockIsReleasedOnceAndLiteralsNever) {
  // Counts are taken relative to this start, so blocks left alive by earlier tests do not matter.
  const std::int64_t before = LiveBlockCount();
  {
    Text a = CopyText("abc");
    // The move hands the block to b without allocating, and a is left as no text.
    Text b = std::move(a);
    EXPECT_TRUE(a.IsNone());  // NOLINT(bugprone-use-after-move): moved-from is no text
    b = JoinTexts(b, "d");    // the new value is built from the old one, then the old goes
    EXPECT_STREQ(b.get(), "abcd");
    // Text::Literal wraps a shared literal without allocating, and its null data() means nothing
    // can write through it.
    Text literal = Text::Literal(kSpaceLiteral);
    EXPECT_TRUE(IsLiteral(literal.get()));
    EXPECT_EQ(literal.data(), nullptr);  // a literal is never written
    // Only b owns a block at this point. The "abc" copy was released when b was reassigned, and
    // the literal adds none, so the count is before + 1.
    EXPECT_EQ(LiveBlockCount(), before + 1);
  }
  // Leaving the scope releases b once and does nothing for the literal.
  EXPECT_EQ(LiveBlockCount(), before);
  // ReleaseBlock on null or on either literal does nothing: the count stays the same and both
  // literals keep their contents.
  ReleaseBlock(nullptr);
  ReleaseBlock(kEmptyLiteral);
  ReleaseBlock(kSpaceLiteral);
  EXPECT_EQ(LiveBlockCount(), before);
  EXPECT_STREQ(kSpaceLiteral, " ");
  EXPECT_STREQ(kEmptyLiteral, "");
}

}  // namespace
}  // namespace dorvane
