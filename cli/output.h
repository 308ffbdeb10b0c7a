// Standard output of dorvane-diff: every write is checked, and a failed one ends the run with
// the system's reason (a full disk, a closed descriptor).
#pragma once

#include <cstddef>
#include <string_view>

namespace dorvane::cli {

void Write(const char* bytes, std::size_t n);
void Write(std::string_view bytes);
// Flushes what the C library still holds; throws like Write when that fails.
void FinishOutput();

}  // namespace dorvane::cli
