// Suffix array and LCP array construction, linear in the text length.
#pragma once

#include <cstdint>

namespace dorvane {

// Sorts the suffixes of text[0, n) into sa by SA-IS (Nong, Zhang and Chan, "Two Efficient
// Algorithms for Linear Time Suffix Array Construction", 2011). text[n - 1] must be 0 and 0 must
// occur nowhere else; every symbol lies below alphabet. A symbol shares its storage with one
// bit for its suffix's type, so the alphabet is at most 128 for 8-bit symbols and 32768 for
// 16-bit ones; the 8-bit form reads half the memory in the scans that jump around the text.
// The text is used as working space and holds its own symbols again on return. n >= 1.
void BuildSuffixArray(uint8_t* text, int32_t n, int32_t alphabet, int32_t* sa);
void BuildSuffixArray(uint16_t* text, int32_t n, int32_t alphabet, int32_t* sa);

// How often the separator 1 occurs in a text.
enum class Separators {
  kAtMostOnce,  // no two suffixes meet it at the same offset: no comparison needs to look for it
  kAny,
};

// plcp[i] = length of the longest common prefix of suffix i and the suffix just before it in
// sorted order (0 for the first): the LCP array in text order. The symbol 1 separates stretches
// of text: a common prefix ends before it, so no LCP reaches across one. The method of Kärkkäinen,
// Manzini and Puglisi ("Permuted Longest-Common-Prefix Array", 2009), in the one array.
void BuildPermutedLcp(const uint8_t* text, int32_t n, const int32_t* sa, int32_t* plcp,
                      Separators separators);
void BuildPermutedLcp(const uint16_t* text, int32_t n, const int32_t* sa, int32_t* plcp,
                      Separators separators);

// lcp[r] = length of the longest common prefix of the suffixes sa[r - 1] and sa[r], ended by a
// separator 1 as above; lcp[0] = 0.
// The text is the suffix array's: ended by its only 0.
// BuildPermutedLcp, then put into sorted order; phi is scratch space of n entries.
void BuildLcpArray(const uint8_t* text, int32_t n, const int32_t* sa, int32_t* lcp, int32_t* phi);
void BuildLcpArray(const uint16_t* text, int32_t n, const int32_t* sa, int32_t* lcp, int32_t* phi);

}  // namespace dorvane
