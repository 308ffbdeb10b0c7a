// What the tool does: the handlers of the main window's description (created, Compare, Clear,
// the double-clicks on the boxes, the presses on the labels), the control operations they use,
// and the routing of the controls' events to them.
#include "app/main_window.h"

#include <iterator>

namespace dorvane::app {

void MainWindow::RunHandler(Handler handler) {
  // The handler of each kind, in the order of the Handler enumeration.
  static constexpr void (MainWindow::*kHandlers[])() = {
      &MainWindow::OnCreated,
      &MainWindow::OnClear,
      &MainWindow::OnCompare,
      &MainWindow::OnFirstBoxDoubleClick,
      &MainWindow::OnSecondBoxDoubleClick,
      &MainWindow::OnFirstLabelPressed,
      &MainWindow::OnSecondLabelPressed,
  };
  static_assert(std::size(kHandlers) == static_cast<std::size_t>(Handler::kPressSecondLabel) + 1,
                "one handler for each kind");
  (this->*kHandlers[static_cast<std::size_t>(handler)])();
}

void MainWindow::OnLabelPressed(TransLabel& label, POINT /*at*/, int /*modifiers*/) {
  if (label.hwnd() == first_label_) {
    OnFirstLabelPressed();
  } else if (label.hwnd() == second_label_) {
    OnSecondLabelPressed();
  }
}

void MainWindow::OnEditBoxDoubleClick(HWND box, POINT /*at*/, int /*modifiers*/) {
  if (box == first_box_) {
    OnFirstBoxDoubleClick();
  } else if (box == second_box_) {
    OnSecondBoxDoubleClick();
  }
}

void MainWindow::OnCreated() {
  HideLabels();
}

void MainWindow::OnClear() {
  SetText(first_box_, kEmptyLiteral);
  SetText(second_box_, kEmptyLiteral);
}

void MainWindow::OnCompare() {
  Text first = ReadText(first_box_);
  Text second = ReadText(second_box_);
  CompareTexts(first, second, scheme_, *this);
  first = Text();
  second = Text();
  SetVisible(first_label_, true);
  SetVisible(second_label_, true);
}

void MainWindow::OnFirstBoxDoubleClick() {
  SetText(first_box_, kEmptyLiteral);
}

void MainWindow::OnSecondBoxDoubleClick() {
  SetText(second_box_, kEmptyLiteral);
}

void MainWindow::OnFirstLabelPressed() {
  HideLabels();
  SetFocusTo(first_box_);
}

void MainWindow::OnSecondLabelPressed() {
  HideLabels();
  SetFocusTo(second_box_);
}

void MainWindow::HideLabels() {
  SetVisible(first_label_, false);
  SetVisible(second_label_, false);
}

void MainWindow::OnEditChanged() {
  // The captions stand over the texts of the last Compare; once the user edits a box they
  // would stand over other characters, so both labels go, as after a press on one. EN_UPDATE
  // comes before the box shows the new text, so no colour is seen over it. The focus and the
  // caret stay where the edit left them. The handlers' own changes (Clear, a double-click)
  // leave the labels as they are.
  if (setting_text_) return;
  if (first_label_ == nullptr || second_label_ == nullptr) return;  // still being made
  if (!IsWindowVisible(first_label_) && !IsWindowVisible(second_label_)) return;
  HideLabels();
}

void MainWindow::SetLabelCaption(Side side, const Text& caption) {
  if (TransLabel* target = Label(side)) target->SetCaption(caption);
}

TransLabel* MainWindow::Label(Side side) const {
  return TransLabel::FromHandle(side == Side::kFirst ? first_label_ : second_label_);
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
