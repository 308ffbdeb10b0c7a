// Reading the command line.
#include "cli/options.h"

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

#include "cli/encoding.h"
#include "cli/error.h"
#include "cli/input.h"
#include "cli/output.h"

namespace dorvane::cli {
namespace {

// Printed by PrintHelp between the usage line and a line giving kMaximumPairBytes, so the byte
// limit is not written into this text and always follows the constant's value.
constexpr const char* kHelpText =
    "Compares two single-line texts. A character of one text is covered when it belongs to a\n"
    "run of three or more characters (--min-run) also found in the other text. Prints, one\n"
    "per line, each text with every covered character replaced by spaces, as many as the\n"
    "character takes columns on a terminal (trailing spaces cut). With colour it prints the\n"
    "texts themselves, their other characters in red (first) and azure (second).\n"
    "\n"
    "  --files A B      compare the contents of files A and B; '-' is standard input (for one\n"
    "                   of them); one line end (LF or CR LF) at the very end of a file is not\n"
    "                   part of its text, every other CR and LF byte is an ordinary character\n"
    "  --samples        compare the two sample texts of the window\n"
    "  --encoding NAME  how bytes group into characters: utf-8 (utf8; a character is what a\n"
    "                   reader sees as one, a grapheme cluster), gbk (the tool's own\n"
    "                   double-byte rule, every byte from 0x80 leads a pair; also gb2312,\n"
    "                   gb18030, cp936), cp932 (shift_jis, sjis), cp949 (euc-kr, uhc), cp950\n"
    "                   (big5), single-byte (latin1, iso-8859-1, cp1252, ascii). The default\n"
    "                   follows the locale's character set (LC_ALL, LC_CTYPE, LANG), utf-8 in\n"
    "                   the C and POSIX locales; on Windows the console's output code page\n"
    "  --min-run=N      the shortest run that covers, in characters (default 3, N >= 1).\n"
    "                   Raise it for long texts, where runs of three recur by chance and\n"
    "                   hide edits: of two unrelated random alphanumeric texts of 1 MB,\n"
    "                   45% of the characters show as differing at 3, 99.5% at 5, all at 8\n"
    "  --context=N      print each difference with up to N characters of context either\n"
    "                   side instead of whole lines, each piece headed by its side and the\n"
    "                   0-based byte offset of its first character: 'first @13420:'\n"
    "  --format=FORMAT  overlay (the default) or json: one line with the byte and character\n"
    "                   offsets and lengths of each text's differing stretches\n"
    "  -q, --quiet      print nothing; the exit status tells whether the texts differ\n"
    "  --color[=WHEN]   colour: always (the default of --color alone), never, or auto: when\n"
    "                   standard output is a terminal and NO_COLOR is not set\n"
    "  --no-color       no colour (the same as --color=never)\n"
    "  -h, --help       print this help\n"
    "  --version        print the version\n"
    "  --               the arguments after it are texts, even when they begin with '-'\n"
    "\n"
    "On a terminal, or with colour, control characters are shown as ^[, ^J, ^? or <U+0085>\n"
    "and a byte that is no character as <E4>, each text stays on one line, a differing\n"
    "blank is a coloured cell and a differing zero-width character is shown as <U+200B>.\n"
    "Into a pipe or file without colour the overlay bytes are written as they are.\n"
    "\n";

// The numbers here are the values of the Status enumeration in main.cpp; a change to either must
// be made in both.
constexpr const char* kExitStatusText =
    "Exit status: 0 when the texts show no difference, 1 when they do, 2 for trouble: a wrong\n"
    "command line, a file that cannot be read, texts too long or holding a NUL byte, output\n"
    "that cannot be written. --help and --version give 0.\n";

// The value after "option=" in arg, possibly empty: "--min-run=" gives an empty view, which
// NumberOrUsageError rejects. A bare option gives nullopt, and so does a longer name sharing the
// prefix, such as "--colorful", because the byte right after the prefix must be '='.
std::optional<std::string_view> ValueOf(std::string_view arg, std::string_view option) {
  if (arg.size() > option.size() && arg.starts_with(option) && arg[option.size()] == '=') {
    return arg.substr(option.size() + 1);
  }
  return std::nullopt;
}

// A usage error makes main print the message and then the usage line with its pointer to --help;
// an empty message prints the usage line alone.
[[noreturn]] void ThrowUsage(std::string message) {
  ThrowError(ErrorKind::kUsage, std::move(message));
}

// Only names SchemeNamed knows are accepted; the message lists kEncodingNames so that the user
// sees every accepted spelling.
UnitScheme SchemeOrUsageError(std::string_view name) {
  std::optional<UnitScheme> scheme = SchemeNamed(name);
  if (!scheme) {
    ThrowUsage("unknown encoding '" + std::string(name) + "'; the encodings are " + kEncodingNames);
  }
  return *scheme;
}

// A decimal number from least to kMaximumOptionNumber, for the option named.
int32_t NumberOrUsageError(std::string_view option, std::string_view text, int32_t least) {
  // Read into 64 bits so that a value just above INT32_MAX is still parsed and then rejected by
  // the range test. Values too large even for 64 bits fail as errc::result_out_of_range.
  // from_chars takes no leading '+' or space, and stop != end rejects trailing text: "5x" stops at
  // 'x' and fails, and "0" for --min-run fails as below least 1.
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < least ||
      value > kMaximumOptionNumber) {
    ThrowUsage(std::string(option) + " takes a number from " + std::to_string(least) + " to " +
               std::to_string(kMaximumOptionNumber) + ", not '" + std::string(text) + "'");
  }
  // The cast is exact: value has just been checked to lie between least and INT32_MAX.
  return static_cast<int32_t>(value);
}

// Only for the "--color=WHEN" form; a bare "--color" is handled in TakeFlag. The final call never
// returns, so no value follows it.
ColourChoice ColourOrUsageError(std::string_view when) {
  if (when == "always") return ColourChoice::kAlways;
  if (when == "never") return ColourChoice::kNever;
  if (when == "auto") return ColourChoice::kAuto;
  ThrowUsage("--color takes always, never or auto, not '" + std::string(when) + "'");
}

Format FormatOrUsageError(std::string_view name) {
  if (name == "overlay") return Format::kOverlay;
  if (name == "json") return Format::kJson;
  ThrowUsage("--format takes overlay or json, not '" + std::string(name) + "'");
}

// Options that take a value, as --name=VALUE or --name VALUE.
enum class Valued { kEncoding, kFormat, kContext, kMinRun };
// Each entry is accepted both as "--name=VALUE" and as "--name VALUE"; a new valued option needs
// an entry here and a case in SetValued.
struct ValuedOption {
  std::string_view name;
  Valued kind;
};
constexpr ValuedOption kValuedOptions[] = {
    {"--encoding", Valued::kEncoding},
    {"--format", Valued::kFormat},
    {"--context", Valued::kContext},
    {"--min-run", Valued::kMinRun},
};

// name serves only the error message. A repeated option overwrites the earlier value, so the last
// one wins. --context accepts 0, while --min-run needs at least 1.
void SetValued(Options& options, Valued kind, std::string_view name, std::string_view value) {
  switch (kind) {
    case Valued::kEncoding:
      options.scheme = SchemeOrUsageError(value);
      return;
    case Valued::kFormat:
      options.format = FormatOrUsageError(value);
      return;
    case Valued::kContext:
      options.context = NumberOrUsageError(name, value, 0);
      return;
    case Valued::kMinRun:
      options.min_run = NumberOrUsageError(name, value, 1);
      return;
  }
}

// The option with a value at argv[i], taking argv[i + 1] as its value when it has no '=';
// false when argv[i] is none of them.
bool TakeValued(Options& options, int argc, char** argv, int& i) {
  // The separate form takes the next argument whatever it is: "--encoding -" sets the name "-" and
  // fails as an unknown encoding, rather than leaving "-" as an operand.
  const std::string_view arg = argv[i];
  for (const ValuedOption& option : kValuedOptions) {
    if (arg == option.name) {
      if (i + 1 == argc) ThrowUsage(std::string(option.name) + " needs a value");
      // The pre-increment consumes the value, so ParseOptions' loop resumes after it and never
      // sees it as an operand.
      SetValued(options, option.kind, option.name, argv[++i]);
      return true;
    }
    // Tried after the exact match so that "--format" alone takes the next argument instead of
    // failing the '=' test.
    if (const std::optional<std::string_view> value = ValueOf(arg, option.name)) {
      SetValued(options, option.kind, option.name, *value);
      return true;
    }
  }
  return false;
}

// The options without a value; false when arg is none of them.
bool TakeFlag(Options& options, std::string_view arg) {
  // --help wins whatever the order: --version replaces only kCompare, so "--help --version" and
  // "--version --help" both print help.
  if (arg == "--help" || arg == "-h") {
    options.action = Action::kHelp;
  } else if (arg == "--version") {
    if (options.action == Action::kCompare) options.action = Action::kVersion;
  } else if (arg == "--color") {
    options.colour = ColourChoice::kAlways;
  } else if (const std::optional<std::string_view> when = ValueOf(arg, "--color")) {
    options.colour = ColourOrUsageError(*when);
  } else if (arg == "--no-color") {
    options.colour = ColourChoice::kNever;
  } else if (arg == "--files") {
    options.files = true;
  } else if (arg == "--samples") {
    options.samples = true;
  } else if (arg == "--quiet" || arg == "-q") {
    options.quiet = true;
  } else {
    return false;
  }
  return true;
}

// The combinations that cannot be run, once every argument is read.
void CheckCombination(const Options& options, char** argv) {
  // Help and version skip every check, so "--help" with one text or with --samples still prints
  // help.
  if (options.action != Action::kCompare) return;
  if (options.samples) {
    if (options.operand_count != 0 || options.files) ThrowUsage("--samples takes no texts");
  } else if (options.operand_count == 0) {
    // No operands at all: an empty message makes main print only the usage line.
    ThrowUsage("");
  } else if (options.operand_count == 1) {
    ThrowUsage("two texts are needed");
  }
  // Standard input can be read once, so both files naming it cannot be compared.
  if (options.files && options.operand_count == 2 &&
      IsStandardInputName(argv[options.operands[0]]) &&
      IsStandardInputName(argv[options.operands[1]])) {
    ThrowUsage("standard input ('-') can be only one of the files");
  }
  // Hunks exist only in the overlay output; JSON already gives every stretch's offsets.
  if (options.context && options.format == Format::kJson) {
    ThrowUsage("--context goes with the overlay format, not json");
  }
}

}  // namespace

Options ParseOptions(int argc, char** argv) {
  Options options;
  bool options_done = false;
  // Options and operands may be interleaved; operands are kept as argv indices, and the texts are
  // read from argv later.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // "-" alone is too short to be an option, so it becomes an operand, standard input for
    // --files. After "--" every argument is an operand.
    const bool option = !options_done && arg.size() > 1 && arg.starts_with('-');
    if (option && arg == "--") {
      options_done = true;
    } else if (option && (TakeFlag(options, arg) || TakeValued(options, argc, argv, i))) {
      continue;
    } else if (option) {
      ThrowUsage("unknown option " + std::string(arg));
    } else if (options.operand_count < 2) {
      // At most two operands; a third argument fails below.
      options.operands[options.operand_count++] = i;
    } else {
      ThrowUsage("too many arguments");
    }
  }
  // Combinations are checked only after every argument is read, so the order in which options
  // appear does not change the outcome.
  CheckCombination(options, argv);
  return options;
}

// Each write is checked; the output is flushed by FinishOutput, which Run calls afterwards.
void PrintHelp() {
  Write(kUsageLine);
  Write(kHelpText);
  Write("The two texts may hold at most " + std::to_string(kMaximumPairBytes) +
        " bytes together.\n");
  Write(kExitStatusText);
}

}  // namespace dorvane::cli
