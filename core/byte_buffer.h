// Byte buffers: one storage block laid out as
//   int32 dimension count (always 1) | int32 length n | n bytes, no terminator.
// No buffer stands for zero bytes. The comparison hands its coverage flags around in them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/storage.h"
#include "core/unique_any.h"

namespace dorvane {

// The record's header: dimension count and the one size. Array records share it.
inline constexpr std::size_t kArrayHeaderBytes = 2 * sizeof(int32_t);

// An owned byte buffer, or no buffer (zero bytes). Move-only; the block is released once.
class ByteBuffer {
 public:
  // A buffer of n bytes, not cleared; no buffer for n <= 0.
  static ByteBuffer New(int32_t n);

  bool IsNone() const noexcept { return !block_; }
  const void* Block() const noexcept { return block_.get(); }
  int32_t Length() const noexcept;
  const unsigned char* Data() const noexcept;
  unsigned char* Data() noexcept;

 private:
  UniqueAny<void*, &ReleaseBlock> block_;
};

}  // namespace dorvane
