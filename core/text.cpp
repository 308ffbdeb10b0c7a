// Text operations.
#include "core/text.h"

#include <cstring>

namespace dorvane {

int32_t ByteLength(TextRef text) {
  const char* bytes = text.get();
  return bytes == nullptr ? 0 : static_cast<int32_t>(std::strlen(bytes));
}

Text CopyText(TextRef text) {
  // No text stays no text, but the empty text gets a fresh block of one byte (0 + 1), not the
  // literal.
  if (text.get() == nullptr) return Text();
  // The + 1 brings the terminator along in the single memcpy.
  const std::size_t n = static_cast<std::size_t>(ByteLength(text)) + 1;
  auto* block = static_cast<char*>(AllocateBlock(n));
  std::memcpy(block, text.get(), n);
  return Text::Adopt(block);
}

Text BlankText(int32_t n) {
  if (n <= 0) return Text();
  // The extra byte holds the terminator: n = 3 takes a block of 4 bytes, "   " and NUL.
  auto* block = static_cast<char*>(AllocateBlock(static_cast<std::size_t>(n) + 1));
  std::memset(block, ' ', static_cast<std::size_t>(n));
  block[n] = '\0';
  return Text::Adopt(block);
}

Text TextFromBytes(const char* bytes, int32_t n) {
  // For n <= 0 the bytes are never read, so they may be null then.
  if (n <= 0) return Text();
  auto* block = static_cast<char*>(AllocateBlock(static_cast<std::size_t>(n) + 1));
  std::memcpy(block, bytes, static_cast<std::size_t>(n));
  block[n] = '\0';
  return Text::Adopt(block);
}

}  // namespace dorvane
