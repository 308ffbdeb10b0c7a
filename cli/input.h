// The two texts of a comparison: command-line operands or the contents of two files, within the
// engine's limit on their length.
#pragma once

#include <cstdint>

#include "core/text.h"
#include "diff/coverage.h"
#include "diff/unit_scheme.h"

namespace dorvane::cli {

// The most bytes the two texts may hold together: the engine's bound (its positions are 32-bit).
inline constexpr std::int64_t kMaximumPairBytes = kMaximumEnginePairBytes;

struct TextPair {
  Text first;
  Text second;
};

// Whether a --files operand stands for standard input: "-".
bool IsStandardInputName(const char* name);

// Operands first_index and second_index of argv, as bytes in the scheme's encoding. Throws a
// CommandError when the encoding cannot hold one of them or they hold more than kMaximumPairBytes
// together.
TextPair OperandPair(char** argv, int first_index, int second_index, const UnitScheme& scheme);

// The contents of the files that arguments first_index and second_index name, each without one
// trailing line end (LF or CR LF); "-" is standard input, read as bytes to its end. Regular files
// are measured before they are read and streams are read no further than the limit, so that a pair
// too long fails at once, naming the file. Throws a CommandError for a file that cannot be read,
// holds a NUL byte, or takes the pair past kMaximumPairBytes.
TextPair FilePair(char** argv, int first_index, int second_index);

}  // namespace dorvane::cli
