// The system services of dorvane-diff on Windows: the console's virtual-terminal mode for
// colour, its output code page for the default encoding, the UTF-16 command line converted into
// the texts' code page, and files opened by their UTF-16 names.
// <windows.h> first: the other system headers build on it.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdlib>
#include <vector>

#include "cli/console.h"

namespace dorvane::cli {
namespace {

// The console's output mode as it was before the tool changed it, given back at exit.
class ConsoleModeKeeper {
 public:
  void Keep(HANDLE output, DWORD mode) {
    output_ = output;
    mode_ = mode;
  }
  ~ConsoleModeKeeper() {
    if (output_ != nullptr) SetConsoleMode(output_, mode_);
  }

 private:
  HANDLE output_ = nullptr;
  DWORD mode_ = 0;
};
ConsoleModeKeeper console_mode_keeper;

// The console's output code page as it was before the tool set UTF-8, given back at exit.
class ConsoleCodePageKeeper {
 public:
  void Keep(UINT code_page) { code_page_ = code_page; }
  ~ConsoleCodePageKeeper() {
    if (code_page_ != 0) SetConsoleOutputCP(code_page_);
  }

 private:
  UINT code_page_ = 0;  // none kept
};

// Switches virtual-terminal processing on for a console output; false when standard output is
// no console or the console cannot do it (before Windows 10).
bool EnableVirtualTerminal() {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (output == INVALID_HANDLE_VALUE || GetConsoleMode(output, &mode) == 0) return false;
  if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0) return true;
  if (SetConsoleMode(output, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) == 0) return false;
  console_mode_keeper.Keep(output, mode);
  return true;
}

// The scheme of a double-byte code page that UnitScheme does not hold, from the lead-byte ranges
// the system reports; single-byte when it reports none.
UnitScheme SchemeFromSystem(UINT code_page) {
  CPINFO info{};
  if (GetCPInfo(code_page, &info) == 0 || info.MaxCharSize < 2) {
    return UnitScheme::SingleByte(code_page);
  }
  std::vector<ByteRange> ranges;
  for (int k = 0; k + 1 < MAX_LEADBYTES && info.LeadByte[k] != 0; k += 2) {
    ranges.push_back(ByteRange{info.LeadByte[k], info.LeadByte[k + 1]});
  }
  return UnitScheme::LeadByteTable(code_page, ranges);
}

// The UTF-16 arguments, split as the C runtime split argv; none when the two disagree on the
// count, and argv is then used as it is.
const std::vector<std::wstring>& WideArguments(char** argv) {
  static const std::vector<std::wstring> arguments = [argv] {
    std::vector<std::wstring> result;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return result;
    int argc = 0;
    while (argv[argc] != nullptr) ++argc;
    if (count == argc) result.assign(wide, wide + count);
    LocalFree(wide);
    return result;
  }();
  return arguments;
}

}  // namespace

void PrepareStandardStreams() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

bool OutputIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

bool OutputTakesColour() {
  const char* no_color = std::getenv("NO_COLOR");
  if (no_color != nullptr && no_color[0] != '\0') return false;
  return EnableVirtualTerminal();
}

void EnableColourOutput() {
  EnableVirtualTerminal();
}

UnitScheme DefaultScheme() {
  UINT code_page = GetConsoleOutputCP();
  if (code_page == 0) code_page = GetACP();
  if (const std::optional<UnitScheme> known = UnitScheme::ForCodePage(code_page)) return *known;
  return SchemeFromSystem(code_page);
}

std::optional<std::string> ArgumentBytes(char** argv, int index, const UnitScheme& scheme) {
  const std::vector<std::wstring>& wide = WideArguments(argv);
  if (wide.empty()) return std::string(argv[index]);
  const std::wstring& argument = wide[index];
  if (argument.empty()) return std::string();
  const UINT code_page = scheme.code_page();  // the code page the scheme was made for
  const int length = static_cast<int>(argument.size());
  // No best-fit look-alike and no default character: a character the code page lacks makes
  // the conversion fail or report the default. UTF-8 takes neither flag nor report; it refuses
  // only a lone surrogate.
  const bool utf8 = code_page == CP_UTF8;
  const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL used_default = FALSE;
  BOOL* const report = utf8 ? nullptr : &used_default;
  const int bytes =
      WideCharToMultiByte(code_page, flags, argument.data(), length, nullptr, 0, nullptr, report);
  if (bytes <= 0 || used_default != FALSE) return std::nullopt;
  std::string converted(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(code_page, flags, argument.data(), length, converted.data(), bytes, nullptr,
                      report);
  if (used_default != FALSE) return std::nullopt;
  return converted;
}

void UseUtf8Output() {
  static ConsoleCodePageKeeper keeper;
  keeper.Keep(GetConsoleOutputCP());
  SetConsoleOutputCP(CP_UTF8);
}

std::FILE* OpenArgumentFile(char** argv, int index) {
  const std::vector<std::wstring>& wide = WideArguments(argv);
  if (wide.empty()) return std::fopen(argv[index], "rb");
  return _wfopen(wide[index].c_str(), L"rb");
}

std::FILE* OpenStandardInput() {
  _setmode(_fileno(stdin), _O_BINARY);
  return stdin;
}

std::optional<std::uint64_t> RegularFileSize(std::FILE* file) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  LARGE_INTEGER size{};
  if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK ||
      GetFileSizeEx(handle, &size) == 0) {
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(size.QuadPart);
}

}  // namespace dorvane::cli
