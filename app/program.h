// Start-up and end of the process: the services, the main window, the message loop with its
// pre-translation, and the end steps.
#pragma once

#include <windows.h>

#include <cstdint>

namespace dorvane::app {

// The whole life of the tool, from the services to the end steps after the message loop.
// Returns the exit code the quit message carried.
int RunProgram();

// Readies the window descriptions (the storage and the fatal report need nothing more).
void InitialiseServices();
// The tool's own initialisation and exit routine. The tool has nothing of its own to do at
// either; RunProgram registers the exit routine as an exit callback, and it tells a test that
// watches it (app/testing.h).
void ProgramInit();
void ProgramExit();
// Makes the window of this number from its description; a fatal report when it cannot.
void LoadWindow(std::uint32_t number);
// Takes and dispatches messages until the quit message; returns at once when no window of the
// tool exists. A failed retrieval (-1) does not end it; see kLoopFailuresBeforeWaiting.
void RunMessageLoop();

// Failed retrievals in a row that the loop retries at once; from then on it waits
// kLoopFailureWaitMs before each further try. A passing failure is retried without delay; one
// that persists costs 20 tries a second instead of a busy processor, and the window answers
// again within that time once it passes.
inline constexpr int kLoopFailuresBeforeWaiting = 8;
inline constexpr DWORD kLoopFailureWaitMs = 50;

// One message of the loop: offered for pre-translation to the window it is addressed to and
// its parents up to the main window, then translated and dispatched unless consumed.
void HandleLoopMessage(const MSG& message);

// The main window made by LoadWindow, while it exists.
HWND MainWindowHandle();
// True while some window of the tool exists.
bool ToolWindowExists();

}  // namespace dorvane::app
