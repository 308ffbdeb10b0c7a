// Array records, text arrays, and the joins of texts and byte buffers.
#include "diff/reference/array.h"

#include <cstring>

#include "core/fatal.h"

namespace dorvane {

int32_t RecordCount(const void* block) noexcept {
  if (block == nullptr) return 0;
  const auto* header = static_cast<const int32_t*>(block);
  const int32_t d = header[0];
  if (d == 0) return 0;
  int32_t count = 1;
  for (int32_t i = 0; i < d; ++i) count *= header[1 + i];
  return count;
}

ArraySlot& RecordElement(const RecordBlock& record, int32_t index) {
  // The two checks in this order: an index of 0 or below is always "below 1", also for no
  // record. Comparing index itself keeps INT32_MIN from overflowing in index - 1.
  if (index <= 0) FatalReport(Failure::kIndexBelowOne);
  if (index - 1 >= RecordCount(record.block)) FatalReport(Failure::kIndexAboveCount);
  return reinterpret_cast<ArraySlot*>(static_cast<char*>(record.block) +
                                      kArrayHeaderBytes)[index - 1];
}

void ReleaseRecordBlock(RecordBlock record) noexcept {
  ReleaseBlock(record.block);
}

void ReleaseTextRecordBlock(RecordBlock record) noexcept {
  const int32_t count = RecordCount(record.block);
  for (int32_t i = 1; i <= count; ++i) {
    ReleaseBlock(reinterpret_cast<const void*>(RecordElement(record, i)));
  }
  ReleaseBlock(record.block);
}

ArrayRecord NewArray(int32_t room) {
  if (room < 0) room = 0;
  const std::size_t bytes = ArrayBlockBytes(room);
  void* block = AllocateBlock(bytes);
  std::memset(block, 0, bytes);
  static_cast<int32_t*>(block)[0] = 1;
  static_cast<int32_t*>(block)[1] = room;
  return ArrayRecord(RecordBlock{block, room});
}

void TextArray::Put(int32_t index, Text text) {
  ArraySlot& slot = record_.Element(index);
  const Text old = Text::Adopt(reinterpret_cast<char*>(slot));
  slot = reinterpret_cast<ArraySlot>(text.Release());
}

Text JoinTexts(std::initializer_list<TextRef> texts) {
  std::size_t total = 1;
  for (TextRef text : texts) total += static_cast<std::size_t>(ByteLength(text));
  auto* block = static_cast<char*>(AllocateBlock(total));
  char* out = block;
  for (TextRef text : texts) {
    const std::size_t n = static_cast<std::size_t>(ByteLength(text));
    if (n != 0) std::memcpy(out, text.get(), n);
    out += n;
  }
  *out = '\0';
  return Text::Adopt(block);
}

Text CharText(int32_t code) {
  const auto byte = static_cast<char>(code & 0xFF);
  if (byte == '\0') return Text();
  auto* block = static_cast<char*>(AllocateBlock(2));
  block[0] = byte;
  block[1] = '\0';
  return Text::Adopt(block);
}

ByteBuffer TextToBytes(TextRef text) {
  const int32_t n = ByteLength(text);
  ByteBuffer buffer = ByteBuffer::New(n);
  if (n > 0) std::memcpy(buffer.Data(), text.get(), static_cast<std::size_t>(n));
  return buffer;
}

ByteBuffer ConcatBytes(std::initializer_list<const ByteBuffer*> buffers) {
  int32_t total = 0;
  for (const ByteBuffer* buffer : buffers) {
    if (buffer != nullptr) total += buffer->Length();
  }
  ByteBuffer joined = ByteBuffer::New(total);
  unsigned char* out = joined.Data();
  for (const ByteBuffer* buffer : buffers) {
    if (buffer == nullptr || buffer->IsNone()) continue;
    std::memcpy(out, buffer->Data(), static_cast<std::size_t>(buffer->Length()));
    out += buffer->Length();
  }
  return joined;
}

}  // namespace dorvane
