// The values only the step-by-step procedure uses: array records, text arrays and integer
// arrays, byte joins, and the text joins it builds its runs with. The product never links them.
//
// An array record is one block laid out as
//   int32 dimension count d | d x int32 size | elements, element 1 first.
// Arrays made here have one dimension; their elements are one pointer wide (4 bytes in the
// 32-bit build) and hold either a text reference or a 32-bit integer. The record's owner is a
// UniqueAny over the block and its room, closed by the release that fits the element type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "core/storage.h"
#include "core/text.h"
#include "core/unique_any.h"

namespace dorvane {

// The record's header: dimension count and the one size. Byte records share it.
inline constexpr std::size_t kArrayHeaderBytes = 2 * sizeof(int32_t);

// One element slot: wide enough for a text reference.
using ArraySlot = std::uintptr_t;

// The two index checks' failures: they end the process with the fatal report's text.
enum class IndexFailure { kBelowOne, kAboveCount };
const char* IndexFailureText(IndexFailure failure);

// Bytes of the block that NewArray(room) takes.
constexpr std::size_t ArrayBlockBytes(int32_t room) {
  return kArrayHeaderBytes + sizeof(ArraySlot) * static_cast<std::size_t>(room < 0 ? 0 : room);
}

// The handle of a record: its block and the number of elements the block was made for.
struct RecordBlock {
  void* block = nullptr;
  int32_t room = 0;
  bool operator==(const RecordBlock&) const = default;
};

// The element count of a record block: the product of the sizes; 0 for no block and for d = 0.
int32_t RecordCount(const void* block) noexcept;
// The slot numbered index (1-based) after the two index checks; a failed check ends the process.
ArraySlot& RecordElement(const RecordBlock& record, int32_t index);
// Releases the block alone (an integer array).
void ReleaseRecordBlock(RecordBlock record) noexcept;
// Releases every element that holds a text, then the block (ReleaseTextArray).
void ReleaseTextRecordBlock(RecordBlock record) noexcept;

// An owned array record of one dimension, or no record; Close releases it.
template <auto Close>
class Record {
 public:
  Record() noexcept = default;
  explicit Record(RecordBlock record) noexcept : owner_(record) {}

  bool IsNone() const noexcept { return !owner_; }
  const void* Block() const noexcept { return owner_.get().block; }
  int32_t Room() const noexcept { return owner_.get().room; }
  int32_t Dimensions() const noexcept {
    return IsNone() ? 0 : static_cast<const int32_t*>(Block())[0];
  }
  int32_t Count() const noexcept { return RecordCount(Block()); }

  // Sets the size in place, between 0 and the room; index checks follow the new size.
  void SetSize(int32_t size) noexcept {
    if (IsNone()) return;
    if (size < 0) size = 0;
    if (size > Room()) size = Room();  // the size never exceeds the room
    static_cast<int32_t*>(owner_.get().block)[1] = size;
  }

  ArraySlot& Element(int32_t index) const { return RecordElement(owner_.get(), index); }

  // Gives up the block without releasing it.
  [[nodiscard]] RecordBlock Release() noexcept { return owner_.release(); }
  // Releases the block (and with a text array its texts).
  void Reset() noexcept { owner_.reset(); }

 private:
  UniqueAny<RecordBlock, Close> owner_;
};

// A record whose elements its owner looks after (or integers): the block alone is released.
using ArrayRecord = Record<&ReleaseRecordBlock>;

// NewArray: size and room both `room`, every element zero.
ArrayRecord NewArray(int32_t room);
// The element count: the product of the sizes; 0 for no record and for d = 0.
template <auto Close>
int32_t ArrayCount(const Record<Close>& record) {
  return record.Count();
}
inline ArraySlot& ArrayElement(ArrayRecord& record, int32_t index) {
  return record.Element(index);
}

// An array record whose elements are texts it owns.
class TextArray {
 public:
  TextArray() noexcept = default;
  explicit TextArray(ArrayRecord record) noexcept : record_(record.Release()) {}

  int32_t Count() const { return record_.Count(); }
  const dorvane::Record<&ReleaseTextRecordBlock>& Record() const noexcept { return record_; }

  // Element index as a lent text (null for an element that holds no text).
  const char* At(int32_t index) const {
    return reinterpret_cast<const char*>(record_.Element(index));
  }
  // Stores a text in element index; the element's previous text is released after.
  void Put(int32_t index, Text text);

  // ReleaseTextArray: every element that holds a text, then the block.
  void Release() noexcept { record_.Reset(); }

 private:
  dorvane::Record<&ReleaseTextRecordBlock> record_;
};

inline void ReleaseTextArray(TextArray& array) {
  array.Release();
}

// An array record whose elements are 32-bit signed integers.
class IntArray {
 public:
  IntArray() noexcept = default;
  explicit IntArray(ArrayRecord record) noexcept : record_(std::move(record)) {}

  int32_t Count() const { return record_.Count(); }
  ArrayRecord& Record() noexcept { return record_; }
  int32_t At(int32_t index) const {
    return static_cast<int32_t>(static_cast<uint32_t>(record_.Element(index)));
  }
  void Set(int32_t index, int32_t value) {
    record_.Element(index) = static_cast<ArraySlot>(static_cast<uint32_t>(value));
  }

 private:
  ArrayRecord record_;
};

// A fresh text of the given texts' bytes in order; never no text (an empty result is a fresh
// block of one byte). One allocation: all lengths are measured first.
Text JoinTexts(std::initializer_list<TextRef> texts);
inline Text JoinTexts(TextRef first, TextRef second) {
  return JoinTexts({first, second});
}

// A fresh one-byte text of the low 8 bits of code; no text when that byte is 0.
Text CharText(int32_t code);

// A byte record: one block laid out as
//   int32 dimension count (always 1) | int32 length n | n bytes, no terminator.
// No record stands for zero bytes. The procedure's byte joins make them.
class ByteRecord {
 public:
  // A record of n bytes, not cleared; no record for n <= 0.
  static ByteRecord New(int32_t n);

  bool IsNone() const noexcept { return !block_; }
  const void* Block() const noexcept { return block_.get(); }
  int32_t Length() const noexcept;
  const unsigned char* Data() const noexcept;
  unsigned char* Data() noexcept;

 private:
  UniqueAny<void*, &ReleaseBlock> block_;
};

// The bytes of a text without its terminator; no record for the empty text.
ByteRecord TextToBytes(TextRef text);
// The bytes of the given records in order (each may be none); no record when the sum is 0.
ByteRecord ConcatBytes(std::initializer_list<const ByteRecord*> records);

}  // namespace dorvane
