// The differences as one line of JSON, for scripts.
#pragma once

#include <cstdint>
#include <string>

#include "cli/differences.h"

namespace dorvane::cli {

// {"encoding":E,"min_run":N,"first":{"bytes":B,"units":U,"differences":[{"byte":O,"bytes":L,
// "unit":K,"units":C},...]},"second":{...}} and a line end. The encoding name is one of the
// tool's own (plain ASCII, nothing to escape).
std::string DifferencesJson(const std::string& encoding, int32_t min_run,
                            const TextDifferences& first, const TextDifferences& second);

}  // namespace dorvane::cli
