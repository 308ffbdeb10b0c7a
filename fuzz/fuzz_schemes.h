// The unit schemes the fuzz targets try, chosen by one byte of the input, and the shape of the
// texts: as they come, or, for the cluster-heavy UTF-8 choice, each byte read as one of the
// pieces that extended grapheme clusters are made of.
#pragma once

#include <cstdint>
#include <string>

#include "diff/unit_scheme.h"

namespace dorvane::fuzzing {

inline constexpr int kSchemeChoices = 7;
inline constexpr int kClusterHeavyChoice = 6;

inline UnitScheme SchemeFromByte(uint8_t byte) {
  switch (byte % kSchemeChoices) {
    case 0:
      return UnitScheme::ToolDoubleByte();
    case 1:
    case kClusterHeavyChoice:
      return UnitScheme::Utf8();
    case 2:
      return *UnitScheme::ForCodePage(932);
    case 3:
      return *UnitScheme::ForCodePage(949);
    case 4:
      return *UnitScheme::ForCodePage(950);
    default:
      return UnitScheme::SingleByte(1252);
  }
}

// Pieces of clusters: bases, combining marks, ZWJ, variation selectors, regional indicators,
// Hangul jamo and a syllable, emoji and skin tones, prepend and spacing marks, CR and LF,
// a keycap mark, and malformed bytes.
inline constexpr const char* kClusterPieces[] = {
    "a",
    "e",
    "\r",
    "\n",
    " ",
    "\xCC\x81",
    "\xCC\x80",
    "\xE2\x80\x8D",
    "\xEF\xB8\x8F",
    "\xF0\x9F\x87\xAF",
    "\xF0\x9F\x87\xB5",
    "\xE1\x84\x80",
    "\xE1\x85\xA1",
    "\xE1\x86\xA8",
    "\xEA\xB0\x80",
    "\xF0\x9F\x91\xA8",
    "\xF0\x9F\x91\xA9",
    "\xF0\x9F\x8F\xBD",
    "\xD8\x80",
    "\xE0\xA4\xBF",
    "\xE0\xA4\x95",
    "\xE2\x83\xA3",
    "\xE3\x81\x8B",
    "\xE3\x82\x99",
    "\xE2\x80\x8B",
    "\xE4",
    "\x80",
    "\xF0\x9F",
    "1",
    "\xE2\x9D\xA4",
};

// The text as the scheme byte shapes it: each byte as a cluster piece for the cluster-heavy
// choice, else the bytes themselves.
inline std::string ShapeText(uint8_t scheme_byte, const std::string& bytes) {
  if (scheme_byte % kSchemeChoices != kClusterHeavyChoice) return bytes;
  constexpr auto kPieces = sizeof kClusterPieces / sizeof kClusterPieces[0];
  std::string text;
  for (const char byte : bytes) text += kClusterPieces[static_cast<uint8_t>(byte) % kPieces];
  return text;
}

// The minimum run the fuzz targets compare with, from the byte that picks the scheme (its
// sevenths): the default of three, the shortest ones, where the filter on windows stands aside,
// and longer ones.
inline int32_t MinimumRunFromByte(uint8_t byte) {
  constexpr int32_t kRuns[] = {3, 1, 2, 4, 6, 10, 5, 8};
  return kRuns[(byte / kSchemeChoices) % (sizeof kRuns / sizeof kRuns[0])];
}

}  // namespace dorvane::fuzzing
