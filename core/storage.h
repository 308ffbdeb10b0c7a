// Storage blocks: every text, byte buffer and array record lives in a block from here, on the
// process heap; the large work arrays of the comparison take whole pages of the system instead.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dorvane {

// A block of n bytes, not cleared. Never returns null: when the heap cannot give the block
// (or n cannot be a block at all) the fatal report of exhausted memory ends the process,
// naming n. Sizes are size_t because work buffers are sized to the input.
void* AllocateBlock(std::size_t n);

// Gives a block back. Null and the literals in constant data are left alone.
void ReleaseBlock(const void* block);

// A block of n bytes on pages of its own, straight from the system and not from the heap, for a
// large work array that lives for one step of a comparison: given back whole by ReleasePages, it
// leaves no hole behind in the heap, so repeated comparisons of large texts do not cut the
// address space into pieces too small for the next one. The block starts at a multiple of
// `alignment` (a power of two no larger than a page) and ends as close before a page that
// faults on any access as that alignment allows, so an overrun stops the process at once. The
// bytes are zero. Exhausted memory, the counters and the failure injection work as for
// AllocateBlock; the live bytes count whole pages.
void* AllocatePages(std::size_t n, std::size_t alignment);

// Gives back a block from AllocatePages; n is the size it was asked for. Null is left alone.
void ReleasePages(const void* block, std::size_t n);

// For a block from AllocatePages of n bytes walked from its end: gives back the whole pages that
// lie past its first `keep` bytes, which must be no more than the `kept` of the call before (n
// at first); any access to them faults from then on. The live bytes fall by those pages.
// ReleasePages(block, n, kept) then gives back the rest, with the `kept` of the last call.
void ReleasePagesPast(const void* block, std::size_t n, std::size_t kept, std::size_t keep);
void ReleasePages(const void* block, std::size_t n, std::size_t kept);

// The literal texts' bytes: the empty text at offset 0 and the one-space text at offset 1
// (text.h). They lie in constant data for the whole life of the process and release never
// touches them.
inline constexpr char kLiteralPool[] = {'\0', ' ', '\0'};

// True for a reference into the literal pool, which is never released.
bool IsLiteral(const void* block);

}  // namespace dorvane
