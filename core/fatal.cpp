// The fatal report: its text, where it goes, and the end of the process.
#include "core/fatal.h"

#include <cstdio>

#include "core/platform.h"
#include "core/services.h"

namespace dorvane {
namespace {

// When set, this takes precedence over g_destination in FatalReportText.
FatalMessageShower g_shower = nullptr;
FatalDestination g_destination = FatalDestination::kMessageBox;

}  // namespace

// A null or zero-size out is left untouched; snprintf cuts longer text and always terminates it.
void FormatFailure(Failure failure, std::uint64_t bytes_asked, char* out, std::size_t out_size) {
  if (out == nullptr || out_size == 0) return;
  switch (failure) {
    case Failure::kOutOfMemory:
      // The cast matches %llu, since std::uint64_t need not be unsigned long long.
      std::snprintf(out, out_size, "Fatal error: out of memory (%llu bytes asked for).",
                    static_cast<unsigned long long>(bytes_asked));
      break;
    case Failure::kPairTooLong:
      std::snprintf(out, out_size,
                    "Fatal error: the two texts are too long to compare (%llu bytes together).",
                    static_cast<unsigned long long>(bytes_asked));
      break;
    case Failure::kUnreadableWindowDescriptions:
      std::snprintf(out, out_size, "Fatal error: the window descriptions cannot be read.");
      break;
    case Failure::kStartWindowNotLoadable:
      std::snprintf(out, out_size, "Fatal error: the start window cannot be loaded.");
      break;
  }
}

void SetFatalDestination(FatalDestination destination) {
  g_destination = destination;
}

void SetFatalMessageShower(FatalMessageShower shower) {
  g_shower = shower;
}

void FatalReport(Failure failure, std::uint64_t bytes_asked) {
  // The text is formatted into a fixed buffer: the report must work when the heap is gone.
  char message[160];
  // 160 bytes hold each of the four texts; a longer text would only be cut.
  FormatFailure(failure, bytes_asked, message, sizeof message);
  FatalReportText(message);
}

void FatalReportText(const char* message) {
  // A shower installed by tests wins over either destination, so nothing waits for a click.
  if (g_shower != nullptr) {
    g_shower(message);
  } else if (g_destination == FatalDestination::kStandardError) {
    std::fprintf(stderr, "%s\n", message);
    std::fflush(stderr);
  } else {
    platform::ShowFatalMessage(message);
  }
  // The list is emptied before services end, so nothing in it can run on the way out.
  ClearExitCallbacks();
  EndServices(kFatalExitCode);
  // The process ends here even if a shower returns, which keeps the [[noreturn]] promise.
  platform::EndProcess(kFatalExitCode);
}

}  // namespace dorvane
