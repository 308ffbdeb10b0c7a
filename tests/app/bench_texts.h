// Texts for the window's timing and large-text runs, made the same way by every program that
// drives the window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace dorvane::test {

// Two related texts of n bytes: pseudo-random letters, digits and GBK ideographs, the second
// changed at a few places in every hundred bytes. seed makes each pair its own.
inline void MakeRelatedTexts(std::size_t n, std::uint32_t seed, std::string* first,
                             std::string* second) {
  std::uint32_t state = seed;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return (state >> 16) & 0x7FFF;
  };
  first->clear();
  first->reserve(n);
  while (first->size() < n) {
    const std::uint32_t r = next() % 64;
    if (r < 4 && first->size() + 2 <= n) {
      first->push_back(static_cast<char>(0xB0 + next() % 0x20));
      first->push_back(static_cast<char>(0xA1 + next() % 0x5E));
    } else {
      first->push_back("abcdefghijklmnopqrstuvwxyz0123456789"[next() % 36]);
    }
  }
  *second = *first;
  for (std::size_t i = 50; i < second->size(); i += 100) {
    if (static_cast<unsigned char>((*second)[i]) < 0x80 &&
        static_cast<unsigned char>((*second)[i - 1]) < 0x80) {
      (*second)[i] = 'X';
    }
  }
}

// n pseudo-random lowercase letters, one script run that a box lays out in one piece; seed makes
// each text its own.
inline std::string MakeLetters(std::size_t n, std::uint32_t seed) {
  std::string text;
  text.reserve(n);
  std::uint32_t state = seed;
  while (text.size() < n) {
    state = state * 1103515245u + 12345u;
    text.push_back("abcdefghijklmnopqrstuvwxyz"[(state >> 16) % 26]);
  }
  return text;
}

}  // namespace dorvane::test
