// The window layer's seam for tests: what a test puts into the program to watch it or to make it
// fail. The product itself never sets any of these; each is null (or the system's) by default.
#pragma once

#include <windows.h>

namespace dorvane::app {

// The GetMessageA the message loop calls; a test puts in one that fails. Null restores
// GetMessageA.
using MessageGetter = BOOL(WINAPI*)(LPMSG message, HWND window, UINT first, UINT last);
void SetMessageGetter(MessageGetter getter);

// The GetMonitorInfoA the main window asks for the work area of its monitor; a test puts in
// one that reports a smaller screen. Null restores GetMonitorInfoA.
using MonitorInfoGetter = BOOL(WINAPI*)(HMONITOR monitor, LPMONITORINFO info);
void SetMonitorInfoGetter(MonitorInfoGetter getter);

// A routine that ProgramExit calls, so that a test can see when and how often the exit routine
// ran. Null (the default) for none.
void SetProgramExitObserver(void (*observer)());

// A routine that RunProgram calls once the main window is made, before the loop.
void SetWindowLoadedObserver(void (*observer)(HWND main_window));

}  // namespace dorvane::app
