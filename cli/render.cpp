// Lines for a terminal, unit by unit.
#include "cli/render.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "cli/differences.h"
#include "cli/output.h"
#include "diff/grapheme.h"
#include "diff/unit_ink.h"

namespace dorvane::cli {
namespace {

// Sequences: each side's colour as foreground, as background for blanks, and reversed for the
// notation of a zero-width unit; kPlainSequence ends each.
constexpr std::string_view kPlainSequence = "\x1b[0m";
constexpr std::string_view kForegroundSequences[] = {"\x1b[31m", "\x1b[38;2;0;136;255m"};
constexpr std::string_view kBackgroundSequences[] = {"\x1b[41m", "\x1b[46m"};
constexpr std::string_view kReverseSequences[] = {"\x1b[7;31m", "\x1b[7;38;2;0;136;255m"};

enum class Paint { kPlain, kForeground, kBackground, kReverse };

constexpr uint8_t kDelete = 0x7F;
constexpr uint8_t kFirstPrintable = 0x20;

bool IsControlByte(uint8_t byte) {
  return byte < kFirstPrintable || byte == kDelete;
}

// The unit's ink. A malformed UTF-8 byte is shown as its notation, <9B>, as a control is: raw,
// a terminal draws it as a replacement character that hides which byte it was, and one that
// reads eight-bit controls takes 0x9B for CSI. A double-byte unit whose second byte is a
// control byte (the tool's own rule pairs a lead byte with any byte) is a control, so that the
// byte cannot reach the terminal.
Ink InkOf(const char* unit, int32_t bytes, const UnitScheme& scheme) {
  const Ink ink = UnitInk(unit, bytes, scheme);
  if (ink == Ink::kMalformed) return Ink::kControl;
  if (ink != Ink::kInk || scheme.kind() == UnitSchemeKind::kUtf8) return ink;
  for (int32_t k = 0; k < bytes; ++k) {
    if (IsControlByte(static_cast<uint8_t>(unit[k]))) return Ink::kControl;
  }
  return ink;
}

void AppendHex(std::string& out, uint32_t value, int digits) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
}

// The code point of a well-formed UTF-8 sequence of 1 to 4 bytes.
uint32_t CodePoint(const char* sequence, int32_t bytes) {
  constexpr uint8_t kLeadMasks[] = {0x7F, 0x1F, 0x0F, 0x07};
  uint32_t value = static_cast<uint8_t>(sequence[0]) & kLeadMasks[bytes - 1];
  for (int32_t k = 1; k < bytes; ++k)
    value = (value << 6) | (static_cast<uint8_t>(sequence[k]) & 0x3F);
  return value;
}

// A control byte as ^@ to ^_ and ^? (caret notation).
void AppendCaret(std::string& out, uint8_t byte) {
  out += '^';
  out += static_cast<char>(byte == kDelete ? '?' : byte + 0x40);
}

// The visible form of a unit: caret notation for C0 and DEL, <U+XXXX> for each other code point
// of a UTF-8 unit, <XX> for each other byte of a unit of another scheme.
std::string Notation(const char* unit, int32_t bytes, const UnitScheme& scheme) {
  std::string out;
  for (int32_t at = 0; at < bytes;) {
    const auto byte = static_cast<uint8_t>(unit[at]);
    const int32_t step =
        scheme.kind() == UnitSchemeKind::kUtf8 ? scheme.UnitLength(unit, at, bytes) : 1;
    if (IsControlByte(byte)) {
      AppendCaret(out, byte);
    } else if (scheme.kind() == UnitSchemeKind::kUtf8 && (step > 1 || byte < 0x80)) {
      out += "<U+";
      AppendHex(out, CodePoint(unit + at, step), CodePoint(unit + at, step) > 0xFFFF ? 6 : 4);
      out += '>';
    } else {
      out += '<';
      AppendHex(out, byte, 2);
      out += '>';
    }
    at += step;
  }
  return out;
}

// A line's bytes gathered into blocks before they are written, so that a line of a million
// units takes a few writes rather than one or more per unit.
class LineOut {
 public:
  void Add(std::string_view bytes) {
    buffer_.append(bytes);
    if (buffer_.size() >= kBlockBytes) Flush();
  }
  void AddSpaces(int64_t n) {
    for (; n > 0; n -= kBlockBytes) {
      buffer_.append(static_cast<std::size_t>(std::min<int64_t>(n, kBlockBytes)), ' ');
      if (buffer_.size() >= kBlockBytes) Flush();
    }
  }
  void Flush() {
    Write(buffer_);
    buffer_.clear();
  }

 private:
  // Large enough that writes cost little per byte, small enough to stay in the cache.
  static constexpr int64_t kBlockBytes = int64_t{1} << 16;
  std::string buffer_;
};

// One unit as a line shows it.
struct Shown {
  Ink look = Ink::kInk;
  bool uncovered = false;
  std::string notation;  // written instead of the bytes when not empty
  int32_t cells = 0;     // its columns, but for a TAB
};

Shown Show(const char* text, int32_t at, int32_t end, const unsigned char* flags,
           const UnitScheme& scheme, const LineStyle& style) {
  Shown shown;
  const auto first = static_cast<uint8_t>(text[at]);
  if (end - at == 1 && first > ' ' && first < kDelete) {  // printable ASCII, in every scheme
    shown.uncovered = IsUncovered(flags, at, end);
    shown.cells = 1;
    return shown;
  }
  shown.look = InkOf(text + at, end - at, scheme);
  shown.uncovered = IsUncovered(flags, at, end);
  const bool visible =
      shown.look == Ink::kControl || (shown.look == Ink::kZeroWidth && shown.uncovered);
  if (style.notation && visible) {
    shown.notation = Notation(text + at, end - at, scheme);
    shown.cells = static_cast<int32_t>(shown.notation.size());
  } else {
    shown.cells = scheme.kind() == UnitSchemeKind::kUtf8 ? Utf8TerminalColumns(text + at, end - at)
                                                         : scheme.UnitCells(text + at, end - at);
  }
  return shown;
}

Paint PaintOf(const Shown& shown, const LineStyle& style) {
  if (!style.colour || !shown.uncovered) return Paint::kPlain;
  if (shown.look == Ink::kBlank || shown.look == Ink::kTab) return Paint::kBackground;
  if (shown.look == Ink::kZeroWidth && !shown.notation.empty()) return Paint::kReverse;
  return Paint::kForeground;
}

void AddPaint(LineOut& out, Paint paint, Paint before, Side side) {
  if (paint == before) return;
  if (before != Paint::kPlain) out.Add(kPlainSequence);
  const int k = side == Side::kFirst ? 0 : 1;
  switch (paint) {
    case Paint::kPlain:
      return;
    case Paint::kForeground:
      out.Add(kForegroundSequences[k]);
      return;
    case Paint::kBackground:
      out.Add(kBackgroundSequences[k]);
      return;
    case Paint::kReverse:
      out.Add(kReverseSequences[k]);
      return;
  }
}

// The end of the last uncovered unit in [begin, end); begin when there is none.
int32_t LastUncoveredEnd(const char* text, int32_t begin, int32_t end, const unsigned char* flags,
                         const UnitScheme& scheme) {
  int32_t last = begin;
  for (int32_t at = begin; at < end;) {
    const int32_t next = UnitEnd(scheme, text, at, end);
    if (IsUncovered(flags, at, next)) last = next;
    at = next;
  }
  return last;
}

}  // namespace

void WriteTextLine(TextRef text, int32_t begin, int32_t end, const unsigned char* flags,
                   const UnitScheme& scheme, const LineStyle& style) {
  const char* bytes = text.c_str();
  LineOut out;
  int64_t column = 0;  // from the line's start, for the stop a TAB reaches
  Paint paint = Paint::kPlain;
  for (int32_t at = begin; at < end;) {
    const int32_t next = UnitEnd(scheme, bytes, at, end);
    const Shown shown = Show(bytes, at, next, flags, scheme, style);
    const Paint wanted = PaintOf(shown, style);
    AddPaint(out, wanted, paint, style.side);
    paint = wanted;
    if (shown.look == Ink::kTab) {
      // A terminal moves over a TAB's cells without painting them: a coloured one is spaces.
      const int64_t cells = kTabStop - column % kTabStop;
      if (paint == Paint::kBackground) {
        out.AddSpaces(cells);
      } else {
        out.Add("\t");
      }
      column += cells;
    } else {
      out.Add(shown.notation.empty()
                  ? std::string_view(bytes + at, static_cast<std::size_t>(next - at))
                  : std::string_view(shown.notation));
      column += shown.cells;
    }
    at = next;
  }
  AddPaint(out, Paint::kPlain, paint, style.side);
  out.Add("\n");
  out.Flush();
}

void WriteOverlayLine(TextRef text, int32_t begin, int32_t end, const unsigned char* flags,
                      const UnitScheme& scheme, const LineStyle& style) {
  const char* bytes = text.c_str();
  const int32_t last = LastUncoveredEnd(bytes, begin, end, flags, scheme);
  LineOut out;
  for (int32_t at = begin; at < last;) {
    const int32_t next = UnitEnd(scheme, bytes, at, end);
    const Shown shown = Show(bytes, at, next, flags, scheme, style);
    if (shown.look == Ink::kTab) {
      out.Add("\t");
    } else if (!shown.uncovered) {
      out.AddSpaces(shown.cells);
    } else if (shown.notation.empty()) {
      out.Add(std::string_view(bytes + at, static_cast<std::size_t>(next - at)));
    } else {
      out.Add(shown.notation);
    }
    at = next;
  }
  out.Add("\n");
  out.Flush();
}

}  // namespace dorvane::cli
