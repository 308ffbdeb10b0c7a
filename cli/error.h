// The errors that end dorvane-diff before or while it prints, each with its message. main()
// alone turns them into the exit code.
#pragma once

#include <string>
#include <utility>

namespace dorvane::cli {

enum class ErrorKind {
  kUsage,  // the command line is wrong; the usage follows the message
  kInput,  // a file cannot be read, or the texts cannot be compared
  kWrite,  // standard output cannot be written
};

struct CommandError {
  ErrorKind kind;
  std::string message;  // one line, without the program's name and the line end
};

[[noreturn]] inline void ThrowError(ErrorKind kind, std::string message) {
  throw CommandError{kind, std::move(message)};
}

}  // namespace dorvane::cli
