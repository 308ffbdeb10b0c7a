// dorvane-diff: the comparison from the command line. Prints the two overlays, or the two texts
// with their uncovered characters in red and azure. A fatal report goes to standard error.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "cli/console.h"
#include "cli/encoding.h"
#include "cli/error.h"
#include "cli/input.h"
#include "core/byte_buffer.h"
#include "core/fatal.h"
#include "diff/compare.h"
#include "diff/coverage.h"
#include "diff/samples.h"
#include "diff/unit_scheme.h"
#include "dorvane_version.h"

namespace dorvane::cli {
namespace {

constexpr const char* kUsage = "usage: dorvane-diff [OPTION]... [FIRST SECOND | --files A B]\n";

constexpr const char* kHelpText =
    "Compares two single-line texts. Prints, one per line, each text with every character that\n"
    "belongs to a run of three or more characters also found in the other text replaced by\n"
    "spaces, as many as the character takes columns on a terminal (trailing spaces cut). With\n"
    "colour it prints the texts themselves, their other characters in red (first) and azure\n"
    "(second). Without texts it compares the two sample texts.\n"
    "\n"
    "  --files A B      compare the contents of files A and B (a stream such as /dev/stdin\n"
    "                   too); one line end (LF or CR LF) at the very end of a file is not part\n"
    "                   of its text, every other CR and LF byte is an ordinary character\n"
    "  --encoding NAME  how bytes group into characters: gbk (the tool's own double-byte rule,\n"
    "                   every byte from 0x80 leads a pair; also gb2312, gb18030, cp936),\n"
    "                   utf-8 (utf8), cp932 (shift_jis, sjis), cp949 (euc-kr, uhc), cp950\n"
    "                   (big5), single-byte (latin1, iso-8859-1, cp1252, ascii). The default\n"
    "                   follows the locale's character set (LC_ALL, LC_CTYPE, LANG), gbk in\n"
    "                   the C locale; on Windows the console's output code page\n"
    "  --color          colour even when standard output is no terminal\n"
    "  --no-color       no colour; colour is the default on a terminal unless NO_COLOR is set\n"
    "  --help           print this help\n"
    "  --version        print the version\n"
    "  --               the arguments after it are texts, even when they begin with '-'\n"
    "\n";

constexpr const char* kExitStatusText =
    "Exit status: 0 after the comparison (whether or not the texts differ), --help or\n"
    "--version; 2 for a wrong command line, a file that cannot be read, texts too long or\n"
    "holding a NUL byte, and output that cannot be written.\n";

constexpr const char* kFirstColour = "\x1b[31m";
constexpr const char* kSecondColour = "\x1b[38;2;0;136;255m";
constexpr const char* kPlain = "\x1b[0m";

enum class Action { kCompare, kHelp, kVersion };
enum class ColourChoice { kAuto, kAlways, kNever };

struct Options {
  Action action = Action::kCompare;
  ColourChoice colour = ColourChoice::kAuto;
  bool files = false;
  std::optional<UnitScheme> scheme;  // none: the system's default
  int operands[2] = {0, 0};          // argv indices
  int operand_count = 0;
};

// --- Options ---

std::optional<std::string_view> ValueOf(std::string_view arg, std::string_view option) {
  if (arg.size() > option.size() && arg.starts_with(option) && arg[option.size()] == '=') {
    return arg.substr(option.size() + 1);
  }
  return std::nullopt;
}

UnitScheme SchemeOrUsageError(std::string_view name) {
  std::optional<UnitScheme> scheme = SchemeNamed(name);
  if (!scheme) {
    ThrowError(ErrorKind::kUsage,
               "unknown encoding '" + std::string(name) + "'; the encodings are " + kEncodingNames);
  }
  return *scheme;
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  bool options_done = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool option = !options_done && arg.starts_with("--");
    if (option && arg == "--") {
      options_done = true;
    } else if (!options_done && (arg == "--help" || arg == "-h")) {
      options.action = Action::kHelp;
    } else if (option && arg == "--version") {
      if (options.action == Action::kCompare) options.action = Action::kVersion;
    } else if (option && arg == "--color") {
      options.colour = ColourChoice::kAlways;
    } else if (option && arg == "--no-color") {
      options.colour = ColourChoice::kNever;
    } else if (option && arg == "--files") {
      options.files = true;
    } else if (option && arg == "--encoding") {
      if (i + 1 == argc) ThrowError(ErrorKind::kUsage, "--encoding needs a name");
      options.scheme = SchemeOrUsageError(argv[++i]);
    } else if (const auto name = option ? ValueOf(arg, "--encoding") : std::nullopt) {
      options.scheme = SchemeOrUsageError(*name);
    } else if (option) {
      ThrowError(ErrorKind::kUsage, "unknown option " + std::string(arg));
    } else if (options.operand_count < 2) {
      options.operands[options.operand_count++] = i;
    } else {
      ThrowError(ErrorKind::kUsage, "too many arguments");
    }
  }
  if (options.action == Action::kCompare &&
      (options.operand_count == 1 || (options.files && options.operand_count != 2))) {
    ThrowError(ErrorKind::kUsage, "two texts are needed");
  }
  return options;
}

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

// --- Output: every write is checked, a failed one ends the run with the system's reason ---

[[noreturn]] void ThrowWriteError(int error) {
  ThrowError(ErrorKind::kWrite, std::string("cannot write: ") + std::strerror(error));
}

void Write(const char* bytes, std::size_t n) {
  if (n > 0 && std::fwrite(bytes, 1, n, stdout) != n) ThrowWriteError(errno);
}

void Write(std::string_view bytes) {
  Write(bytes.data(), bytes.size());
}

void FinishOutput() {
  if (std::fflush(stdout) != 0) ThrowWriteError(errno);
}

// An overlay line: the overlay without its trailing spaces.
void PrintOverlay(const Text& overlay) {
  std::string_view line = overlay.c_str();
  const std::size_t last = line.find_last_not_of(' ');
  line = last == std::string_view::npos ? std::string_view() : line.substr(0, last + 1);
  Write(line);
  Write("\n");
}

// The text as it is, each stretch of uncovered units between the colour's sequence and the
// plain one. Sequences go only between whole units, so that no character is split.
void PrintColoured(TextRef text, const ByteBuffer& covered, const UnitScheme& scheme,
                   std::string_view colour) {
  const char* bytes = text.c_str();
  const int32_t length = ByteLength(text);
  const unsigned char* flags = covered.IsNone() ? nullptr : covered.Data();
  bool in_colour = false;
  int32_t stretch = 0;  // where the bytes not yet written begin
  for (int32_t at = 0; at < length;) {
    const int32_t unit = scheme.UnitLength(bytes, at, length);
    bool shown = true;
    for (int32_t k = at; k < at + unit; ++k) shown = shown && flags[k] == 0;
    if (shown != in_colour) {
      Write(bytes + stretch, static_cast<std::size_t>(at - stretch));
      Write(shown ? colour : kPlain);
      stretch = at;
      in_colour = shown;
    }
    at += unit;
  }
  Write(bytes + stretch, static_cast<std::size_t>(length - stretch));
  if (in_colour) Write(kPlain);
  Write("\n");
}

// --- The run ---

TextPair ReadTexts(const Options& options, char** argv, const UnitScheme& scheme) {
  if (options.operand_count == 0) {
    return TextPair{CopyText(kSampleFirst), CopyText(kSampleSecond)};
  }
  if (options.files) return FilePair(argv, options.operands[0], options.operands[1]);
  return OperandPair(argv, options.operands[0], options.operands[1], scheme);
}

void Compare(const Options& options, char** argv) {
  const UnitScheme scheme = options.scheme ? *options.scheme : DefaultScheme();
  const bool colour = UseColour(options.colour);
  const TextPair texts = ReadTexts(options, argv, scheme);
  if (colour) {
    const Coverage coverage = ComputeCoverage(texts.first, texts.second, scheme);
    PrintColoured(texts.first, coverage.first, scheme, kFirstColour);
    PrintColoured(texts.second, coverage.second, scheme, kSecondColour);
  } else {
    const Overlays overlays = CompareOverlays(texts.first, texts.second, scheme);
    PrintOverlay(overlays.first);
    PrintOverlay(overlays.second);
  }
}

void Run(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  switch (options.action) {
    case Action::kHelp:
      Write(kUsage);
      Write(kHelpText);
      Write("The two texts may hold at most " + std::to_string(kMaximumPairBytes) +
            " bytes together.\n");
      Write(kExitStatusText);
      break;
    case Action::kVersion:
      Write("dorvane-diff " DORVANE_VERSION "\n");
      break;
    case Action::kCompare:
      Compare(options, argv);
      break;
  }
  FinishOutput();
}

// The one place that decides the exit status: 0 when the run went through, 2 for every error.
int ExitCodeOf(const std::optional<ErrorKind>& error) {
  return error ? 2 : 0;
}

}  // namespace
}  // namespace dorvane::cli

int main(int argc, char** argv) {
  using namespace dorvane::cli;
  // A console program: the fatal report goes to standard error, never into a message box that
  // would keep a console run or a script waiting.
  dorvane::SetFatalDestination(dorvane::FatalDestination::kStandardError);
  PrepareStandardStreams();
  std::optional<ErrorKind> error;
  try {
    Run(argc, argv);
  } catch (const CommandError& failure) {
    error = failure.kind;
    std::fprintf(stderr, "dorvane-diff: %s\n", failure.message.c_str());
    if (failure.kind == ErrorKind::kUsage) {
      std::fprintf(stderr, "%sMore with --help.\n", kUsage);
    }
  }
  return ExitCodeOf(error);
}
