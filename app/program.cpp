// Start-up, the message loop and the end of the process.
#include "app/program.h"

#include <vector>

#include "app/label_window.h"
#include "app/main_window.h"
#include "app/testing.h"
#include "app/window_description.h"
#include "core/fatal.h"
#include "core/services.h"

namespace dorvane::app {
namespace {

bool g_loop_entered = false;
bool g_descriptions_ready = false;
bool g_classes_registered = false;
int g_quit_code = 0;
MessageGetter g_get_message = &GetMessageA;
void (*g_exit_observer)() = nullptr;
void (*g_loaded_observer)(HWND) = nullptr;
// The windows LoadWindow made; the tool has one, the main window.
std::vector<HWND> g_tool_windows;

HINSTANCE Instance() {
  return GetModuleHandleA(nullptr);
}

void MarkDescriptionsReleased() {
  g_descriptions_ready = false;
}

void ReleaseServices() {
  if (g_classes_registered) {
    TransLabel::UnregisterWindowClass(Instance());
    MainWindow::UnregisterWindowClass(Instance());
    g_classes_registered = false;
  }
}

void OnToolWindowDestroyed(HWND window) {
  std::erase(g_tool_windows, window);
  if (g_loop_entered && !ToolWindowExists()) PostQuitMessage(0);
}

}  // namespace

void InitialiseServices() {
  if (!WindowDescriptionsReadable()) FatalReport(Failure::kUnreadableWindowDescriptions);
  g_descriptions_ready = true;
  SetServiceReleasers(&MarkDescriptionsReleased, &ReleaseServices);
}

void ProgramInit() {}

void ProgramExit() {
  if (g_exit_observer != nullptr) g_exit_observer();
}

void SetProgramExitObserver(void (*observer)()) {
  g_exit_observer = observer;
}

void SetWindowLoadedObserver(void (*observer)(HWND main_window)) {
  g_loaded_observer = observer;
}

void LoadWindow(std::uint32_t number) {
  const WindowDescription* description =
      g_descriptions_ready ? FindWindowDescription(number) : nullptr;
  if (description == nullptr) FatalReport(Failure::kStartWindowNotLoadable);
  if (!g_classes_registered) {
    if (!MainWindow::RegisterWindowClass(Instance()) ||
        !TransLabel::RegisterWindowClass(Instance())) {
      FatalReport(Failure::kStartWindowNotLoadable);
    }
    g_classes_registered = true;
  }
  MainWindow* main = MainWindow::Create(*description, Instance(), &OnToolWindowDestroyed);
  if (main == nullptr) FatalReport(Failure::kStartWindowNotLoadable);
  g_tool_windows.push_back(main->hwnd());
}

HWND MainWindowHandle() {
  for (HWND window : g_tool_windows) {
    if (IsWindow(window)) return window;
  }
  return nullptr;
}

bool ToolWindowExists() {
  return MainWindowHandle() != nullptr;
}

void HandleLoopMessage(const MSG& message) {
  for (HWND window = message.hwnd; window != nullptr; window = GetParent(window)) {
    if (MainWindow* main = MainWindow::FromHandle(window)) {
      if (main->PreTranslateMessage(message)) return;
      break;  // the main window is the last one asked
    }
    if ((GetWindowLongA(window, GWL_STYLE) & WS_CHILD) == 0) break;
  }
  TranslateMessage(&message);
  DispatchMessageA(&message);
}

void SetMessageGetter(MessageGetter getter) {
  g_get_message = getter != nullptr ? getter : &GetMessageA;
}

void RunMessageLoop() {
  g_loop_entered = true;
  if (!ToolWindowExists()) return;
  MSG message{};
  // GetMessageA yields -1 when it fails to hand over a message, which happens without any fault
  // of the tool: Wine, for one, fails so on a message that another process sends with more data
  // than the system passes on (a WM_SETTEXT of 1 MiB), until the sender gives up waiting; then
  // the loop gets messages again and the box has kept its text. Ending there, or a fatal report,
  // would throw away the two texts in the boxes. So the loop keeps serving, and only the quit
  // message ends it. While the failures go on without a message in between, the loop pauses
  // after each, so that a failure that lasts costs almost no processor.
  int failures = 0;
  for (;;) {
    const BOOL got = g_get_message(&message, nullptr, 0, 0);
    if (got == 0) {
      g_quit_code = static_cast<int>(message.wParam);
      return;
    }
    if (got == -1) {
      if (++failures >= kLoopFailuresBeforeWaiting) {
        // A plain sleep: a wait for input could return at once, the failed message being input.
        Sleep(kLoopFailureWaitMs);
      }
      continue;
    }
    failures = 0;
    HandleLoopMessage(message);
  }
}

int RunProgram() {
  InitialiseServices();
  ProgramInit();
  RegisterExitCallback(&ProgramExit);
  LoadWindow(kMainWindowNumber);
  if (g_loaded_observer != nullptr) g_loaded_observer(MainWindowHandle());
  RunMessageLoop();
  EndServices(g_quit_code);
  return g_quit_code;
}

}  // namespace dorvane::app
