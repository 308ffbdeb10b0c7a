// Byte buffers: an owned array of bytes and its length. No buffer stands for zero bytes. The
// comparison hands its coverage flags around in them.
#pragma once

#include <cstdint>

#include "core/unique_any.h"

namespace dorvane {

// The handle of a byte buffer: its block and how many bytes it holds.
struct ByteBlock {
  unsigned char* bytes = nullptr;
  int32_t length = 0;
  bool operator==(const ByteBlock&) const = default;
};
void ReleaseByteBlock(ByteBlock block) noexcept;

// An owned byte buffer, or no buffer (zero bytes). Move-only; the block is released once.
class ByteBuffer {
 public:
  // A buffer of n bytes, not cleared; no buffer for n <= 0.
  static ByteBuffer New(int32_t n);

  bool IsNone() const noexcept { return !owner_; }
  int32_t Length() const noexcept { return owner_.get().length; }
  const unsigned char* Data() const noexcept { return owner_.get().bytes; }
  unsigned char* Data() noexcept { return owner_.get().bytes; }

 private:
  UniqueAny<ByteBlock, &ReleaseByteBlock> owner_;
};

}  // namespace dorvane
