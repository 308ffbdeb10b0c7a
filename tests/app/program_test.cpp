// Start-up and the message loop in-process: the loop-entered flag and the quit message.
#include "app/program.h"
#include "app/testing.h"

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "app/window_description.h"
#include "core/fatal.h"
#include "core/services.h"

namespace dorvane::app {
namespace {

bool QuitMessageQueued() {
  MSG message{};
  return PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
}

TEST(ProgramTest, WindowDestroyedBeforeTheLoopPostsNoQuit) {
  InitialiseServices();
  LoadWindow(kMainWindowNumber);
  HWND window = MainWindowHandle();
  ASSERT_NE(window, nullptr);
  DestroyWindow(window);
  EXPECT_FALSE(ToolWindowExists());
  EXPECT_FALSE(QuitMessageQueued());
  // No window of the tool: the loop returns at once instead of waiting for a quit message.
  RunMessageLoop();
  EXPECT_FALSE(QuitMessageQueued());
}

TEST(ProgramTest, WindowDestroyedInTheLoopPostsQuitZero) {
  InitialiseServices();
  LoadWindow(kMainWindowNumber);
  HWND window = MainWindowHandle();
  ASSERT_NE(window, nullptr);
  PostMessageA(window, WM_CLOSE, 0, 0);
  RunMessageLoop();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(ToolWindowExists());
}

int g_exit_runs = 0;
bool g_window_at_exit = true;

TEST(ProgramTest, ProgramExitRunsOnceAtTheEnd) {
  SetProgramExitObserver([] {
    ++g_exit_runs;
    g_window_at_exit = ToolWindowExists();
  });
  InitialiseServices();
  RegisterExitCallback(&ProgramExit);
  RegisterExitCallback(&ProgramExit);
  EXPECT_EQ(ExitCallbackCount(), 1);
  LoadWindow(kMainWindowNumber);
  PostMessageA(MainWindowHandle(), WM_CLOSE, 0, 0);
  RunMessageLoop();
  EXPECT_EQ(g_exit_runs, 0);
  EndServices(0);
  EXPECT_EQ(g_exit_runs, 1);
  EXPECT_FALSE(g_window_at_exit);
}

// A GetMessageA that fails a set number of times before it hands over messages, and notes when
// each call came.
int g_failures_left = 0;
int g_calls = 0;
DWORD g_call_ticks[64];

BOOL WINAPI FailingGetMessage(LPMSG message, HWND window, UINT first, UINT last) {
  if (g_calls < 64) g_call_ticks[g_calls] = GetTickCount();
  ++g_calls;
  if (g_failures_left > 0) {
    --g_failures_left;
    SetLastError(ERROR_ACCESS_DENIED);
    return -1;
  }
  return GetMessageA(message, window, first, last);
}

// A failed retrieval is not the end: the loop keeps serving until the quit message, at once
// for a failure that passes, with a pause between tries for one that goes on.
TEST(ProgramTest, FailedRetrievalsDoNotEndTheLoop) {
  struct Case {
    const char* name;
    int failures;
  } cases[] = {
      {"one failure", 1},
      {"as many failures as are retried at once", kLoopFailuresBeforeWaiting},
      {"failures that go on", kLoopFailuresBeforeWaiting + 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InitialiseServices();
    LoadWindow(kMainWindowNumber);
    HWND window = MainWindowHandle();
    ASSERT_NE(window, nullptr);
    g_failures_left = c.failures;
    g_calls = 0;
    SetMessageGetter(&FailingGetMessage);
    // Handled only once the failures are over: the window is still there after them.
    PostMessageA(window, WM_CLOSE, 0, 0);
    RunMessageLoop();
    SetMessageGetter(nullptr);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(g_failures_left, 0);
    EXPECT_GT(g_calls, c.failures);  // the loop went on to the messages after the failures
    const int paused = c.failures - kLoopFailuresBeforeWaiting;
    if (paused > 0) {
      // From the last try without a pause to the first message, each try waited first. Only a
      // lower bound: the loop must not spin, however slow the machine.
      const DWORD waited = g_call_ticks[c.failures] - g_call_ticks[kLoopFailuresBeforeWaiting - 1];
      EXPECT_GE(waited, static_cast<DWORD>(paused) * kLoopFailureWaitMs * 3 / 4);
    }
  }
}

void ShowNothing(const char*) {}

// A start window that cannot be found ends the process through the fatal report, with -1.
TEST(ProgramDeathTest, UnknownWindowNumberIsFatal) {
  EXPECT_EXIT(
      {
        SetFatalMessageShower(&ShowNothing);
        InitialiseServices();
        LoadWindow(0x52010002);
      },
      ::testing::ExitedWithCode(-1), "");
}

}  // namespace
}  // namespace dorvane::app
