// The platform layer on systems other than Windows: the C heap, whole pages from mmap and
// standard error.
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/platform.h"

namespace dorvane::platform {

void* HeapAllocate(std::size_t n) noexcept {
  return std::malloc(n == 0 ? 1 : n);
}

void HeapRelease(void* block) noexcept {
  std::free(block);
}

std::size_t HeapBlockSize(const void* block) noexcept {
  return malloc_usable_size(const_cast<void*>(block));
}

std::size_t PageSize() noexcept {
  return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// The size of a huge page on x86-64 and most other systems Linux runs on.
constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

void* MapPages(std::size_t bytes) noexcept {
  const std::size_t guard = PageSize();
  if (bytes > SIZE_MAX - guard) return nullptr;
  // Arrays of a huge page or more start at a huge-page boundary, so that huge pages can back
  // all of them rather than the whole huge pages that happen to lie inside: the extra room
  // reserved for that is given back at once.
  const std::size_t slack = bytes >= kHugePageBytes ? kHugePageBytes : 0;
  if (bytes + guard > SIZE_MAX - slack) return nullptr;
  char* const reserved = static_cast<char*>(mmap(
      nullptr, bytes + guard + slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  if (reserved == MAP_FAILED) return nullptr;
  const std::size_t head =
      slack == 0 ? 0 : (slack - reinterpret_cast<std::uintptr_t>(reserved) % slack) % slack;
  char* const base = reserved + head;
  if (head > 0) munmap(reserved, head);
  if (slack > head) munmap(base + bytes + guard, slack - head);
#ifdef MADV_HUGEPAGE
  // The work arrays are read at random places: huge pages spare most of the TLB misses and page
  // faults. Only advice; where the system has none to give, the small pages serve.
  if (bytes >= kHugePageBytes) madvise(base, bytes, MADV_HUGEPAGE);
#endif
  if (mprotect(static_cast<char*>(base) + bytes, guard, PROT_NONE) != 0) {
    munmap(base, bytes + guard);
    return nullptr;
  }
  return base;
}

void UnmapPages(void* base, std::size_t bytes) noexcept {
  munmap(base, bytes + PageSize());
}

void DecommitPages(void* start, std::size_t bytes) noexcept {
  // Without access first, so that nothing can bring the pages back by touching them.
  mprotect(start, bytes, PROT_NONE);
  madvise(start, bytes, MADV_DONTNEED);
}

void ShowFatalMessage(const char* message) noexcept {
  std::fprintf(stderr, "Dorvane: %s\n", message);
  std::fflush(stderr);
}

void EndProcess(int code) noexcept {
  std::fflush(stdout);
  // _exit: a fatal report must not run static destructors or atexit handlers.
  _exit(code);
}

}  // namespace dorvane::platform
