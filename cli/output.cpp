// Checked writes to standard output.
#include "cli/output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/error.h"

namespace dorvane::cli {
namespace {

// The caller passes errno right after the failed call, before anything else can change it.
[[noreturn]] void ThrowWriteError(int error) {
  ThrowError(ErrorKind::kWrite, std::string("cannot write: ") + std::strerror(error));
}

}  // namespace

void Write(const char* bytes, std::size_t n) {
  // A zero-length write makes no call; a short count from fwrite is taken as failure.
  if (n > 0 && std::fwrite(bytes, 1, n, stdout) != n) ThrowWriteError(errno);
}

void Write(std::string_view bytes) {
  Write(bytes.data(), bytes.size());
}

// Buffered output may fail only here, for example on a full disk, so this must run before exit.
void FinishOutput() {
  if (std::fflush(stdout) != 0) ThrowWriteError(errno);
}

}  // namespace dorvane::cli
