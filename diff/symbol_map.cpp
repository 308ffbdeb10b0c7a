// The engine's symbols for bytes and for units.
#include "diff/symbol_map.h"

#include <algorithm>
#include <utility>

namespace dorvane {
namespace {

// The symbols given to the units of UTF-8 texts, 2, 3, ... in the order they first occur, in an
// open-addressing table (linear probing) keyed by the unit's bytes (ForEachUnit). Its slots number
// at least twice the units it can hold, which are at most kWideAlphabet - 2.
class UnitNumbers {
 public:
  explicit UnitNumbers(int32_t most_units)
      : slots_(SlotsFor(most_units < kWideAlphabet ? most_units : kWideAlphabet)),
        mask_(static_cast<uint32_t>(slots_.size() - 1)) {
    slots_.Fill(Slot{kEmpty, 0});
  }

  // The symbol of key, given the next symbol, next, if it is new; 0 when the symbols are used up.
  uint16_t Find(uint32_t key, int32_t& next) {
    for (uint32_t slot = (key * 2654435761u) >> 12 & mask_;; slot = (slot + 1) & mask_) {
      Slot& entry = slots_[slot];
      if (entry.key == key) return entry.symbol;
      if (entry.key == kEmpty) {
        if (next == kWideAlphabet) return 0;
        entry = Slot{key, static_cast<uint16_t>(next)};
        return static_cast<uint16_t>(next++);
      }
    }
  }

 private:
  struct Slot {
    uint32_t key;
    uint16_t symbol;
  };
  // No unit's key: a unit of four bytes is UTF-8, whose lead byte is never 0xFF, and a shorter
  // unit leaves the key's last byte 0.
  static constexpr uint32_t kEmpty = 0xFFFFFFFF;
  static std::size_t SlotsFor(int32_t units) {
    std::size_t slots = 16;
    while (slots < 2 * static_cast<std::size_t>(units)) slots *= 2;
    return slots;
  }

  BlockArray<Slot> slots_;
  uint32_t mask_;
};

// The same for a double-byte scheme, whose units are one or two bytes: a table indexed by the
// key's upper 16 bits (the unit's bytes), one symbol a slot (0 for none yet), 128 KiB, with no
// probing.
class DoubleByteUnitNumbers {
 public:
  DoubleByteUnitNumbers() : symbols_(std::size_t{1} << 16) { symbols_.Fill(0); }

  uint16_t Find(uint32_t key, int32_t& next) {
    uint16_t& symbol = symbols_[key >> 16];
    if (symbol == 0 && next < kWideAlphabet) symbol = static_cast<uint16_t>(next++);
    return symbol;
  }

 private:
  BlockArray<uint16_t> symbols_;
};

template <typename Numbers>
UnitString MapUnitsWith(const TextPair& texts, const UnitScheme& scheme, Numbers& numbers) {
  BlockArray<uint16_t> joined(static_cast<std::size_t>(texts[0].length) + texts[1].length + 2);
  int32_t g = 0;
  int32_t first_end = 0;
  int32_t alphabet = 2;
  for (int side = 0; side < 2; ++side) {
    const TextBytes text = texts[side];
    int32_t last = 1;  // the last unit's length
    bool room = true;
    uint16_t* out = joined.data() + g;
    ForEachUnit(text.bytes, text.length, scheme, [&](int32_t, int32_t unit, uint32_t key) {
      const uint16_t symbol = numbers.Find(key, alphabet);
      room = room && symbol != 0;
      *out++ = symbol;
      last = unit;
    });
    if (!room) return UnitString{};  // more than kWideAlphabet - 2 units
    g = static_cast<int32_t>(out - joined.data());
    if (last == 1 && scheme.NominalLength(static_cast<uint8_t>(text.bytes[text.length - 1])) > 1) {
      return UnitString{};
    }
    if (side == 0) first_end = g;
    joined[g++] = 1;
  }
  joined[g - 1] = 0;
  return UnitString{std::move(joined), g, first_end, alphabet};
}

}  // namespace

ByteSymbols MapSymbols(const TextPair& texts, const UnitScheme& scheme) {
  bool occurs[256] = {};
  for (const TextBytes& text : texts) {
    for (int32_t i = 0; i < text.length; ++i) occurs[static_cast<uint8_t>(text.bytes[i])] = true;
  }
  ByteSymbols symbols;
  for (int byte = 0; byte < 256; ++byte) {
    if (occurs[byte]) symbols.of[byte] = static_cast<uint16_t>(symbols.alphabet++);
  }
  // Any byte from 0x80 up is a lead byte of a scheme with multi-byte units.
  symbols.lead_bytes =
      scheme.HasMultiByteUnits() && std::find(occurs + 0x80, occurs + 256, true) != occurs + 256;
  return symbols;
}

UnitString MapUnits(const TextPair& texts, const UnitScheme& scheme) {
  if (scheme.kind() == UnitSchemeKind::kUtf8) {
    UnitNumbers numbers(texts[0].length + texts[1].length);
    return MapUnitsWith(texts, scheme, numbers);
  }
  DoubleByteUnitNumbers numbers;
  return MapUnitsWith(texts, scheme, numbers);
}

}  // namespace dorvane
