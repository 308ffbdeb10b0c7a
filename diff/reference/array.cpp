// Array records, text arrays, and the joins of texts and byte buffers.
#include "diff/reference/array.h"

#include <cstring>

#include "core/fatal.h"

namespace dorvane {

// Reads the header as d followed by d sizes and multiplies them: d = 1 with size 5 gives 5
// elements.
int32_t RecordCount(const void* block) noexcept {
  if (block == nullptr) return 0;
  const auto* header = static_cast<const int32_t*>(block);
  const int32_t d = header[0];
  if (d == 0) return 0;
  int32_t count = 1;
  for (int32_t i = 0; i < d; ++i) count *= header[1 + i];
  return count;
}

const char* IndexFailureText(IndexFailure failure) {
  return failure == IndexFailure::kBelowOne ? "Fatal error: array index below 1."
                                            : "Fatal error: array index above the element count.";
}

ArraySlot& RecordElement(const RecordBlock& record, int32_t index) {
  // The two checks in this order: an index of 0 or below is always "below 1", also for no
  // record. Comparing index itself keeps INT32_MIN from overflowing in index - 1.
  if (index <= 0) FatalReportText(IndexFailureText(IndexFailure::kBelowOne));
  if (index - 1 >= RecordCount(record.block)) {
    FatalReportText(IndexFailureText(IndexFailure::kAboveCount));
  }
  // Slots start right after the eight-byte header, so index 1 is slot 0 and index n is slot n - 1.
  return reinterpret_cast<ArraySlot*>(static_cast<char*>(record.block) +
                                      kArrayHeaderBytes)[index - 1];
}

void ReleaseRecordBlock(RecordBlock record) noexcept {
  ReleaseBlock(record.block);
}

// Goes by the current size in the header, so each index from 1 to count passes both checks of
// RecordElement; each slot's text goes before the block that holds it.
void ReleaseTextRecordBlock(RecordBlock record) noexcept {
  const int32_t count = RecordCount(record.block);
  for (int32_t i = 1; i <= count; ++i) {
    ReleaseBlock(reinterpret_cast<const void*>(RecordElement(record, i)));
  }
  ReleaseBlock(record.block);
}

// A negative room counts as 0; the zeroed block makes every slot a null text or the integer 0, so
// such an array can go to either release.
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
  // The old text is adopted into a local, so it is released when Put returns, after the slot
  // already holds the new text.
  const Text old = Text::Adopt(reinterpret_cast<char*>(slot));
  slot = reinterpret_cast<ArraySlot>(text.Release());
}

Text JoinTexts(std::initializer_list<TextRef> texts) {
  // Starts at 1 for the terminator: texts of 3 and 2 bytes take one block of 6.
  std::size_t total = 1;
  for (TextRef text : texts) total += static_cast<std::size_t>(ByteLength(text));
  auto* block = static_cast<char*>(AllocateBlock(total));
  char* out = block;
  for (TextRef text : texts) {
    const std::size_t n = static_cast<std::size_t>(ByteLength(text));
    // Empty texts add nothing and are not copied from.
    if (n != 0) std::memcpy(out, text.get(), n);
    out += n;
  }
  *out = '\0';
  return Text::Adopt(block);
}

Text CharText(int32_t code) {
  const auto byte = static_cast<char>(code & 0xFF);
  // A zero byte would read as the terminator, so it gives no text rather than a text of one byte.
  if (byte == '\0') return Text();
  auto* block = static_cast<char*>(AllocateBlock(2));
  block[0] = byte;
  block[1] = '\0';
  return Text::Adopt(block);
}

ByteRecord ByteRecord::New(int32_t n) {
  ByteRecord record;
  // No block for n <= 0; the bytes of a new record are left as the allocation gave them.
  if (n <= 0) return record;
  record.block_.reset(AllocateBlock(kArrayHeaderBytes + static_cast<std::size_t>(n)));
  auto* header = static_cast<int32_t*>(record.block_.get());
  header[0] = 1;
  header[1] = n;
  return record;
}

int32_t ByteRecord::Length() const noexcept {
  return IsNone() ? 0 : static_cast<const int32_t*>(block_.get())[1];
}

const unsigned char* ByteRecord::Data() const noexcept {
  return IsNone() ? nullptr : static_cast<const unsigned char*>(block_.get()) + kArrayHeaderBytes;
}

unsigned char* ByteRecord::Data() noexcept {
  return IsNone() ? nullptr : static_cast<unsigned char*>(block_.get()) + kArrayHeaderBytes;
}

ByteRecord TextToBytes(TextRef text) {
  const int32_t n = ByteLength(text);
  ByteRecord record = ByteRecord::New(n);
  if (n > 0) std::memcpy(record.Data(), text.get(), static_cast<std::size_t>(n));
  return record;
}

ByteRecord ConcatBytes(std::initializer_list<const ByteRecord*> records) {
  // Two passes over the list: first the sum, so the result is one allocation, then the copies in
  // order; null entries and records of no bytes add nothing. Lengths 3, none and 4 give a record
  // of 7.
  int32_t total = 0;
  for (const ByteRecord* record : records) {
    if (record != nullptr) total += record->Length();
  }
  ByteRecord joined = ByteRecord::New(total);
  unsigned char* out = joined.Data();
  for (const ByteRecord* record : records) {
    if (record == nullptr || record->IsNone()) continue;
    std::memcpy(out, record->Data(), static_cast<std::size_t>(record->Length()));
    out += record->Length();
  }
  return joined;
}

}  // namespace dorvane
