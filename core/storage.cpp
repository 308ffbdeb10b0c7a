// Storage on top of the platform heap and the system's pages, with the literal pool that release
// never touches.
#include "core/storage.h"

#include <cstdint>

#include "core/fatal.h"
#include "core/platform.h"
#include "core/testing.h"

namespace dorvane {
namespace {

std::int64_t g_fail_after = -1;
std::int64_t g_live_blocks = 0;
std::int64_t g_live_bytes = 0;
std::int64_t g_peak_bytes = 0;

// Blocks are bounded so that every length and position inside them stays a 32-bit signed
// integer, as the values promise.
constexpr std::size_t kMaxBlock = static_cast<std::size_t>(INT32_MAX);

// The injected failure, when one is due: every allocation, heap or pages, counts.
void CountAllocation(std::size_t n) {
  if (g_fail_after == 0) {
    g_fail_after = -1;
    FatalReport(Failure::kOutOfMemory, n);
  }
  if (g_fail_after > 0) --g_fail_after;
}

void CountGiven(std::size_t bytes) {
  ++g_live_blocks;
  g_live_bytes += static_cast<std::int64_t>(bytes);
  if (g_live_bytes > g_peak_bytes) g_peak_bytes = g_live_bytes;
}

void CountReleased(std::size_t bytes) {
  --g_live_blocks;
  g_live_bytes -= static_cast<std::int64_t>(bytes);
}

std::size_t Page() {
  static const std::size_t page = platform::PageSize();
  return page;
}

// The whole pages that hold a block of n bytes; an empty block takes one byte, so that it has an
// address of its own inside its pages.
std::size_t Used(std::size_t n) {
  return n == 0 ? 1 : n;
}
std::size_t PageSpan(std::size_t n) {
  return (Used(n) + Page() - 1) & ~(Page() - 1);
}

// The first byte of the pages that hold a block from AllocatePages: the block starts less than
// a page after it.
char* PagesBase(const void* block) {
  const auto address = reinterpret_cast<std::uintptr_t>(block);
  return reinterpret_cast<char*>(address & ~(Page() - 1));
}

// How many bytes of the block's pages, from their base, still hold its first `kept` bytes: up
// to the page boundary at or after them.
std::size_t LiveSpan(const void* block, std::size_t n, std::size_t kept) {
  const auto end = static_cast<std::size_t>(static_cast<const char*>(block) - PagesBase(block)) +
                   (kept < n ? kept : Used(n));
  const std::size_t span = (end + Page() - 1) & ~(Page() - 1);
  return span < PageSpan(n) ? span : PageSpan(n);
}

}  // namespace

void* AllocateBlock(std::size_t n) {
  CountAllocation(n);
  void* block = n <= kMaxBlock ? platform::HeapAllocate(n) : nullptr;
  if (block == nullptr) FatalReport(Failure::kOutOfMemory, n);
  CountGiven(platform::HeapBlockSize(block));
  return block;
}

void ReleaseBlock(const void* block) {
  if (block == nullptr || IsLiteral(block)) return;
  CountReleased(platform::HeapBlockSize(block));
  platform::HeapRelease(const_cast<void*>(block));
}

void* AllocatePages(std::size_t n, std::size_t alignment) {
  CountAllocation(n);
  const std::size_t span = n <= kMaxBlock ? PageSpan(n) : 0;
  void* base = span != 0 ? platform::MapPages(span) : nullptr;
  if (base == nullptr) FatalReport(Failure::kOutOfMemory, n);
  CountGiven(span);
  // The base is page-aligned, so aligning the offset aligns the block; the block ends less
  // than `alignment` bytes before the guard page.
  const std::size_t offset = (span - Used(n)) & ~(alignment - 1);
  return static_cast<char*>(base) + offset;
}

void ReleasePages(const void* block, std::size_t n) {
  ReleasePages(block, n, n);
}

void ReleasePages(const void* block, std::size_t n, std::size_t kept) {
  if (block == nullptr) return;
  CountReleased(LiveSpan(block, n, kept));
  platform::UnmapPages(PagesBase(block), PageSpan(n));
}

void ReleasePagesPast(const void* block, std::size_t n, std::size_t kept, std::size_t keep) {
  const std::size_t live = LiveSpan(block, n, kept);
  const std::size_t still = LiveSpan(block, n, keep);
  if (still >= live) return;
  platform::DecommitPages(PagesBase(block) + still, live - still);
  g_live_bytes -= static_cast<std::int64_t>(live - still);
}

bool IsLiteral(const void* block) {
  const auto address = reinterpret_cast<std::uintptr_t>(block);
  const auto pool = reinterpret_cast<std::uintptr_t>(kLiteralPool);
  return address >= pool && address < pool + sizeof kLiteralPool;
}

void InjectAllocationFailure(std::int64_t successes) {
  g_fail_after = successes;
}

std::int64_t LiveBlockCount() {
  return g_live_blocks;
}

std::int64_t LiveBlockBytes() {
  return g_live_bytes;
}

std::int64_t PeakBlockBytes() {
  return g_peak_bytes;
}

void ResetPeakBlockBytes() {
  g_peak_bytes = g_live_bytes;
}

}  // namespace dorvane
