// Texts: NUL-terminated bytes in the ANSI code page, owned by one variable at a time, and the
// operations on them that the product uses. No text (null) and the empty text behave alike in
// every operation. The joins of the step-by-step procedure live with it (diff/reference/).
#pragma once

#include <cstdint>

#include "core/storage.h"
#include "core/unique_any.h"

namespace dorvane {

// The literal texts, in storage's literal pool.
inline constexpr const char* kEmptyLiteral = &kLiteralPool[0];
inline constexpr const char* kSpaceLiteral = &kLiteralPool[1];

// An owned text, a literal, or no text. Move-only; the block is released exactly once, and a
// literal never (ReleaseBlock leaves the literal pool alone). Assignment takes the new value
// first and releases the old one after, so x = f(x) is safe.
class Text {
 public:
  // Takes ownership of a terminated block from AllocateBlock (or a literal).
  static Text Adopt(char* block) noexcept {
    Text text;
    text.bytes_.reset(block);
    return text;
  }
  static Text Literal(const char* literal) noexcept { return Adopt(const_cast<char*>(literal)); }

  // The reference itself: null for no text.
  const char* get() const noexcept { return bytes_.get(); }
  // Never null: no text reads as the empty text.
  const char* c_str() const noexcept { return IsNone() ? kEmptyLiteral : bytes_.get(); }
  // The bytes for writing in place; null for no text and for a literal.
  char* data() noexcept { return IsLiteral(bytes_.get()) ? nullptr : bytes_.get(); }
  bool empty() const noexcept { return IsNone() || bytes_.get()[0] == '\0'; }
  bool IsNone() const noexcept { return !bytes_; }

  // Gives up ownership; the caller releases the block.
  char* Release() noexcept { return bytes_.release(); }

 private:
  UniqueAny<char*, &ReleaseBlock> bytes_;
};

// A lent text: a raw reference or a Text, never kept.
class TextRef {
 public:
  TextRef(const char* bytes) noexcept : bytes_(bytes) {}      // NOLINT(google-explicit-constructor)
  TextRef(const Text& text) noexcept : bytes_(text.get()) {}  // NOLINT(google-explicit-constructor)
  const char* get() const noexcept { return bytes_; }
  const char* c_str() const noexcept { return bytes_ != nullptr ? bytes_ : kEmptyLiteral; }

 private:
  const char* bytes_;
};

// The number of bytes before the terminator; 0 for no text.
int32_t ByteLength(TextRef text);

// A fresh copy in a block of exactly length + 1 bytes; no text gives no text.
Text CopyText(TextRef text);

// A fresh text of n spaces; no text when n <= 0.
Text BlankText(int32_t n);

// A fresh text of the given bytes (none of them NUL) and a terminator; no text for n <= 0.
Text TextFromBytes(const char* bytes, int32_t n);

}  // namespace dorvane
