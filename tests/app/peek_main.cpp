// A test-only console program that looks into a running Dorvane window from outside: where
// the main window's client area and each edit box's text area lie on the screen, where each
// character of each box stands, and whether the label over it shows that character.
//   dorvane_peek            prints lines for the end-to-end checks:
//   client X Y
//   labels VISIBLE          1 when both labels are shown
//   focus N                 the box that has the keyboard focus (0: neither)
//   box N LEFT TOP RIGHT BOTTOM                 the text area on the screen
//   sel N START END                             the selection of box N (the caret when equal)
//   char N AT_BYTE X0 X1 UNCOVERED BLANK           one character of box N on the screen; BLANK 1
//                                               for a unit the comparison left uncovered that
//                                               prints no ink (a space, an ideographic space)
//   window LEFT TOP RIGHT BOTTOM                the main window's outer rectangle
//   clientarea LEFT TOP RIGHT BOTTOM            its client area on the screen
//   screen WIDTH HEIGHT                         the screen
//   control NUMBER LEFT TOP RIGHT BOTTOM        each control's outer rectangle, on the screen
// Characters are cut by the unit scheme of the system's ANSI code page, as the window cuts them.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>

#include "app/code_page.h"
#include "diff/coverage.h"
#include "diff/unit_ink.h"

namespace {

constexpr int kEdit[] = {0x160100B3, 0x160100B4};
constexpr int kLabel[] = {0x160100E7, 0x160100E8};
constexpr int kButton[] = {0x160100B5, 0x160100B6};  // Compare, Clear

// The text of a window of another process. GetWindowText does not ask such a window (an edit
// box keeps its text itself), so the box is sent WM_GETTEXT; a label's caption is its window
// text and GetWindowText reads that.
std::string BoxText(HWND box) {
  const auto length = static_cast<int>(SendMessageA(box, WM_GETTEXTLENGTH, 0, 0));
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const auto read = static_cast<int>(SendMessageA(box, WM_GETTEXT, static_cast<WPARAM>(length + 1),
                                                  reinterpret_cast<LPARAM>(text.data())));
  text.resize(static_cast<std::size_t>(read > 0 ? read : 0));
  return text;
}

std::string Caption(HWND label) {
  const int length = GetWindowTextLengthA(label);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const int read = GetWindowTextA(label, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(read > 0 ? read : 0));
  return text;
}

}  // namespace

int main() {
  // Plain line ends for the scripts that read this.
  _setmode(_fileno(stdout), _O_BINARY);
  HWND main_window = FindWindowA("DorvaneMainWindow", nullptr);
  if (main_window == nullptr) {
    std::fprintf(stderr, "no Dorvane window\n");
    return 1;
  }
  POINT client{0, 0};
  ClientToScreen(main_window, &client);
  std::printf("client %ld %ld\n", client.x, client.y);
  HWND labels[2] = {GetDlgItem(main_window, kLabel[0]), GetDlgItem(main_window, kLabel[1])};
  std::printf("labels %d\n", IsWindowVisible(labels[0]) && IsWindowVisible(labels[1]) ? 1 : 0);
  GUITHREADINFO thread{};
  thread.cbSize = sizeof thread;
  int focus = 0;
  if (GetGUIThreadInfo(GetWindowThreadProcessId(main_window, nullptr), &thread)) {
    for (int n = 0; n < 2; ++n) {
      if (thread.hwndFocus == GetDlgItem(main_window, kEdit[n])) focus = n + 1;
    }
  }
  std::printf("focus %d\n", focus);
  const dorvane::UnitScheme scheme = dorvane::app::SystemUnitScheme();
  RECT outer{};
  GetWindowRect(main_window, &outer);
  std::printf("window %ld %ld %ld %ld\n", outer.left, outer.top, outer.right, outer.bottom);
  RECT area{};
  GetClientRect(main_window, &area);
  MapWindowPoints(main_window, nullptr, reinterpret_cast<POINT*>(&area), 2);
  std::printf("clientarea %ld %ld %ld %ld\n", area.left, area.top, area.right, area.bottom);
  std::printf("screen %d %d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  for (const int number : {kEdit[0], kEdit[1], kLabel[0], kLabel[1], kButton[0], kButton[1]}) {
    RECT rect{};
    GetWindowRect(GetDlgItem(main_window, number), &rect);
    std::printf("control %d %ld %ld %ld %ld\n", number, rect.left, rect.top, rect.right,
                rect.bottom);
  }
  // What the comparison leaves uncovered, by the engine itself: the units that print no ink
  // among them are marked by the window.
  const std::string texts[2] = {BoxText(GetDlgItem(main_window, kEdit[0])),
                                BoxText(GetDlgItem(main_window, kEdit[1]))};
  const dorvane::Coverage coverage = dorvane::ComputeCoverage(
      dorvane::TextFromBytes(texts[0].data(), static_cast<int>(texts[0].size())),
      dorvane::TextFromBytes(texts[1].data(), static_cast<int>(texts[1].size())), scheme);
  const dorvane::ByteBuffer* flags[2] = {&coverage.first, &coverage.second};
  for (int n = 0; n < 2; ++n) {
    HWND box = GetDlgItem(main_window, kEdit[n]);
    const auto selection = static_cast<DWORD>(SendMessageA(box, EM_GETSEL, 0, 0));
    std::printf("sel %d %u %u\n", n + 1, static_cast<unsigned>(LOWORD(selection)),
                static_cast<unsigned>(HIWORD(selection)));
    RECT format{};
    SendMessageA(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    MapWindowPoints(box, nullptr, reinterpret_cast<POINT*>(&format), 2);
    std::printf("box %d %ld %ld %ld %ld\n", n + 1, format.left, format.top, format.right,
                format.bottom);
    const std::string text = BoxText(box);
    // The label's window text is its caption: the overlay, cell for cell over the box's text.
    const std::string caption = Caption(labels[n]);
    const int length = static_cast<int>(text.size());
    int at_byte = 0;
    int at_cell = 0;
    for (int character = 0; at_byte < length; ++character) {
      const int unit = scheme.UnitLength(text.data(), at_byte, length);
      const int cells = scheme.UnitCells(text.data() + at_byte, unit);
      const LRESULT from = SendMessageA(box, EM_POSFROMCHAR, character, 0);
      const LRESULT to = SendMessageA(box, EM_POSFROMCHAR, character + 1, 0);
      if (from != -1) {
        POINT start{static_cast<short>(LOWORD(from)), static_cast<short>(HIWORD(from))};
        POINT end{to != -1 ? static_cast<short>(LOWORD(to)) : start.x + 6 * cells, start.y};
        ClientToScreen(box, &start);
        ClientToScreen(box, &end);
        bool uncovered = false;
        for (int i = at_cell; i < at_cell + cells; ++i) {
          if (i < static_cast<int>(caption.size()) && caption[i] != ' ') uncovered = true;
        }
        bool blank = dorvane::UnitInk(text.data() + at_byte, unit, scheme) == dorvane::Ink::kBlank;
        for (int k = 0; k < unit && at_byte + k < flags[n]->Length(); ++k) {
          blank = blank && flags[n]->Data()[at_byte + k] == 0;
        }
        std::printf("char %d %d %ld %ld %d %d\n", n + 1, at_byte, start.x, end.x,
                    uncovered || blank ? 1 : 0, blank ? 1 : 0);
      }
      at_byte += unit;
      at_cell += cells;
      // A character beyond the Basic Multilingual Plane is two UTF-16 units of the box.
      if (unit == 4) ++character;
    }
  }
  return 0;
}
