// A test-only console program that drives a running Dorvane window from another process, for
// the end-to-end checks of large texts and of messages the system cannot hand over:
//   dorvane_big settext           sends the first box a WM_SETTEXT of 1 MiB; the window must keep
//                                 answering and both texts must stay as they were (or the box
//                                 take the new text whole)
//   dorvane_big compares S A [M]  pastes a pair of 16 MiB texts and presses Compare S times in a
//                                 row, then A times more with pairs of 16 MiB and 1 MiB in turn;
//                                 each Compare must complete and the window answer after it;
//                                 at the end both boxes must still hold the texts pasted last;
//                                 M names another size than 16 MiB for the large pairs
// Each line of output is one step and its figures; a line starting with FAIL is a failure, and
// the exit code is 1 after any failure. The texts go in through the clipboard (WM_PASTE) and
// come back through it (WM_COPY): Wine passes texts that large that way but not in a message.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <psapi.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench_texts.h"

namespace {

constexpr int kEdit[] = {0x160100B3, 0x160100B4};
constexpr int kLabel[] = {0x160100E7, 0x160100E8};
constexpr int kCompareButton = 0x160100B5;

std::size_t g_big = 16u << 20;  // the large pair's size; another may be named to find limits
constexpr std::size_t kSmall = 1u << 20;
// A Compare of 16 MiB texts takes seconds under Wine; this bounds a hang, not the speed.
constexpr DWORD kCompareLimitMs = 300000;
// How long the window may take to answer a message once a Compare has shown its result: the
// edit boxes' own repainting of 16 MiB of text comes first.
constexpr DWORD kAnswerLimitMs = 20000;

int g_failures = 0;
HWND g_main = nullptr;

void Fail(const char* what) {
  std::printf("FAIL: %s\n", what);
  std::fflush(stdout);
  ++g_failures;
}

void Say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

HWND Control(int number) {
  return GetDlgItem(g_main, number);
}

// True when the window handles a message within the time: it is alive and its loop serves.
bool Answers(DWORD limit_ms) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutA(g_main, WM_NULL, 0, 0, SMTO_NORMAL, limit_ms, &result) != 0;
}

// The working set of the program and its peak, in MB (Wine reports no private bytes of another
// process).
void Memory(double* now, double* peak) {
  *now = *peak = -1;
  DWORD pid = 0;
  GetWindowThreadProcessId(g_main, &pid);
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
  if (process == nullptr) return;
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (GetProcessMemoryInfo(process, &counters, sizeof counters)) {
    *now = static_cast<double>(counters.WorkingSetSize) / (1024.0 * 1024.0);
    *peak = static_cast<double>(counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
  }
  CloseHandle(process);
}

bool PutOnClipboard(const std::string& text) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  if (memory == nullptr) return false;
  std::memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
  GlobalUnlock(memory);
  if (!OpenClipboard(nullptr)) {
    GlobalFree(memory);
    return false;
  }
  EmptyClipboard();
  const bool put = SetClipboardData(CF_TEXT, memory) != nullptr;
  if (!put) GlobalFree(memory);
  CloseClipboard();
  return put;
}

bool TakeFromClipboard(std::string* text) {
  if (!OpenClipboard(nullptr)) return false;
  bool taken = false;
  if (HANDLE memory = GetClipboardData(CF_TEXT)) {
    if (const auto* bytes = static_cast<const char*>(GlobalLock(memory))) {
      text->assign(bytes);
      taken = true;
      GlobalUnlock(memory);
    }
  }
  CloseClipboard();
  return taken;
}

bool Send(HWND window, UINT message, WPARAM w, LPARAM l, DWORD limit_ms) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutA(window, message, w, l, SMTO_NORMAL, limit_ms, &result) != 0;
}

// Replaces the whole text of a box, as a user's select-all and paste does.
bool Paste(int box, const std::string& text) {
  HWND edit = Control(kEdit[box]);
  return PutOnClipboard(text) && Send(edit, EM_SETSEL, 0, -1, kAnswerLimitMs) &&
         Send(edit, WM_PASTE, 0, 0, kCompareLimitMs);
}

// The whole text of a box, through select-all and copy.
bool Copy(int box, std::string* text) {
  HWND edit = Control(kEdit[box]);
  return PutOnClipboard("") && Send(edit, EM_SETSEL, 0, -1, kAnswerLimitMs) &&
         Send(edit, WM_COPY, 0, 0, kCompareLimitMs) && TakeFromClipboard(text);
}

// A short text goes straight through WM_GETTEXT.
std::string ShortText(int box) {
  char text[4096] = {};
  DWORD_PTR read = 0;
  SendMessageTimeoutA(Control(kEdit[box]), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                      SMTO_NORMAL, kAnswerLimitMs, &read);
  return std::string(text, read);
}

bool LabelsShown() {
  return IsWindowVisible(Control(kLabel[0])) && IsWindowVisible(Control(kLabel[1]));
}

// Hides the labels (a press on one), presses Compare and waits until both labels show the
// result and the window answers again. Prints the time and the memory the process holds.
void CompareOnce(const char* name) {
  // The boxes may still be repainting new texts of 16 MiB: the press waits as long as Compare.
  if (!Send(Control(kLabel[0]), WM_LBUTTONDOWN, MK_LBUTTON, 0, kCompareLimitMs) || LabelsShown()) {
    Fail("the labels could not be hidden before Compare");
    return;
  }
  const DWORD start = GetTickCount();
  PostMessageA(Control(kCompareButton), BM_CLICK, 0, 0);
  while (!LabelsShown()) {
    if (!IsWindow(g_main)) {
      Fail("the window is gone: the program ended during Compare");
      return;
    }
    if (GetTickCount() - start > kCompareLimitMs) {
      Fail("Compare did not show its result in time");
      return;
    }
    Sleep(50);
  }
  const DWORD shown = GetTickCount() - start;
  const bool answered = Answers(kAnswerLimitMs);
  const DWORD done = GetTickCount() - start;
  double now = 0, peak = 0;
  Memory(&now, &peak);
  char line[200];
  std::snprintf(line, sizeof line,
                "%s: result shown after %lu ms, window answers after %lu ms, working set %.0f MB "
                "(peak %.0f MB)",
                name, static_cast<unsigned long>(shown), static_cast<unsigned long>(done), now,
                peak);
  Say(line);
  if (!answered) Fail("the window did not answer after Compare");
}

void CheckTexts(const std::string& first, const std::string& second) {
  for (int box = 0; box < 2; ++box) {
    std::string text;
    if (!Copy(box, &text)) {
      Fail("a box's text could not be copied");
    } else if (text != (box == 0 ? first : second)) {
      char line[120];
      std::snprintf(line, sizeof line, "box %d holds %zu bytes, not the %zu pasted", box + 1,
                    text.size(), (box == 0 ? first : second).size());
      Fail(line);
    }
  }
}

void RunCompares(int same, int alternating) {
  std::string first, second;
  dorvane::test::MakeRelatedTexts(g_big, 1, &first, &second);
  if (!Paste(0, first) || !Paste(1, second)) {
    Fail("the large texts could not be pasted");
    return;
  }
  char name[64];
  for (int i = 1; i <= same && g_failures == 0; ++i) {
    std::snprintf(name, sizeof name, "%zu MiB pair, Compare %d of %d", g_big >> 20, i, same);
    CompareOnce(name);
  }
  for (int i = 1; i <= alternating && g_failures == 0; ++i) {
    const std::size_t size = i % 2 == 1 ? kSmall : g_big;
    dorvane::test::MakeRelatedTexts(size, static_cast<std::uint32_t>(100 + i), &first, &second);
    if (!Paste(0, first) || !Paste(1, second)) {
      Fail("a pair could not be pasted");
      return;
    }
    std::snprintf(name, sizeof name, "%zu MiB pair %d of %d", size >> 20, i, alternating);
    CompareOnce(name);
  }
  if (g_failures == 0) {
    CheckTexts(first, second);
    if (g_failures == 0) Say("texts intact after the compares");
  }
}

void RunSetText() {
  const std::string before[2] = {ShortText(0), ShortText(1)};
  if (before[0].empty() || before[1].empty()) {
    Fail("the boxes hold no texts to begin with");
    return;
  }
  const std::string sent(1u << 20, 'w');
  DWORD_PTR result = 0;
  SetLastError(0);
  const LRESULT delivered =
      SendMessageTimeoutA(Control(kEdit[0]), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(sent.c_str()),
                          SMTO_NORMAL, 10000, &result);
  char line[200];
  std::snprintf(line, sizeof line,
                "1 MiB WM_SETTEXT: SendMessageTimeout %ld (error %lu), result %ld",
                static_cast<long>(delivered), GetLastError(), static_cast<long>(result));
  Say(line);
  // Time for the message loop to meet the message; a program that ended would be gone by now.
  Sleep(1000);
  if (!IsWindow(g_main)) {
    Fail("the window is gone after the WM_SETTEXT");
    return;
  }
  if (!Answers(10000)) Fail("the window does not answer after the WM_SETTEXT");
  const std::string after[2] = {ShortText(0), ShortText(1)};
  std::string first = after[0];
  // The box either kept its text or took the sent one whole.
  if (first != before[0] && !(Copy(0, &first) && first == sent)) {
    Fail("the first box's text is neither the old one nor the one sent");
  }
  if (after[1] != before[1]) Fail("the second box's text changed");
  std::snprintf(line, sizeof line, "after the WM_SETTEXT: box 1 holds %s, box 2 kept its text",
                first == sent ? "the text sent" : "its text");
  Say(line);
}

}  // namespace

int main(int argc, char** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  for (int attempt = 0; attempt < 600 && g_main == nullptr; ++attempt) {
    g_main = FindWindowA("DorvaneMainWindow", nullptr);
    if (g_main == nullptr) Sleep(100);
  }
  if (g_main == nullptr) {
    Fail("no Dorvane window");
    return 1;
  }
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "settext") {
    RunSetText();
  } else if (mode == "compares" && (argc == 4 || argc == 5)) {
    if (argc == 5) g_big = static_cast<std::size_t>(std::atoi(argv[4])) << 20;
    RunCompares(std::atoi(argv[2]), std::atoi(argv[3]));
  } else {
    std::fprintf(stderr, "usage: dorvane_big settext | compares SAME ALTERNATING [MIB]\n");
    return 2;
  }
  return g_failures > 0 ? 1 : 0;
}
