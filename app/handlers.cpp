// What the tool does: the handlers of the main window's description (created, Compare, Clear,
// the double-clicks on the boxes, the presses on the labels), the control operations they use,
// and the routing of the controls' events to them.
#include "app/main_window.h"
#include "diff/coverage.h"

namespace dorvane::app {

namespace {

constexpr Side kSides[] = {Side::kFirst, Side::kSecond};

}  // namespace

Side MainWindow::SideOf(Handler handler) {
  return handler == Handler::kDoubleClickFirstBox || handler == Handler::kPressFirstLabel
             ? Side::kFirst
             : Side::kSecond;
}

void MainWindow::RunHandler(Handler handler) {
  switch (handler) {
    case Handler::kCreated:
      return OnCreated();
    case Handler::kClear:
      return OnClear();
    case Handler::kCompare:
      return OnCompare();
    case Handler::kDoubleClickFirstBox:
    case Handler::kDoubleClickSecondBox:
      return OnBoxDoubleClick(SideOf(handler));
    case Handler::kPressFirstLabel:
    case Handler::kPressSecondLabel:
      return OnLabelPressed(SideOf(handler));
  }
}

bool MainWindow::SideOf(HWND Pane::*control, HWND window, Side* side) const {
  for (const Side each : kSides) {
    if (window != nullptr && PaneOf(each).*control == window) {
      *side = each;
      return true;
    }
  }
  return false;
}

void MainWindow::OnLabelPressed(TransLabel& label, POINT /*at*/, int /*modifiers*/) {
  Side side{};
  if (SideOf(&Pane::label, label.hwnd(), &side)) OnLabelPressed(side);
}

void MainWindow::OnEditBoxDoubleClick(HWND box, POINT /*at*/, int /*modifiers*/) {
  Side side{};
  if (SideOf(&Pane::box, box, &side)) OnBoxDoubleClick(side);
}

void MainWindow::OnCreated() {
  HideLabels();
}

void MainWindow::OnClear() {
  for (const Pane& pane : panes_) SetText(pane.box, kEmptyLiteral);
}

void MainWindow::OnCompare() {
  Text first = ReadText(PaneOf(Side::kFirst).box);
  Text second = ReadText(PaneOf(Side::kSecond).box);
  // As CompareTexts, with the coverage kept until each label also has its text's stretches.
  Coverage coverage = ComputeCoverage(first, second, scheme_);
  ShowComparison(Side::kFirst, first, coverage.first);
  coverage.first = ByteBuffer();
  ShowComparison(Side::kSecond, second, coverage.second);
  coverage.second = ByteBuffer();
  first = Text();
  second = Text();
  for (const Side side : kSides) BringFirstStretchIntoView(side);
  for (const Pane& pane : panes_) SetVisible(pane.label, true);
  UpdateMarkers(false);
}

void MainWindow::OnBoxDoubleClick(Side side) {
  SetText(PaneOf(side).box, kEmptyLiteral);
}

void MainWindow::OnLabelPressed(Side side) {
  HideLabels();
  SetFocusTo(PaneOf(side).box);
}

void MainWindow::HideLabels() {
  for (const Pane& pane : panes_) SetVisible(pane.label, false);
  // The markers go with the labels.
  if (hwnd() != nullptr && IsWindowVisible(hwnd())) UpdateMarkers(false);
}

void MainWindow::OnEditChanged() {
  // The captions stand over the texts of the last Compare; once the user edits a box they
  // would stand over other characters, so both labels go, as after a press on one. EN_UPDATE
  // comes before the box shows the new text, so no colour is seen over it. The focus and the
  // caret stay where the edit left them. The handlers' own changes (Clear, a double-click)
  // leave the labels as they are.
  if (setting_text_) return;
  bool shown = false;
  for (const Pane& pane : panes_) {
    if (pane.label == nullptr) return;  // still being made
    shown = shown || IsWindowVisible(pane.label) != FALSE;
  }
  if (shown) HideLabels();
}

void MainWindow::SetLabelCaption(Side side, const Text& caption) {
  if (TransLabel* target = Label(side)) target->SetCaption(caption);
}

TransLabel* MainWindow::Label(Side side) const {
  return TransLabel::FromHandle(PaneOf(side).label);
}

Text MainWindow::ReadText(HWND control) {
  const int length = GetWindowTextLengthA(control);
  if (length <= 0) return Text();
  // The length is an upper bound for double-byte text; the text is cut to what was read.
  Text buffer = BlankText(length);
  const int read = GetWindowTextA(control, buffer.data(), length + 1);
  if (read <= 0) return Text();
  if (read == length) return buffer;
  return TextFromBytes(buffer.c_str(), read);
}

void MainWindow::SetText(HWND control, TextRef text) {
  const bool was_setting = setting_text_;
  setting_text_ = true;
  SetWindowTextA(control, text.c_str());
  setting_text_ = was_setting;
}

void MainWindow::SetVisible(HWND control, bool visible) {
  ShowWindow(control, visible ? SW_SHOW : SW_HIDE);
}

void MainWindow::SetFocusTo(HWND control) {
  SetFocus(control);
}

}  // namespace dorvane::app
