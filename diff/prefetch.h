// A hint to fetch memory that a scan will touch a few steps later, for the scans of the engine
// whose reads and writes jump all over arrays larger than the caches.
#pragma once

#include <cstdint>

namespace dorvane {

// How far ahead the scans prefetch: far enough to hide a memory access, near enough that the
// slot ahead is usually known already.
inline constexpr int32_t kPrefetchDistance = 16;

// Arrays of at most this many entries (256 KiB of 32-bit entries) stay in the second-level
// cache, where prefetching only costs instructions: the scans prefetch above it.
inline constexpr int32_t kPrefetchFromLength = 1 << 16;

// Every bound on a scan is written as i < n - kPrefetchDistance, never i + kPrefetchDistance
// < n, so that no index computation overflows for n up to INT32_MAX.

template <typename T>
inline void Prefetch(const T* address) {
#if defined(__GNUC__)
  __builtin_prefetch(address);
#else
  (void)address;
#endif
}

// The same for memory the scan is about to write.
template <typename T>
inline void PrefetchForWrite(T* address) {
#if defined(__GNUC__)
  __builtin_prefetch(address, 1);
#else
  (void)address;
#endif
}

}  // namespace dorvane
