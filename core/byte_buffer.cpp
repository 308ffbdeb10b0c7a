// Byte buffers.
#include "core/byte_buffer.h"

namespace dorvane {

ByteBuffer ByteBuffer::New(int32_t n) {
  ByteBuffer buffer;
  if (n <= 0) return buffer;
  buffer.block_.reset(AllocateBlock(kArrayHeaderBytes + static_cast<std::size_t>(n)));
  auto* header = static_cast<int32_t*>(buffer.block_.get());
  header[0] = 1;
  header[1] = n;
  return buffer;
}

int32_t ByteBuffer::Length() const noexcept {
  return IsNone() ? 0 : static_cast<const int32_t*>(block_.get())[1];
}

const unsigned char* ByteBuffer::Data() const noexcept {
  return IsNone() ? nullptr : static_cast<const unsigned char*>(block_.get()) + kArrayHeaderBytes;
}

unsigned char* ByteBuffer::Data() noexcept {
  return IsNone() ? nullptr : static_cast<unsigned char*>(block_.get()) + kArrayHeaderBytes;
}

}  // namespace dorvane
