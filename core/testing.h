// The core layer's seam for tests and benchmarks: what they put into storage to make it fail,
// and the counters they read to watch it. The product itself never calls any of these.
#pragma once

#include <cstdint>

namespace dorvane {

// The allocation that comes after `successes` more successful ones fails as if the heap were
// exhausted. A negative value switches the injection off.
void InjectAllocationFailure(std::int64_t successes);

// The number of blocks (heap and page blocks) given and not yet released.
std::int64_t LiveBlockCount();

// For the benchmarks: the bytes of the blocks given and not yet released, and the most there
// have been since the last reset.
std::int64_t LiveBlockBytes();
std::int64_t PeakBlockBytes();
void ResetPeakBlockBytes();

}  // namespace dorvane
