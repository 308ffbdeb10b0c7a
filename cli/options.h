// The command line of dorvane-diff: what it asks for, read from argv, and the help text.
#pragma once

#include <cstdint>
#include <optional>

#include "diff/coverage.h"
#include "diff/unit_scheme.h"

namespace dorvane::cli {

enum class Action { kCompare, kHelp, kVersion };
enum class ColourChoice { kAuto, kAlways, kNever };
enum class Format { kOverlay, kJson };

inline constexpr const char* kUsageLine =
    "usage: dorvane-diff [OPTION]... FIRST SECOND | --files A B | --samples\n";

// The largest number --context and --min-run take: unit counts are 32-bit.
inline constexpr int64_t kMaximumOptionNumber = INT32_MAX;

struct Options {
  Action action = Action::kCompare;
  ColourChoice colour = ColourChoice::kAuto;
  Format format = Format::kOverlay;
  bool files = false;
  bool samples = false;                // the two sample texts instead of operands
  bool quiet = false;                  // the exit status only
  std::optional<UnitScheme> scheme;    // none: the system's default
  std::optional<int32_t> context;      // units either side of each difference; none: whole lines
  int32_t min_run = kMinimumRunUnits;  // the shortest run that covers, in units
  int operands[2] = {0, 0};            // argv indices
  int operand_count = 0;
};

// The options of argv; throws a usage CommandError for a wrong command line (an unknown option
// or value, a missing or surplus text, standard input named twice). An argument that begins
// with '-' is an option unless it is "-" alone or comes after "--".
Options ParseOptions(int argc, char** argv);

// The text --help prints.
void PrintHelp();

}  // namespace dorvane::cli
