// The few services of the operating system that the value layer needs: raw heap blocks, whole
// pages for the large work arrays, the text of a fatal report shown to the user, and the end of
// the process.
#pragma once

#include <cstddef>

namespace dorvane::platform {

// A block of n bytes from the process heap, or nullptr when the heap cannot give it.
void* HeapAllocate(std::size_t n) noexcept;
void HeapRelease(void* block) noexcept;
// The usable size of a block from HeapAllocate, for the storage statistics.
std::size_t HeapBlockSize(const void* block) noexcept;

// The size of a page of the system, a power of two.
std::size_t PageSize() noexcept;
// A stretch of `bytes` bytes (a multiple of PageSize()) of fresh pages from the system, readable
// and writable and followed by one page that faults on any access; nullptr when the system
// cannot give it. The pages go back to the system with UnmapPages(base, bytes) alone and never
// pass through the heap.
void* MapPages(std::size_t bytes) noexcept;
void UnmapPages(void* base, std::size_t bytes) noexcept;
// Gives the memory of whole pages [start, start + bytes) inside a stretch from MapPages back to
// the system; any access to them faults from then on, and UnmapPages still takes the stretch.
void DecommitPages(void* start, std::size_t bytes) noexcept;

// Shows the text of a fatal report: a modal error message box without owner window on
// Windows, a line on standard error elsewhere. Returns once the user has seen it.
void ShowFatalMessage(const char* message) noexcept;

// Ends the process at once with the given exit code; no static destructors run.
[[noreturn]] void EndProcess(int code) noexcept;

}  // namespace dorvane::platform
