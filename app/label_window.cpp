// The transparent label: its window class and messages, its drawing and its refresh.
#include "app/label_window.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "app/gdi.h"

namespace dorvane::app {
namespace {

UINT DrawFormat(const LabelSettings& settings) {
  // DT_NOPREFIX: an '&' of the text is a character like any other, not a mnemonic marker that
  // would vanish and shift everything after it by one cell.
  UINT format = DT_NOCLIP | DT_NOPREFIX;
  format |= ByAlignment<UINT>(settings.horizontal_alignment, DT_LEFT, DT_CENTER, DT_RIGHT);
  if (settings.word_wrap) return format | DT_WORDBREAK | DT_VCENTER;
  return format | DT_SINGLELINE |
         ByAlignment<UINT>(settings.vertical_alignment, DT_TOP, DT_VCENTER, DT_BOTTOM);
}

int FontHeight(HFONT font) {
  MemoryDc dc;
  if (dc.dc() == nullptr) return 0;
  SelectedObject selected(dc.dc(), font);
  TEXTMETRICA metrics{};
  if (!GetTextMetricsA(dc.dc(), &metrics)) return 0;
  return static_cast<int>(metrics.tmHeight);
}

// Without cells the place of a byte cannot be told without measuring everything before it; the
// start of the caption is drawn then, as much as could ever fit into a label.
constexpr int kUnmeasuredDrawLimit = 4096;

}  // namespace

// The UTF-16 units of a unit's bytes as the box counts them under a system that keeps an ANSI
// box's text as UTF-16: one per code point, two for one beyond the Basic Multilingual Plane; a
// code-page character is one.
int Utf16Units(const char* unit, int length, bool utf8) {
  if (!utf8) return 1;
  int units = 0;
  for (int i = 0; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(unit[i]);
    if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
  }
  return std::max(units, 1);
}

bool TransLabel::RegisterWindowClass(HINSTANCE instance) {
  WNDCLASSEXA window_class = ClassOf(instance);
  window_class.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  window_class.hbrBackground = nullptr;  // never erases: what lies beneath shows through
  return Register(window_class);
}

void TransLabel::UnregisterWindowClass(HINSTANCE instance) {
  UnregisterClassA(kClassName, instance);
}

TransLabel::TransLabel(const ControlDescription& description, HWND beneath, LabelEvents* events,
                       const UnitScheme& scheme)
    : description_(description),
      events_(events),
      scheme_(scheme),
      beneath_(beneath),
      colour_(ToColorRef(description.label->text_colour)) {}

TransLabel* TransLabel::Create(HWND parent, const ControlDescription& description, HWND beneath,
                               const RECT& rect, HINSTANCE instance, LabelEvents* events,
                               const UnitScheme& scheme) {
  if (description.label == nullptr || beneath == nullptr) return nullptr;
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
  if (description.disabled) style |= WS_DISABLED;
  if (description.tab_stop) style |= WS_TABSTOP;
  TransLabel* label =
      Make(std::unique_ptr<TransLabel>(new TransLabel(description, beneath, events, scheme)),
           WS_EX_TRANSPARENT, description.label->caption, style, rect, parent,
           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(description.number)), instance);
  if (label != nullptr) label->caption_ = CopyText(description.label->caption);
  return label;
}

void TransLabel::SetFont(HFONT font, int cell_width) {
  font_ = font;
  cell_width_ = cell_width;
  line_height_ = FontHeight(font);
  no_ink_.clear();
  scroll_.valid = false;
  // The box beneath lays its text out anew with the font; what was kept of it is gone.
  ForgetBackdrop();
}

void TransLabel::SetCaption(TextRef caption) {
  caption_ = CopyText(caption);
  stretches_ = std::exchange(next_stretches_, Stretches());
  scroll_.valid = false;  // the box may hold another text of the same length
  SetWindowTextA(hwnd(), caption_.c_str());
  Refresh();
}

void TransLabel::Refresh() {
  // A hidden label has nothing on the screen to wipe out or to draw; it is drawn when shown.
  // Skipping it here spares two repaints of a box that may hold a megabyte of text.
  if (!IsWindowVisible(hwnd())) return;
  // The paint puts the kept pixels of the box and the new caption over the old caption in one
  // copy; only where nothing is kept does it have the box repaint.
  InvalidateRect(hwnd(), nullptr, FALSE);
}

TransLabel::BoxPlace TransLabel::PlaceOfBox(const RECT& client) const {
  BoxPlace place{{0, 0}, 0, RECT{}, RECT{}};
  SendMessageA(beneath_, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&place.format));
  MapWindowPoints(beneath_, hwnd(), &place.origin, 1);
  OffsetRect(&place.format, place.origin.x, place.origin.y);
  place.first_visible = static_cast<int>(SendMessageA(beneath_, EM_GETFIRSTVISIBLELINE, 0, 0));
  if (!IntersectRect(&place.text_area, &place.format, &client)) SetRectEmpty(&place.text_area);
  return place;
}

TransLabel::Layout TransLabel::ComputeLayout(const RECT& client) const {
  Layout layout{client.left, client, client, cell_width_ > 0};
  const BoxPlace place = PlaceOfBox(client);
  const RECT& format = place.format;

  // The box's first visible character and where it stands: the label keeps in step with the
  // box's horizontal scroll, so that after a paste of a long text the colour still stands
  // over the characters that are shown.
  const int first = place.first_visible;
  int first_x = format.left;
  int top = format.top;
  // An unscrolled single-line box starts its text at its formatting rectangle. Only a scrolled
  // one is asked where its first visible character stands: Wine measures the whole line for
  // that, some 80 ms for a megabyte of text.
  // What was asked is kept for the scroll it was asked at: a Compare that scrolls a box lays
  // the label out several times (its paint, the box's paint, the markers) at one scroll.
  int before = 0;
  if (first > 0) {
    const auto line = static_cast<int>(SendMessageA(beneath_, EM_LINELENGTH, 0, 0));
    if (!scroll_.valid || scroll_.first != first || scroll_.line != line) {
      scroll_ = ScrollPlace{true, first, line, first_x - place.origin.x, top - place.origin.y, 0};
      const LRESULT position =
          SendMessageA(beneath_, EM_POSFROMCHAR, static_cast<WPARAM>(first), 0);
      if (position != -1) {
        scroll_.x = static_cast<short>(LOWORD(position));
        scroll_.y = static_cast<short>(HIWORD(position));
      }
      scroll_.cells_before = CellsBeforeCharacter(first);
    }
    first_x = scroll_.x + place.origin.x;
    top = scroll_.y + place.origin.y;
    before = scroll_.cells_before;
  }
  layout.origin_x = first_x - before * cell_width_;
  const int height = line_height_ > 0 ? line_height_ : static_cast<int>(format.bottom - format.top);
  layout.line = RECT{client.left, top, client.right, top + height};
  layout.clip = place.text_area;
  return layout;
}

TransLabel::BoxText TransLabel::ReadBeneath() const {
  BoxText box{Text(), 0, false};
  const int length = GetWindowTextLengthA(beneath_);
  if (length <= 0) return box;
  box.text = BlankText(length);
  box.read = std::max(0, GetWindowTextA(beneath_, box.text.data(), length + 1));
  // The system counts an ANSI box's characters in bytes on some systems and in UTF-16 units on
  // others (Wine keeps the text as UTF-16); the box's line length tells which. Counted in bytes,
  // a double-byte code page's characters take a cell per byte.
  const auto line_characters = static_cast<int>(SendMessageA(beneath_, EM_LINELENGTH, 0, 0));
  box.in_bytes = line_characters == box.read && scheme_.kind() != UnitSchemeKind::kUtf8;
  return box;
}

int TransLabel::CellsBeforeCharacter(int characters) const {
  const BoxText box = ReadBeneath();
  if (box.in_bytes) return std::min(characters, box.read);
  const char* bytes = box.text.c_str();
  int at = 0;
  int cells = 0;
  for (int counted = 0; counted < characters && at < box.read;) {
    const int unit = scheme_.UnitLength(bytes, at, box.read);
    cells += scheme_.UnitCells(bytes + at, unit);
    counted += Utf16Units(bytes + at, unit, scheme_.kind() == UnitSchemeKind::kUtf8);
    at += unit;
  }
  return cells;
}

TransLabel::Slice TransLabel::VisibleSlice(const Layout& layout) const {
  const char* bytes = caption_.c_str();
  const int length = ByteLength(caption_);
  if (!layout.in_cells) return Slice{0, std::min(length, kUnmeasuredDrawLimit), layout.origin_x};
  // Only the units whose cells meet the clip are measured and drawn: a caption of megabytes
  // costs no more to paint than a short one, past the walk to the first visible unit.
  const int clip_left = static_cast<int>(layout.clip.left);
  const int clip_right = static_cast<int>(layout.clip.right);
  const int first_visible = std::max(0, (clip_left - layout.origin_x) / cell_width_);
  int start = 0;
  int start_cells = 0;
  while (start < length) {
    const int unit = scheme_.UnitLength(bytes, start, length);
    const int cells = scheme_.UnitCells(bytes + start, unit);
    if (start_cells + cells > first_visible) break;
    start += unit;
    start_cells += cells;
  }
  const int x = layout.origin_x + start_cells * cell_width_;
  int end = start;
  int end_cells = start_cells;
  while (end < length && x + (end_cells - start_cells) * cell_width_ < clip_right) {
    const int unit = scheme_.UnitLength(bytes, end, length);
    end_cells += scheme_.UnitCells(bytes + end, unit);
    end += unit;
  }
  return Slice{start, end, x};
}

void TransLabel::DrawCaption(HDC dc, const Layout& layout, int offset_x, int offset_y) const {
  const Slice slice = VisibleSlice(layout);
  if (slice.end <= slice.start) return;
  const LONG right = std::max(layout.clip.right, static_cast<LONG>(slice.x + 1));
  RECT area{slice.x + offset_x, layout.line.top + offset_y, right + offset_x,
            layout.line.bottom + offset_y};
  DrawTextA(dc, caption_.c_str() + slice.start, slice.end - slice.start, &area,
            DrawFormat(*description_.label));
}

void TransLabel::Paint(HDC dc, const RECT& client) const {
  if (caption_.empty()) return;
  PaintLayout(dc, ComputeLayout(client));
}

void TransLabel::PaintLayout(HDC dc, const Layout& layout) const {
  if (caption_.empty() || IsRectEmpty(&layout.clip)) return;
  HFONT font = font_ != nullptr ? font_ : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  SavedDc saved(dc);
  SelectedObject selected(dc, font);
  IntersectClipRect(dc, layout.clip.left, layout.clip.top, layout.clip.right, layout.clip.bottom);
  SetBkMode(dc, TRANSPARENT);
  int shift = 0;
  switch (description_.label->effect) {
    case LabelEffect::kNone:
      break;
    case LabelEffect::kWhiteShadow:
      SetTextColor(dc, RGB(255, 255, 255));
      DrawCaption(dc, layout, 1, 1);
      break;
    case LabelEffect::kRaised:
      SetTextColor(dc, RGB(255, 255, 255));
      DrawCaption(dc, layout, 0, 0);
      shift = 1;
      break;
    case LabelEffect::kBlackShadow:
      SetTextColor(dc, RGB(0, 0, 0));
      DrawCaption(dc, layout, 2, 2);
      break;
  }
  SetTextColor(dc, colour_);
  DrawCaption(dc, layout, shift, shift);
  MarkUnitsWithoutInk(dc, layout, shift, shift);
}

bool TransLabel::EnsureBitmaps(const RECT& client) {
  const SIZE size{client.right - client.left, client.bottom - client.top};
  if (size.cx <= 0 || size.cy <= 0) return false;
  if (backdrop_ && canvas_ && size.cx == bitmap_size_.cx && size.cy == bitmap_size_.cy) {
    return true;
  }
  ForgetBackdrop();
  backdrop_.reset();
  canvas_.reset();
  // Bitmaps of the screen's own format: the caption is drawn into them exactly as it would be
  // drawn onto the screen, antialiasing included.
  WindowDc screen(hwnd());
  if (screen.dc() == nullptr) return false;
  backdrop_ = Bitmap(CreateCompatibleBitmap(screen.dc(), size.cx, size.cy));
  canvas_ = Bitmap(CreateCompatibleBitmap(screen.dc(), size.cx, size.cy));
  bitmap_size_ = size;
  return backdrop_ && canvas_;
}

void TransLabel::ForgetBackdrop() {
  if (backdrop_valid_) SetRectRgn(backdrop_valid_.get(), 0, 0, 0, 0);
  backdrop_first_visible_ = -1;
}

bool TransLabel::BackdropCovers(HRGN area, const BoxPlace& place) const {
  if (!backdrop_valid_ || !backdrop_ || place.first_visible != backdrop_first_visible_ ||
      place.origin.x != backdrop_origin_.x || place.origin.y != backdrop_origin_.y) {
    return false;
  }
  Region outside(CreateRectRgn(0, 0, 0, 0));
  return outside && CombineRgn(outside.get(), area, backdrop_valid_.get(), RGN_DIFF) == NULLREGION;
}

void TransLabel::CopyBoxPixels(HRGN area, const BoxPlace& place) {
  RECT client{};
  GetClientRect(hwnd(), &client);
  if (!EnsureBitmaps(client)) return;
  if (!backdrop_valid_) backdrop_valid_ = Region(CreateRectRgn(0, 0, 0, 0));
  if (!backdrop_valid_) return;
  // Pixels kept at another scroll or place of the box no longer stand where they were: the
  // system scrolls a box by moving its pixels and repaints only the strip uncovered.
  if (place.first_visible != backdrop_first_visible_ || place.origin.x != backdrop_origin_.x ||
      place.origin.y != backdrop_origin_.y) {
    SetRectRgn(backdrop_valid_.get(), 0, 0, 0, 0);
    backdrop_first_visible_ = place.first_visible;
    backdrop_origin_ = place.origin;
  }
  RECT bounds{};
  if (GetRgnBox(area, &bounds) == NULLREGION) return;
  WindowDc box(beneath_);
  MemoryDc memory;
  if (box.dc() == nullptr || memory.dc() == nullptr) return;
  SelectedObject selected(memory.dc(), backdrop_.get());
  SelectClipRgn(memory.dc(), area);
  BitBlt(memory.dc(), bounds.left, bounds.top, bounds.right - bounds.left,
         bounds.bottom - bounds.top, box.dc(), bounds.left - place.origin.x,
         bounds.top - place.origin.y, SRCCOPY);
  SelectClipRgn(memory.dc(), nullptr);
  CombineRgn(backdrop_valid_.get(), backdrop_valid_.get(), area, RGN_OR);
}

void TransLabel::DrawComposed(HDC dc, HRGN area, const Layout& layout) {
  RECT bounds{};
  if (GetRgnBox(area, &bounds) == NULLREGION) return;
  const int width = bounds.right - bounds.left;
  const int height = bounds.bottom - bounds.top;
  MemoryDc canvas;
  MemoryDc kept;
  if (canvas.dc() == nullptr || kept.dc() == nullptr) return;
  SelectedObject canvas_bitmap(canvas.dc(), canvas_.get());
  {
    SelectedObject kept_bitmap(kept.dc(), backdrop_.get());
    BitBlt(canvas.dc(), bounds.left, bounds.top, width, height, kept.dc(), bounds.left, bounds.top,
           SRCCOPY);
  }
  SelectClipRgn(canvas.dc(), area);
  PaintLayout(canvas.dc(), layout);
  SelectClipRgn(canvas.dc(), nullptr);
  SavedDc saved(dc);
  ExtSelectClipRgn(dc, area, RGN_AND);
  BitBlt(dc, bounds.left, bounds.top, width, height, canvas.dc(), bounds.left, bounds.top, SRCCOPY);
}

// The caret is drawn by inverting the screen beneath it, outside the box's paint: it is taken
// off while the box's pixels are copied or covered, and put back after.
class CaretHidden {
 public:
  CaretHidden() : hidden_(HideCaret(nullptr) != FALSE) {}
  CaretHidden(const CaretHidden&) = delete;
  CaretHidden& operator=(const CaretHidden&) = delete;
  ~CaretHidden() {
    if (hidden_) ShowCaret(nullptr);
  }

 private:
  bool hidden_;
};

void TransLabel::DrawOverBeneath(HRGN box_region) {
  if (hwnd() == nullptr) return;
  RECT client{};
  GetClientRect(hwnd(), &client);
  const BoxPlace place = PlaceOfBox(client);
  Region area(CreateRectRgn(0, 0, 0, 0));
  Region text_area(CreateRectRgnIndirect(&place.text_area));
  if (!area || !text_area || CombineRgn(area.get(), box_region, nullptr, RGN_COPY) == ERROR) {
    return;
  }
  OffsetRgn(area.get(), place.origin.x, place.origin.y);
  if (CombineRgn(area.get(), area.get(), text_area.get(), RGN_AND) == NULLREGION) return;
  CaretHidden caret;
  // Kept whether the label is shown or not: it is what a later show or new caption is drawn
  // over.
  CopyBoxPixels(area.get(), place);
  if (!IsWindowVisible(hwnd()) || caption_.empty()) return;
  WindowDc dc(hwnd());
  if (dc.dc() == nullptr) return;
  if (BackdropCovers(area.get(), place)) {
    DrawComposed(dc.dc(), area.get(), ComputeLayout(client));
  } else {
    SelectClipRgn(dc.dc(), area.get());
    PaintLayout(dc.dc(), ComputeLayout(client));
  }
}

LRESULT TransLabel::OnPaint() {
  // Under Wine the box beneath paints over a transparent sibling that lies above it, and
  // drawing antialiased text over itself thickens it. So the label never draws its caption
  // straight onto what the screen shows: it puts the box's pixels kept from the box's last
  // paint together with the caption in memory and copies the result, which leaves the same
  // pixels however often it is done. Where nothing is kept, it has the box repaint the area,
  // and the box draws the label over it when done.
  Region update(CreateRectRgn(0, 0, 0, 0));
  if (!update || GetUpdateRgn(hwnd(), update.get(), FALSE) == ERROR) update.reset();
  RECT repaint{};
  {
    PaintDc paint(hwnd());
    RECT client{};
    GetClientRect(hwnd(), &client);
    const BoxPlace place = PlaceOfBox(client);
    Region text_area(CreateRectRgnIndirect(&place.text_area));
    if (!update || !text_area || paint.dc() == nullptr) return 0;
    if (CombineRgn(update.get(), update.get(), text_area.get(), RGN_AND) == NULLREGION) return 0;
    // What the box is still to paint it paints itself, with the caption over it after.
    Region pending(CreateRectRgn(0, 0, 0, 0));
    if (pending && GetUpdateRgn(beneath_, pending.get(), FALSE) > NULLREGION) {
      OffsetRgn(pending.get(), place.origin.x, place.origin.y);
      if (CombineRgn(update.get(), update.get(), pending.get(), RGN_DIFF) == NULLREGION) return 0;
    }
    if (BackdropCovers(update.get(), place)) {
      CaretHidden caret;
      DrawComposed(paint.dc(), update.get(), ComputeLayout(client));
      return 0;
    }
    GetRgnBox(update.get(), &repaint);
  }
  MapWindowPoints(hwnd(), beneath_, reinterpret_cast<POINT*>(&repaint), 2);
  RedrawWindow(beneath_, &repaint, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  return 0;
}

LRESULT TransLabel::OnWindowPosChanged(WPARAM wparam, LPARAM lparam) {
  const auto& position = *reinterpret_cast<const WINDOWPOS*>(lparam);
  // Moved or sized, the label stands over other pixels of the box than those kept.
  if ((position.flags & SWP_NOMOVE) == 0 || (position.flags & SWP_NOSIZE) == 0) ForgetBackdrop();
  return DefWindowProcA(hwnd(), WM_WINDOWPOSCHANGED, wparam, lparam);
}

LRESULT TransLabel::OnPrintClient(HDC dc) {
  RECT client{};
  GetClientRect(hwnd(), &client);
  Paint(dc, client);
  return 0;
}

LRESULT TransLabel::OnLeftButtonDown(WPARAM wparam, LPARAM lparam) {
  if (events_ != nullptr) {
    const POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
    events_->OnLabelPressed(*this, at, MouseModifiers(wparam));
  }
  return 0;
}

LRESULT TransLabel::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT:
      return OnPaint();
    case WM_PRINTCLIENT:
      return OnPrintClient(reinterpret_cast<HDC>(wparam));
    case WM_LBUTTONDOWN:
      return OnLeftButtonDown(wparam, lparam);
    case WM_WINDOWPOSCHANGED:
      return OnWindowPosChanged(wparam, lparam);
    default:
      return DefWindowProcA(hwnd(), message, wparam, lparam);
  }
}

}  // namespace dorvane::app
