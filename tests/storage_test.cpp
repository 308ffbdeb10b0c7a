// Work arrays on the heap and on pages of their own: what the counters see, where a block lies
// in its pages, and that an overrun of a large one stops the process.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "core/block_array.h"
#include "core/storage.h"
#include "core/testing.h"

namespace dorvane {
namespace {

std::uintptr_t Address(const void* p) {
  return reinterpret_cast<std::uintptr_t>(p);
}

template <typename T>
void ExpectPageBlock(std::size_t count, const char* name) {
  SCOPED_TRACE(name);
  const std::int64_t blocks = LiveBlockCount();
  const std::int64_t bytes = LiveBlockBytes();
  const std::size_t size = count * sizeof(T);
  constexpr std::size_t kPage = 4096;  // the page of Windows and of Linux on x86
  const auto span = static_cast<std::int64_t>((size + kPage - 1) / kPage * kPage);
  ResetPeakBlockBytes();
  {
    BlockArray<T> array(count);
    ASSERT_EQ(array.size(), count);
    EXPECT_EQ(Address(array.data()) % alignof(T), 0u);
    // The block ends less than one element before the end of its pages, where the guard lies.
    const std::uintptr_t end = Address(array.data() + count);
    EXPECT_LT((kPage - end % kPage) % kPage, alignof(T));
    array.Fill(T{1});  // every byte is there to be written
    EXPECT_EQ(array[count - 1], T{1});
    EXPECT_EQ(LiveBlockCount(), blocks + 1);
    EXPECT_EQ(LiveBlockBytes(), bytes + span);  // whole pages
    BlockArray<T> moved = std::move(array);
    EXPECT_EQ(LiveBlockCount(), blocks + 1);
  }
  EXPECT_EQ(LiveBlockCount(), blocks);
  EXPECT_EQ(LiveBlockBytes(), bytes);
  EXPECT_EQ(PeakBlockBytes(), bytes + span);
}

TEST(BlockArrayTest, LargeArraysTakeWholePagesAndGiveThemBack) {
  ExpectPageBlock<std::uint8_t>(kPageArrayBytes, "bytes, exactly the threshold");
  ExpectPageBlock<std::uint16_t>(kPageArrayBytes / 2 + 1, "halfwords ending inside a page");
  ExpectPageBlock<std::int32_t>(3 * kPageArrayBytes + 5, "words ending inside a page");
  ExpectPageBlock<double>(kPageArrayBytes / 8 + 3, "doubles keep their alignment");
}

TEST(BlockArrayTest, SmallArraysComeFromTheHeap) {
  const std::int64_t blocks = LiveBlockCount();
  const std::int64_t bytes = LiveBlockBytes();
  {
    BlockArray<std::uint8_t> array(kPageArrayBytes - 1);
    array.Fill(7);
    EXPECT_EQ(LiveBlockCount(), blocks + 1);
    // The heap's own size, not whole pages: at most a few words above what was asked.
    EXPECT_GE(LiveBlockBytes() - bytes, static_cast<std::int64_t>(kPageArrayBytes - 1));
    EXPECT_LT(LiveBlockBytes() - bytes, static_cast<std::int64_t>(kPageArrayBytes));
  }
  EXPECT_EQ(LiveBlockCount(), blocks);
  EXPECT_EQ(LiveBlockBytes(), bytes);
}

// An array walked from its end gives back the pages past what it keeps, in steps: the counters
// fall by whole pages each time, the items kept stay, and the rest goes when the array does.
TEST(BlockArrayTest, ArraysWalkedFromTheEndGiveBackThePagesPassed) {
  constexpr std::size_t kPage = 4096;
  const std::int64_t bytes = LiveBlockBytes();
  {
    BlockArray<std::int32_t> array(8 * kPage + 3);  // 32 pages and a part, ending at a page end
    array.Fill(5);
    const std::int64_t whole = LiveBlockBytes() - bytes;
    EXPECT_EQ(whole, static_cast<std::int64_t>(33 * kPage));
    struct Step {
      std::size_t keep;
      std::int64_t live;  // pages still held
    } steps[] = {
        {8 * kPage + 3, 33},  // all kept
        {7 * kPage, 29},      // the block starts 3 items into its first page
        {7 * kPage, 29},      // the same again gives back nothing
        {9 * kPage, 29},      // more than kept: nothing comes back
        {1, 1},
        {0, 1},  // the first page holds the block's start: it stays until the array goes
    };
    for (const Step& step : steps) {
      array.ReleasePast(step.keep);
      EXPECT_EQ(LiveBlockBytes() - bytes, step.live * static_cast<std::int64_t>(kPage))
          << "keep " << step.keep;
    }
    EXPECT_EQ(array[0], 5);
  }
  EXPECT_EQ(LiveBlockBytes(), bytes);
}

// A large array's pages are followed by one that faults: writing past the end ends the process
// at once instead of overwriting something else.
TEST(BlockArrayDeathTest, WritingPastALargeArrayFaults) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        BlockArray<std::int32_t> array(kPageArrayBytes);
        volatile std::int32_t* past = array.data() + array.size();
        *past = 1;
      },
      "");
}

// A page given back is not there any more: touching it ends the process.
TEST(BlockArrayDeathTest, ReadingAPageGivenBackFaults) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        BlockArray<std::int32_t> array(kPageArrayBytes);
        array.ReleasePast(0);
        volatile std::int32_t* last = array.data() + array.size() - 1;
        std::int32_t value = *last;
        (void)value;
      },
      "");
}

}  // namespace
}  // namespace dorvane
