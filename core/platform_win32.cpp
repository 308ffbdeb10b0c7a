// The platform layer on Windows: the process heap, whole pages from VirtualAlloc, an error
// message box and ExitProcess.
#include <windows.h>

#include <cstdint>

#include "core/platform.h"

namespace dorvane::platform {

void* HeapAllocate(std::size_t n) noexcept {
  return HeapAlloc(GetProcessHeap(), 0, n == 0 ? 1 : n);
}

void HeapRelease(void* block) noexcept {
  HeapFree(GetProcessHeap(), 0, block);
}

std::size_t HeapBlockSize(const void* block) noexcept {
  return HeapSize(GetProcessHeap(), 0, block);
}

std::size_t PageSize() noexcept {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwPageSize;
}

void* MapPages(std::size_t bytes) noexcept {
  // The guard page is reserved and never committed, so any access to it faults.
  const std::size_t guard = PageSize();
  if (bytes > SIZE_MAX - guard) return nullptr;
  void* base = VirtualAlloc(nullptr, bytes + guard, MEM_RESERVE, PAGE_NOACCESS);
  if (base == nullptr) return nullptr;
  if (VirtualAlloc(base, bytes, MEM_COMMIT, PAGE_READWRITE) == nullptr) {
    VirtualFree(base, 0, MEM_RELEASE);
    return nullptr;
  }
  return base;
}

void UnmapPages(void* base, std::size_t /*bytes*/) noexcept {
  // The whole reservation at once, guard page included: no piece of it stays behind.
  VirtualFree(base, 0, MEM_RELEASE);
}

void DecommitPages(void* start, std::size_t bytes) noexcept {
  // The pages stay reserved, without access, until UnmapPages releases the reservation.
  VirtualFree(start, bytes, MEM_DECOMMIT);
}

void ShowFatalMessage(const char* message) noexcept {
  // No owner window: the main window stays enabled while the box is open.
  MessageBoxA(nullptr, message, "Dorvane", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

void EndProcess(int code) noexcept {
  ExitProcess(static_cast<UINT>(code));
}

}  // namespace dorvane::platform
