// dorvane-diff: the comparison from the command line. Prints the two overlays, or the two texts
// with their uncovered characters in red and azure, or pieces of them with context, or the
// differing stretches as JSON; the exit status tells whether the texts differ. A fatal report
// goes to standard error.
#include <cstdio>
#include <optional>
#include <string_view>

#include "cli/console.h"
#include "cli/context.h"
#include "cli/differences.h"
#include "cli/encoding.h"
#include "cli/error.h"
#include "cli/input.h"
#include "cli/json.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/render.h"
#include "core/byte_buffer.h"
#include "core/fatal.h"
#include "diff/compare.h"
#include "diff/coverage.h"
#include "diff/overlay.h"
#include "diff/samples.h"
#include "diff/unit_scheme.h"
#include "dorvane_version.h"

namespace dorvane::cli {
namespace {

// The exit status: as cmp and diff give it.
enum class Status { kSame = 0, kDifferent = 1, kTrouble = 2 };

bool UseColour(ColourChoice choice) {
  switch (choice) {
    case ColourChoice::kAlways:
      EnableColourOutput();
      return true;
    case ColourChoice::kNever:
      return false;
    case ColourChoice::kAuto:
      break;
  }
  return OutputTakesColour();
}

const unsigned char* FlagsOf(const ByteBuffer& covered) {
  return covered.IsNone() ? nullptr : covered.Data();
}

// An overlay line as the engine builds it, without its trailing spaces: the bytes for scripts.
void PrintEngineOverlay(TextRef text, const ByteBuffer& covered, const UnitScheme& scheme) {
  const Text overlay = BuildOverlay(text, covered, scheme);
  std::string_view line = overlay.c_str();
  const std::size_t last = line.find_last_not_of(' ');
  line = last == std::string_view::npos ? std::string_view() : line.substr(0, last + 1);
  Write(line);
  Write("\n");
}

// One text's line: the text in colour, the terminal's overlay, or the engine's overlay.
void PrintLine(TextRef text, const ByteBuffer& covered, const UnitScheme& scheme,
               const LineStyle& style) {
  const int32_t length = ByteLength(text);
  if (style.colour) {
    WriteTextLine(text, 0, length, FlagsOf(covered), scheme, style);
  } else if (style.notation) {
    WriteOverlayLine(text, 0, length, FlagsOf(covered), scheme, style);
  } else {
    PrintEngineOverlay(text, covered, scheme);
  }
}

// Each piece of a text with its context, headed by the side and its byte offset; without colour
// the piece's overlay line follows it.
void PrintHunks(TextRef text, const ByteBuffer& covered, const UnitScheme& scheme,
                const LineStyle& style, int32_t context) {
  const TextDifferences differences = FindDifferences(text, covered, scheme);
  const char* side = style.side == Side::kFirst ? "first" : "second";
  for (const Hunk& hunk : FindHunks(text, scheme, differences, context)) {
    Write(std::string(side) + " @" + std::to_string(hunk.begin) + ":\n");
    WriteTextLine(text, hunk.begin, hunk.end, FlagsOf(covered), scheme, style);
    if (!style.colour)
      WriteOverlayLine(text, hunk.begin, hunk.end, FlagsOf(covered), scheme, style);
  }
}

struct Comparison {
  TextPair texts;
  Coverage coverage;
};

void PrintOverlays(const Options& options, const Comparison& comparison, const UnitScheme& scheme) {
  const bool colour = UseColour(options.colour);
  // Nothing of a text reaches a terminal raw; into a pipe without colour the bytes are data.
  const bool notation = colour || OutputIsTerminal();
  const LineStyle first{notation, colour, Side::kFirst};
  const LineStyle second{notation, colour, Side::kSecond};
  if (options.context) {
    PrintHunks(comparison.texts.first, comparison.coverage.first, scheme, first, *options.context);
    PrintHunks(comparison.texts.second, comparison.coverage.second, scheme, second,
               *options.context);
  } else {
    PrintLine(comparison.texts.first, comparison.coverage.first, scheme, first);
    PrintLine(comparison.texts.second, comparison.coverage.second, scheme, second);
  }
}

TextPair ReadTexts(const Options& options, char** argv, const UnitScheme& scheme) {
  if (options.samples) return TextPair{CopyText(kSampleFirst), CopyText(kSampleSecond)};
  if (options.files) return FilePair(argv, options.operands[0], options.operands[1]);
  return OperandPair(argv, options.operands[0], options.operands[1], scheme);
}

// The encoding asked for, or the system's default; operands that the default cannot hold
// exactly (on Windows, characters the console's code page lacks) are compared as UTF-8 and
// printed so, never changed into stand-in characters.
UnitScheme ChooseScheme(const Options& options, char** argv) {
  if (options.scheme) return *options.scheme;
  const UnitScheme scheme = DefaultScheme();
  if (options.files || options.samples) return scheme;
  for (const int index : options.operands) {
    if (!ArgumentBytes(argv, index, scheme)) {
      UseUtf8Output();
      return UnitScheme::Utf8();
    }
  }
  return scheme;
}

Status Compare(const Options& options, char** argv) {
  const UnitScheme scheme = ChooseScheme(options, argv);
  Comparison comparison;
  comparison.texts = ReadTexts(options, argv, scheme);
  const TextPair& texts = comparison.texts;
  comparison.coverage = ComputeCoverage(texts.first, texts.second, scheme, options.min_run);
  const Coverage& coverage = comparison.coverage;
  bool differ = false;
  if (options.format == Format::kJson) {
    const TextDifferences first = FindDifferences(texts.first, coverage.first, scheme);
    const TextDifferences second = FindDifferences(texts.second, coverage.second, scheme);
    differ = !first.stretches.empty() || !second.stretches.empty();
    if (!options.quiet)
      Write(DifferencesJson(EncodingName(scheme), options.min_run, first, second));
  } else {
    differ = HasDifference(texts.first, coverage.first, scheme) ||
             HasDifference(texts.second, coverage.second, scheme);
    if (!options.quiet) PrintOverlays(options, comparison, scheme);
  }
  return differ ? Status::kDifferent : Status::kSame;
}

Status Run(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  Status status = Status::kSame;
  switch (options.action) {
    case Action::kHelp:
      PrintHelp();
      break;
    case Action::kVersion:
      Write("dorvane-diff " DORVANE_VERSION "\n");
      break;
    case Action::kCompare:
      status = Compare(options, argv);
      break;
  }
  FinishOutput();
  return status;
}

}  // namespace
}  // namespace dorvane::cli

int main(int argc, char** argv) {
  using namespace dorvane::cli;
  // A console program: the fatal report goes to standard error, never into a message box that
  // would keep a console run or a script waiting.
  dorvane::SetFatalDestination(dorvane::FatalDestination::kStandardError);
  PrepareStandardStreams();
  Status status = Status::kTrouble;
  try {
    status = Run(argc, argv);
  } catch (const CommandError& failure) {
    // Every error is trouble: a wrong command line, an unreadable or too long input, a failed
    // write.
    if (!failure.message.empty())
      std::fprintf(stderr, "dorvane-diff: %s\n", failure.message.c_str());
    if (failure.kind == ErrorKind::kUsage)
      std::fprintf(stderr, "%sMore with --help.\n", kUsageLine);
  }
  return static_cast<int>(status);
}
