// The overlay builder: a text's units shown or blanked by their coverage flags.
#include "diff/overlay.h"

#include <cstdint>
#include <cstring>

#include "diff/compare.h"

namespace dorvane {
namespace {

// Writes the eight bytes at in to out, each as it is where flags holds 0 and as a space where
// it holds 1, when they are all ASCII: units of one byte and one cell in every scheme. Without
// a branch on each byte. False, with nothing written, when one of them is not ASCII.
bool ShowAsciiWord(const char* in, const unsigned char* flags, char* out) {
  constexpr uint64_t kEachByte = 0x0101010101010101u;
  uint64_t bytes = 0;
  std::memcpy(&bytes, in, sizeof bytes);
  if ((bytes & kEachByte * 0x80) != 0) return false;
  uint64_t covered = 0;
  std::memcpy(&covered, flags, sizeof covered);
  covered *= 0xFF;  // each flag byte 0 or 1 becomes 0x00 or 0xFF, with no carry between them
  const uint64_t shown = (bytes & ~covered) | (kEachByte * ' ' & covered);
  std::memcpy(out, &shown, sizeof shown);
  return true;
}

// True when none of the eight bytes at in is below 0x20 (TAB, CR and the other C0 controls).
bool HasNoAsciiControl(const char* in) {
  constexpr uint64_t kEachByte = 0x0101010101010101u;
  uint64_t bytes = 0;
  std::memcpy(&bytes, in, sizeof bytes);
  // A byte below 0x20 is one whose value less 0x20 borrows; bytes of 0x80 and up fail anyway.
  return ((bytes - kEachByte * 0x20) & ~bytes & kEachByte * 0x80) == 0;
}

// The UTF-8 overlay: a cluster whose flags are 0 as its bytes, a covered TAB as a TAB (so that a
// terminal takes the overlay and its text to the same tab stops), any other covered cluster as
// its columns of spaces. Returns the overlay's length. The walk goes by code points (and
// malformed bytes), eight ASCII bytes of no control at a time where it can: the flags of a
// cluster are all alike and its columns are the sum of its code points', so each cluster comes
// out as a whole, without the cost of finding where it ends. There is room: the overlay never
// gets ahead of the text, and holds at least its bytes.
int32_t ShowUtf8Clusters(const char* in, int32_t length, const unsigned char* flags, char* out,
                         const UnitScheme& scheme) {
  int32_t j = 0;
  for (int32_t i = 0; i < length;) {
    if (i <= length - 8 && HasNoAsciiControl(in + i) && ShowAsciiWord(in + i, flags + i, out + j)) {
      i += 8;
      j += 8;
      continue;
    }
    const int32_t unit = scheme.UnitLength(in, i, length);
    if (flags[i] == 0) {
      for (int32_t k = 0; k < unit; ++k) out[j++] = in[i + k];
    } else if (in[i] == '\t') {
      out[j++] = '\t';
    } else {
      j += scheme.UnitCells(in + i, unit);  // the blank text's spaces stay
    }
    i += unit;
  }
  return j;
}

}  // namespace

Text BuildOverlay(TextRef text, const ByteBuffer& covered, const UnitScheme& scheme) {
  const int32_t length = ByteLength(text);
  // Every unit gives at most as many bytes as it has, so the text's length is always room.
  Text overlay = BlankText(length > kMinimumOverlayBytes ? length : kMinimumOverlayBytes);
  char* out = overlay.data();
  const char* in = text.c_str();
  const unsigned char* flags = covered.Data();
  if (scheme.kind() != UnitSchemeKind::kUtf8) {
    // One cell per byte: every unit stays at its own byte offset. Before the last byte a lead
    // byte always has its second. Whether a unit is shown follows no pattern, so its bytes are
    // written without a branch on it; runs of ASCII, a unit a byte in every scheme, take a
    // branch the processor predicts, rather than wait for each byte to tell where the next
    // unit starts; eight of them at a time where they are all ASCII.
    int32_t i = 0;
    while (i < length - 1) {
      if (i <= length - 8 && ShowAsciiWord(in + i, flags + i, out + i)) {
        i += 8;
        continue;
      }
      if (static_cast<uint8_t>(in[i]) < 0x80) {
        out[i] = flags[i] == 0 ? in[i] : ' ';
        ++i;
        continue;
      }
      const int32_t last = i + (scheme.NominalLength(static_cast<uint8_t>(in[i])) > 1 ? 1 : 0);
      const bool shown = (flags[i] | flags[last]) == 0;
      out[i] = shown ? in[i] : ' ';
      out[last] = shown ? in[last] : ' ';
      i = last + 1;
    }
    if (i < length && flags[i] == 0) {
      // A lone lead byte would pair with the space after it into another character.
      out[i] = scheme.NominalLength(static_cast<uint8_t>(in[i])) > 1 ? '?' : in[i];
    }
    return overlay;
  }
  const int32_t j = ShowUtf8Clusters(in, length, flags, out, scheme);
  // Wide characters take fewer cells than bytes: the overlay is cut to its length.
  const int32_t overlay_length = j > kMinimumOverlayBytes ? j : kMinimumOverlayBytes;
  if (overlay_length < ByteLength(overlay)) return TextFromBytes(overlay.get(), overlay_length);
  return overlay;
}

}  // namespace dorvane
