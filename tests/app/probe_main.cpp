// A test-only build of the tool for the end-to-end runs: the real RunProgram, with ways to put
// texts into the boxes, to close the window or raise a fatal report from inside the loop, and
// a record of when the exit routine ran. Dorvane.exe itself reads no command line.
//   dorvane_probe texts FILE     the two lines of FILE (code page 936) go into the boxes
//   dorvane_probe close LOG      the window is closed from inside the loop
//   dorvane_probe fatal LOG      a fatal report is raised from inside the loop; a watchdog
//                                dismisses its message box
//   dorvane_probe bench OUT      times Compare, click to end of repaint, and the comparison
//                                alone on the same pair, for texts of 10 KB, 100 KB and 1 MB,
//                                and writes the figures and their ratio to OUT
//   dorvane_probe compares FILE  the two lines of FILE go into the boxes; with the focus kept in
//                                the first box, Compare runs 40 times a tenth of a second
//                                apart, then the window closes
// LOG receives one line each time ProgramExit runs.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/program.h"
#include "app/testing.h"
#include "app/window_description.h"
#include "bench_texts.h"
#include "core/fatal.h"
#include "diff/compare.h"

namespace {

using dorvane::app::MainWindowHandle;

std::string g_mode;
std::string g_argument;
std::string g_first;
std::string g_second;

void AppendLine(const std::string& path, const std::string& line) {
  if (FILE* log = std::fopen(path.c_str(), "ab")) {
    std::fputs((line + "\n").c_str(), log);
    std::fclose(log);
  }
}

void OnProgramExit() {
  AppendLine(g_argument, std::string("ProgramExit window-exists=") +
                             (MainWindowHandle() != nullptr ? "1" : "0"));
}

BOOL CALLBACK FindMessageBox(HWND window, LPARAM out) {
  char name[16]{};
  GetClassNameA(window, name, sizeof name);
  if (std::strcmp(name, "#32770") != 0) return TRUE;
  *reinterpret_cast<HWND*>(out) = window;
  return FALSE;
}

DWORD WINAPI DismissMessageBox(void* thread) {
  const DWORD main_thread = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(thread));
  for (int attempt = 0; attempt < 200; ++attempt) {
    Sleep(50);
    HWND found = nullptr;
    EnumThreadWindows(main_thread, &FindMessageBox, reinterpret_cast<LPARAM>(&found));
    if (found != nullptr) {
      PostMessageA(found, WM_COMMAND, IDOK, 0);
      return 0;
    }
  }
  return 1;
}

void CALLBACK OnTimer(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (g_mode == "close") {
    PostMessageA(MainWindowHandle(), WM_CLOSE, 0, 0);
  } else if (g_mode == "fatal") {
    AppendLine(g_argument, "fatal report raised");
    const auto thread = reinterpret_cast<void*>(static_cast<UINT_PTR>(GetCurrentThreadId()));
    CloseHandle(CreateThread(nullptr, 0, &DismissMessageBox, thread, 0, nullptr));
    dorvane::FatalReport(dorvane::Failure::kOutOfMemory, 12345);
  }
}

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) /
         static_cast<double>(frequency.QuadPart);
}

void DrainMessages() {
  MSG message{};
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    dorvane::app::HandleLoopMessage(message);
  }
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Each pair is compared kRounds times, the engine alone and in the window in turn; the medians
// are written.
constexpr int kRounds = 3;

// The pairs timed: related texts of three sizes, whose first box at 100 KB and 1 MB has its
// first stretch out of view (Compare moves its caret there); the 1 MB pair with a differing
// mark at the start of both texts, so that neither box moves; and 1 MB of letters alone, a line
// that the box lays out in one piece, with its only difference out of view.
struct BenchPair {
  const char* name;
  std::size_t size;
  enum class Kind { kRelated, kMarkedAtStart, kLetters } kind;
};
constexpr BenchPair kBenchPairs[] = {
    {"related", 10000, BenchPair::Kind::kRelated},
    {"related", 100000, BenchPair::Kind::kRelated},
    {"related", 1000000, BenchPair::Kind::kRelated},
    {"related, a difference in view in both", 1000000, BenchPair::Kind::kMarkedAtStart},
    {"letters, one difference out of view", 1000000, BenchPair::Kind::kLetters},
};

void MakeBenchPair(const BenchPair& pair, std::string* first, std::string* second) {
  if (pair.kind == BenchPair::Kind::kLetters) {
    *first = dorvane::test::MakeLetters(pair.size, 99);
    *second = *first;
    second->replace(800, 4, "####");
    return;
  }
  dorvane::test::MakeRelatedTexts(pair.size, 12345, first, second);
  if (pair.kind == BenchPair::Kind::kMarkedAtStart) {
    (*first)[20] = '#';
    (*second)[20] = '%';
  }
}

void RunBench(HWND main_window) {
  const dorvane::app::MainWindow* window = dorvane::app::MainWindow::FromHandle(main_window);
  HWND edit1 = GetDlgItem(main_window, static_cast<int>(dorvane::app::kFirstBoxNumber));
  HWND edit2 = GetDlgItem(main_window, static_cast<int>(dorvane::app::kSecondBoxNumber));
  HWND label1 = GetDlgItem(main_window, static_cast<int>(dorvane::app::kFirstLabelNumber));
  HWND compare = GetDlgItem(main_window, static_cast<int>(dorvane::app::kCompareButtonNumber));
  for (const BenchPair& pair : kBenchPairs) {
    std::string first, second;
    MakeBenchPair(pair, &first, &second);
    std::vector<double> engine_times, window_times;
    for (int round = 0; round < kRounds; ++round) {
      // Each round from the texts as just pasted: the carets at the start, the focus in the
      // first box and the labels hidden.
      SetWindowTextA(edit1, first.c_str());
      SetWindowTextA(edit2, second.c_str());
      SetFocus(edit1);
      SendMessageA(label1, WM_LBUTTONDOWN, 0, 0);
      SetFocus(edit1);
      UpdateWindow(main_window);
      DrainMessages();
      LARGE_INTEGER start, engine_done, end;
      QueryPerformanceCounter(&start);
      // The comparison alone, in the scheme the window compares in.
      {
        const dorvane::Overlays overlays =
            dorvane::CompareOverlays(first.c_str(), second.c_str(), window->scheme());
      }
      QueryPerformanceCounter(&engine_done);
      engine_times.push_back(Milliseconds(start, engine_done));
      // The press on the button: it takes the focus, and the box that had it repaints to show
      // that, before the button is released. The click is the release.
      SendMessageA(compare, WM_LBUTTONDOWN, MK_LBUTTON, 0);
      DrainMessages();
      QueryPerformanceCounter(&start);
      SendMessageA(compare, WM_LBUTTONUP, 0, 0);
      DrainMessages();
      RedrawWindow(main_window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
      GdiFlush();
      QueryPerformanceCounter(&end);
      window_times.push_back(Milliseconds(start, end));
    }
    const double engine = Median(engine_times);
    const double shown = Median(window_times);
    char line[300];
    std::snprintf(line, sizeof line,
                  "compare %7zu bytes: %8.1f ms from the click to the end of the repaint, "
                  "comparison alone %8.1f ms, ratio %.2f (%s)",
                  pair.size, shown, engine, shown / engine, pair.name);
    AppendLine(g_argument, line);
  }
  PostMessageA(main_window, WM_CLOSE, 0, 0);
}

constexpr int kRepeatedCompares = 40;

void CALLBACK OnCompareTimer(HWND, UINT, UINT_PTR timer, DWORD) {
  static int done = 0;
  HWND main_window = MainWindowHandle();
  if (main_window == nullptr) return;
  if (done++ == kRepeatedCompares) {
    KillTimer(nullptr, timer);
    PostMessageA(main_window, WM_CLOSE, 0, 0);
    return;
  }
  // The Compare handler through the button's notification: a click would take the focus, and
  // Wine draws a long line only in the box that has it.
  HWND compare = GetDlgItem(main_window, static_cast<int>(dorvane::app::kCompareButtonNumber));
  SendMessageA(main_window, WM_COMMAND,
               MAKEWPARAM(static_cast<WORD>(dorvane::app::kCompareButtonNumber), BN_CLICKED),
               reinterpret_cast<LPARAM>(compare));
}

void OnWindowLoaded(HWND main_window) {
  if (g_mode == "bench") {
    RunBench(main_window);
  } else if (g_mode == "texts" || g_mode == "compares") {
    SetWindowTextA(GetDlgItem(main_window, static_cast<int>(dorvane::app::kFirstBoxNumber)),
                   g_first.c_str());
    SetWindowTextA(GetDlgItem(main_window, static_cast<int>(dorvane::app::kSecondBoxNumber)),
                   g_second.c_str());
    if (g_mode == "compares") SetTimer(nullptr, 0, 100, &OnCompareTimer);
  } else {
    SetTimer(nullptr, 0, 500, &OnTimer);
  }
}

bool ReadTexts(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::string content;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
    content.append(buffer, n);
  std::fclose(file);
  const std::size_t newline = content.find('\n');
  if (newline == std::string::npos) return false;
  g_first = content.substr(0, newline);
  g_second = content.substr(newline + 1);
  while (!g_second.empty() && (g_second.back() == '\n' || g_second.back() == '\r'))
    g_second.pop_back();
  return true;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (__argc < 3) return 2;
  g_mode = __argv[1];
  g_argument = __argv[2];
  if (g_mode == "texts" || g_mode == "compares") {
    if (!ReadTexts(g_argument)) return 3;
  } else if (g_mode == "bench") {
  } else if (g_mode == "close" || g_mode == "fatal") {
    dorvane::app::SetProgramExitObserver(&OnProgramExit);
  } else {
    return 2;
  }
  dorvane::app::SetWindowLoadedObserver(&OnWindowLoaded);
  return dorvane::app::RunProgram();
}
