// The system services of dorvane-diff on POSIX systems.
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>

#include "cli/console.h"
#include "cli/encoding.h"

namespace dorvane::cli {

void PrepareStandardStreams() {}

bool OutputIsTerminal() {
  return isatty(STDOUT_FILENO) != 0;
}

bool OutputTakesColour() {
  const char* no_color = std::getenv("NO_COLOR");
  if (no_color != nullptr && no_color[0] != '\0') return false;
  return OutputIsTerminal();
}

void EnableColourOutput() {}

UnitScheme DefaultScheme() {
  // A locale that cannot be set is the C locale, whose text is taken as UTF-8.
  if (std::setlocale(LC_CTYPE, "") == nullptr) return UnitScheme::Utf8();
  return SchemeForCodeset(nl_langinfo(CODESET));
}

std::optional<std::string> ArgumentBytes(char** argv, int index, const UnitScheme& /*scheme*/) {
  return std::string(argv[index]);
}

void UseUtf8Output() {}

std::FILE* OpenArgumentFile(char** argv, int index) {
  return std::fopen(argv[index], "rb");
}

std::FILE* OpenStandardInput() {
  return stdin;
}

std::optional<std::uint64_t> RegularFileSize(std::FILE* file) {
  struct stat status {};
  if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(status.st_size);
}

}  // namespace dorvane::cli
