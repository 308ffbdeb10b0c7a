// Byte buffers.
#include "core/byte_buffer.h"

#include <cstddef>

#include "core/storage.h"

namespace dorvane {

// The owner's Close: UniqueAny calls it only for a block unlike ByteBlock{}, never for no buffer.
void ReleaseByteBlock(ByteBlock block) noexcept {
  ReleaseBlock(block.bytes);
}

ByteBuffer ByteBuffer::New(int32_t n) {
  ByteBuffer buffer;
  if (n <= 0) return buffer;
  // AllocateBlock never returns null, so for n > 0 the buffer is never none.
  buffer.owner_.reset(
      ByteBlock{static_cast<unsigned char*>(AllocateBlock(static_cast<std::size_t>(n))), n});
  return buffer;
}

}  // namespace dorvane
