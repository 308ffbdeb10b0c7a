// The fatal report: the one way the tool fails. It tells the user what went wrong (in a message
// box, or on standard error for the console program) and ends the process with exit code -1
// without running any exit callback.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dorvane {

enum class Failure {
  kOutOfMemory,
  // The two texts hold more bytes together than the comparison can index (its positions are
  // 32-bit): a limit of the engine, not of memory.
  kPairTooLong,
  kUnreadableWindowDescriptions,
  kStartWindowNotLoadable,
};

// The exit code of a process ended by a fatal report (all 32 bits set).
inline constexpr int kFatalExitCode = -1;

// Writes the report's text for a failure into out (always terminated, cut to out_size).
// bytes_asked is named for kOutOfMemory and kPairTooLong only.
void FormatFailure(Failure failure, std::uint64_t bytes_asked, char* out, std::size_t out_size);

// Where the report goes. kMessageBox: the platform's own way (a modal error message box without
// owner window on Windows, a line on standard error elsewhere), for the window. kStandardError:
// a line on standard error on every platform, for a console program, where a box would wait for
// a click that nobody at a console or in a script makes. The window's default is kMessageBox;
// dorvane-diff chooses kStandardError at start.
enum class FatalDestination { kMessageBox, kStandardError };
void SetFatalDestination(FatalDestination destination);

// Shows the report where SetFatalDestination chose, empties the exit-callback list without calling
// it, runs EndServices(-1) and ends the process with kFatalExitCode.
[[noreturn]] void FatalReport(Failure failure, std::uint64_t bytes_asked = 0);

// The same for a report whose text its caller has written (a layer with failures of its own, as
// the step-by-step procedure's index checks).
[[noreturn]] void FatalReportText(const char* message);

// Replaces the way the report is shown (the message box); tests use this so that nothing
// waits for a click. nullptr restores the platform's own.
using FatalMessageShower = void (*)(const char* message);
void SetFatalMessageShower(FatalMessageShower shower);

}  // namespace dorvane
