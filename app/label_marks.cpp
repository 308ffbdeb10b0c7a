// What the label shows of differences beyond its glyphs: a bar in its colour under each
// uncovered unit in view whose glyph leaves no ink (a differing space would otherwise be drawn
// as nothing), the stretches beyond the view for the edge markers, and the translation between
// the box's character indexes and caption places that moves the caret to a stretch.
#include <algorithm>

#include "app/label_window.h"

namespace dorvane::app {
namespace {

// The bar under a unit without ink: a fifth of the line high (2 pixels at least, so that it
// shows at 96 dots per inch), a pixel in from each side of its cells so that the bars of
// blank units in a row stay apart and can be counted.
constexpr int kBarHeightDivisor = 5;
constexpr int kBarLeastHeight = 2;

// How far from the part in view the box can be scrolled by placing its caret: the box gives
// and takes the places of its characters as 16-bit coordinates of its client area
// (EM_POSFROMCHAR), and a caret placed farther leaves it unable to tell where to scroll (Wine's
// box then scrolls to before its text and shows nothing). Some 5000 characters at 96 dots per
// inch, 2700 at 192: a URL of 2000 characters is reached whole at any resolution.
constexpr int kScrollReach = 32767;

}  // namespace

bool TransLabel::LeavesNoInk(const char* unit, int length) const {
  const std::string key(unit, static_cast<std::size_t>(length));
  const auto known = no_ink_.find(key);
  if (known != no_ink_.end()) return known->second;
  // Drawn black on white, as the label draws it, into a bitmap of a few cells; no pixel other
  // than white means no ink.
  const int width = std::max(1, cell_width_) * 4 + 8;
  const int height = std::max(1, line_height_) + 4;
  bool blank = false;
  MemoryDc dc;
  void* bits = nullptr;
  const Bitmap bitmap = PixelBitmap(dc.dc(), width, height, &bits);
  if (dc.dc() != nullptr && bitmap && bits != nullptr) {
    SelectedObject selected_bitmap(dc.dc(), bitmap.get());
    SelectedObject selected_font(
        dc.dc(), font_ != nullptr ? static_cast<HGDIOBJ>(font_) : GetStockObject(DEFAULT_GUI_FONT));
    RECT all{0, 0, width, height};
    FillRect(dc.dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc.dc(), RGB(0, 0, 0));
    SetBkMode(dc.dc(), TRANSPARENT);
    RECT area{4, 2, width, height};
    DrawTextA(dc.dc(), unit, length, &area, DT_NOCLIP | DT_NOPREFIX | DT_SINGLELINE | DT_LEFT);
    GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    blank = std::all_of(pixels, pixels + static_cast<std::ptrdiff_t>(width) * height,
                        [](std::uint32_t p) { return (p & 0xFFFFFF) == 0xFFFFFF; });
  }
  no_ink_.emplace(key, blank);
  return blank;
}

void TransLabel::MarkUnitsWithoutInk(HDC dc, const Layout& layout, int offset_x,
                                     int offset_y) const {
  if (stretches_.empty() || !layout.in_cells) return;
  const Slice slice = VisibleSlice(layout);
  if (!stretches_.Meets(slice.start, slice.end)) return;
  const int line = static_cast<int>(layout.line.bottom - layout.line.top);
  const int bar = std::max(kBarLeastHeight, line / kBarHeightDivisor);
  const int inset = cell_width_ >= 4 ? 1 : 0;
  const Brush brush(CreateSolidBrush(colour_));
  if (!brush) return;
  const char* bytes = caption_.c_str();
  const int length = ByteLength(caption_);
  int x = slice.x;
  for (int at = slice.start; at < slice.end;) {
    const int unit = scheme_.UnitLength(bytes, at, length);
    const int cells = scheme_.UnitCells(bytes + at, unit);
    if (cells > 0 && stretches_.Contains(at) && LeavesNoInk(bytes + at, unit)) {
      const RECT mark{x + inset + offset_x, layout.line.bottom - bar + offset_y,
                      x + cells * cell_width_ - inset + offset_x, layout.line.bottom + offset_y};
      FillRect(dc, &mark, brush.get());
    }
    x += cells * cell_width_;
    at += unit;
  }
}

TransLabel::Slice TransLabel::SliceInView() const {
  RECT client{};
  GetClientRect(hwnd(), &client);
  const Layout layout = ComputeLayout(client);
  if (!layout.in_cells || IsRectEmpty(&layout.clip)) return Slice{0, 0, 0};
  return VisibleSlice(layout);
}

TransLabel::Beyond TransLabel::StretchesBeyond() const {
  if (stretches_.empty()) return Beyond{0, 0};
  const Slice slice = SliceInView();
  if (slice.end <= slice.start) return Beyond{0, 0};
  return Beyond{stretches_.Before(slice.start), stretches_.From(slice.end)};
}

bool TransLabel::StretchInView() const {
  const Slice slice = SliceInView();
  return stretches_.Meets(slice.start, slice.end);
}

bool TransLabel::WithinScrollReach(int place) const {
  RECT client{};
  GetClientRect(hwnd(), &client);
  const Layout layout = ComputeLayout(client);
  if (!layout.in_cells || IsRectEmpty(&layout.clip)) return true;
  const Slice slice = VisibleSlice(layout);
  // The cells between the view's first unit and place, counted no further than the reach, the
  // width of the view itself included.
  const int view = static_cast<int>(layout.clip.right - layout.clip.left);
  const int most = (kScrollReach - view) / std::max(1, cell_width_);
  const char* bytes = caption_.c_str();
  const int length = ByteLength(caption_);
  const int from = std::min(place, slice.start);
  const int to = std::max(place, slice.start);
  int cells = 0;
  for (int at = from; at < to && cells <= most;) {
    const int unit = scheme_.UnitLength(bytes, at, length);
    cells += scheme_.UnitCells(bytes + at, unit);
    at += unit;
  }
  return cells <= most;
}

int TransLabel::CaptionPlaceOfCharacter(int character) const {
  const int cells = CellsBeforeCharacter(character);
  const char* bytes = caption_.c_str();
  const int length = ByteLength(caption_);
  int at = 0;
  for (int counted = 0; at < length && counted < cells;) {
    const int unit = scheme_.UnitLength(bytes, at, length);
    counted += scheme_.UnitCells(bytes + at, unit);
    at += unit;
  }
  return at;
}

int TransLabel::CharacterOfCaptionPlace(int place) const {
  const char* caption = caption_.c_str();
  const int caption_length = ByteLength(caption_);
  int cells = 0;
  for (int at = 0; at < std::min(place, caption_length);) {
    const int unit = scheme_.UnitLength(caption, at, caption_length);
    cells += scheme_.UnitCells(caption + at, unit);
    at += unit;
  }
  const BoxText box = ReadBeneath();
  const bool utf8 = scheme_.kind() == UnitSchemeKind::kUtf8;
  const char* bytes = box.text.c_str();
  int character = 0;
  for (int at = 0, counted = 0; at < box.read && counted < cells;) {
    const int unit = scheme_.UnitLength(bytes, at, box.read);
    counted += scheme_.UnitCells(bytes + at, unit);
    character += box.in_bytes ? unit : Utf16Units(bytes + at, unit, utf8);
    at += unit;
  }
  return character;
}

}  // namespace dorvane::app
