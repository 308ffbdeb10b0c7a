// Array records (the step-by-step procedure's) and byte buffers: layout, counts, the index
// checks and release.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "core/byte_buffer.h"
#include "core/storage.h"
#include "core/testing.h"
#include "diff/reference/array.h"
#include "test_support.h"

namespace dorvane {
namespace {

using ArrayDeathTest = testing::FatalPathTest;

// A new array block starts with two 32-bit header words, the first holding 1 and the second the
// element count, followed by one pointer-sized slot per element. For 10000 elements on a 64-bit
// build that is 8 + 8 × 10000 = 80008 bytes.
TEST(ArrayRecordTest, NewArrayHasTheRecordLayout) {
  const ArrayRecord record = NewArray(10000);
  const auto* header = static_cast<const int32_t*>(record.Block());
  EXPECT_EQ(header[0], 1);
  EXPECT_EQ(header[1], 10000);
  EXPECT_EQ(ArrayCount(record), 10000);
  EXPECT_EQ(record.Room(), 10000);
  EXPECT_EQ(ArrayBlockBytes(10000), 8 + sizeof(void*) * 10000);
#if defined(_WIN32) && !defined(_WIN64)
  // In the 32-bit process a text reference takes 4 bytes.
  EXPECT_EQ(ArrayBlockBytes(10000), 40008u);
#endif
  // The slots begin right after the two header words and must all start zeroed. ASSERT stops at
  // the first nonzero byte rather than reporting up to 80000 failures.
  const auto* slots = reinterpret_cast<const unsigned char*>(header + 2);
  for (std::size_t i = 0; i < 10000 * sizeof(ArraySlot); ++i) ASSERT_EQ(slots[i], 0) << i;
}

// A default record has no block, and it counts 0 just as an array made for zero elements does.
TEST(ArrayRecordTest, CountIsZeroForNoRecord) {
  const ArrayRecord none;
  EXPECT_EQ(ArrayCount(none), 0);
  const ArrayRecord empty = NewArray(0);
  EXPECT_EQ(ArrayCount(empty), 0);
}

// Indices are 1-based, so 1 and 10000 are the two ends. Element 2 was never set and reads 0 from
// its zeroed slot.
TEST(ArrayRecordTest, LastElementIsReachableAndElementsAreDistinct) {
  IntArray numbers(NewArray(10000));
  numbers.Set(1, 7);
  numbers.Set(10000, -3);
  EXPECT_EQ(numbers.At(1), 7);
  EXPECT_EQ(numbers.At(10000), -3);
  EXPECT_EQ(numbers.At(2), 0);
}

// Each case runs ArrayElement in a child process. The child must exit with the fatal exit code,
// and its output must match the report text.
TEST_F(ArrayDeathTest, IndexChecksEndTheProcess) {
  struct Case {
    const char* name;
    int32_t room;  // -1: no record
    int32_t size;  // size set in place, or -1 to keep the room
    int32_t index;
    const char* report;
  } cases[] = {
      {"one past the count", 10000, -1, 10001, "index above the element count"},
      {"zero", 10000, -1, 0, "index below 1"},
      {"minus one", 10000, -1, -1, "index below 1"},
      {"most negative", 10000, -1, INT32_MIN, "index below 1"},
      {"no record, index 1", -1, -1, 1, "index above the element count"},
      {"no record, index 0", -1, -1, 0, "index below 1"},
      {"size cut to 3, index 4", 10000, 3, 4, "index above the element count"},
  };
  for (const Case& c : cases) {
    // A negative room selects a record with no block, which counts as 0 elements. Index 1 is then
    // above the count, while index 0 is still below 1.
    ArrayRecord record = c.room < 0 ? ArrayRecord() : NewArray(c.room);
    // A cut size moves the upper bound: with the size set to 3, index 4 fails even though the room
    // is 10000.
    if (c.size >= 0) record.SetSize(c.size);
    EXPECT_EXIT(ArrayElement(record, c.index), ::testing::ExitedWithCode(testing::kFatalExitSeen),
                c.report)
        << c.name;
  }
}

// Each failure kind's text only needs to contain the given phrase.
TEST(ArrayRecordTest, IndexFailureTextNamesEachCheck) {
  struct Case {
    const char* name;
    IndexFailure failure;
    const char* expected_part;
  } cases[] = {
      {"below one", IndexFailure::kBelowOne, "index below 1"},
      {"above count", IndexFailure::kAboveCount, "above the element count"},
  };
  for (const Case& c : cases) {
    const char* text = IndexFailureText(c.failure);
    EXPECT_NE(std::strstr(text, c.expected_part), nullptr) << c.name << ": " << text;
  }
}

// SetSize clamps to the room: 11 on a room of 10 leaves the count at 10, and cutting to 3 leaves
// the room unchanged.
TEST(ArrayRecordTest, SizeSetInPlaceNeverExceedsTheRoom) {
  ArrayRecord record = NewArray(10);
  record.SetSize(3);
  EXPECT_EQ(ArrayCount(record), 3);
  EXPECT_EQ(record.Room(), 10);
  record.SetSize(11);
  EXPECT_EQ(ArrayCount(record), 10);
}

// LiveBlockCount measures allocation before and after, so leaked or doubly freed texts show up as
// a difference.
TEST(TextArrayTest, ReleaseFreesEveryTextAndSkipsEmptyElements) {
  const std::int64_t before = LiveBlockCount();
  {
    TextArray texts(NewArray(5));
    texts.Put(1, CopyText("a"));
    texts.Put(3, CopyText("bc"));
    // Putting into element 3 again releases "bc". The block count then rises by 3 (the record, "a"
    // and "de"), so the literal put at 5 adds no block.
    texts.Put(3, CopyText("de"));  // the replaced element is released
    texts.Put(5, Text::Literal(kSpaceLiteral));
    EXPECT_STREQ(texts.At(3), "de");
    EXPECT_EQ(texts.At(2), nullptr);
    EXPECT_EQ(LiveBlockCount(), before + 3);  // the record and two texts
    // Releasing the array drops its record, so the count reads 0 and a second release finds
    // nothing to free.
    ReleaseTextArray(texts);
    EXPECT_EQ(LiveBlockCount(), before);
    EXPECT_EQ(texts.Count(), 0);
    ReleaseTextArray(texts);  // no record: nothing happens
  }
  EXPECT_EQ(LiveBlockCount(), before);
}

TEST(ByteRecordTest, LayoutAndConversions) {
  // Empty and null texts both give a none record. Otherwise the header holds 1 and the byte
  // length, as array records do.
  EXPECT_TRUE(TextToBytes("").IsNone());
  EXPECT_TRUE(TextToBytes(nullptr).IsNone());
  const ByteRecord ab = TextToBytes("ab");
  const auto* header = static_cast<const int32_t*>(ab.Block());
  EXPECT_EQ(header[0], 1);
  EXPECT_EQ(header[1], 2);
  EXPECT_EQ(std::memcmp(ab.Data(), "ab", 2), 0);

  const ByteRecord none;
  const ByteRecord c = TextToBytes(
      "\xD6\xD0"
      "c");
  // A none record adds nothing when joined: 2 + 0 + 3 gives 5 bytes.
  const ByteRecord joined = ConcatBytes({&ab, &none, &c});
  ASSERT_EQ(joined.Length(), 5);
  EXPECT_EQ(std::memcmp(joined.Data(),
                        "ab\xD6\xD0"
                        "c",
                        5),
            0);
  EXPECT_TRUE(ConcatBytes({&none, &none}).IsNone());
  EXPECT_TRUE(ByteRecord::New(0).IsNone());
  EXPECT_TRUE(ByteBuffer::New(0).IsNone());
}

// The product's byte buffer: a plain array of its length, released once, none for no bytes.
TEST(ByteBufferTest, HoldsItsLengthAndIsReleasedOnce) {
  // Every buffer made in the loop goes out of scope each round, so an unchanged block count shows
  // each was released exactly once.
  const int64_t before = LiveBlockCount();
  struct Case {
    const char* name;
    int32_t length;
    bool none;
  } cases[] = {
      {"one byte", 1, false},
      {"a few", 5, false},
      {"zero", 0, true},
      {"negative", -3, true},
  };
  for (const Case& c : cases) {
    ByteBuffer buffer = ByteBuffer::New(c.length);
    EXPECT_EQ(buffer.IsNone(), c.none) << c.name;
    // A length of zero or below gives none, with length 0 and null data.
    EXPECT_EQ(buffer.Length(), c.none ? 0 : c.length) << c.name;
    EXPECT_EQ(buffer.Data() == nullptr, c.none) << c.name;
    if (c.none) continue;
    std::memset(buffer.Data(), 0xAB, static_cast<std::size_t>(c.length));
    // Moving hands over the bytes, and the moved-from buffer must read as none.
    ByteBuffer moved = std::move(buffer);
    EXPECT_TRUE(buffer.IsNone()) << c.name;  // NOLINT(bugprone-use-after-move)
    ASSERT_EQ(moved.Length(), c.length) << c.name;
    EXPECT_EQ(moved.Data()[c.length - 1], 0xAB) << c.name;
  }
  EXPECT_EQ(LiveBlockCount(), before);
}

}  // namespace
}  // namespace dorvane
