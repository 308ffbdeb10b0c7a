// The transparent label: a child window of our own class that draws its caption, in its own
// colour, over the edit box beneath it and nothing else, so that the box shows through.
#pragma once

#include <windows.h>

#include <map>
#include <string>

#include "app/base_window.h"
#include "app/control_events.h"
#include "app/gdi.h"
#include "app/stretches.h"
#include "app/window_description.h"
#include "core/text.h"
#include "diff/unit_scheme.h"

namespace dorvane::app {

class TransLabel;

// The UTF-16 units of a unit's bytes, as a box that keeps its text as UTF-16 counts them.
int Utf16Units(const char* unit, int length, bool utf8);

// What a label reports: a press of the left mouse button on it.
class LabelEvents {
 public:
  // at: the pointer in the label's client coordinates; modifiers: or-ed Modifier values.
  virtual void OnLabelPressed(TransLabel& label, POINT at, int modifiers) = 0;

 protected:
  ~LabelEvents() = default;
};

class TransLabel final : public BaseWindow<TransLabel> {
 public:
  static constexpr const char* kClassName = "DorvaneTransLabel";
  static bool RegisterWindowClass(HINSTANCE instance);
  static void UnregisterWindowClass(HINSTANCE instance);

  // Makes the label window in rect (the description's rectangle at the window's resolution)
  // over the edit box beneath, not yet visible: the label draws in step with the box's text and
  // only inside its text area. The object belongs to the window and is deleted when the window
  // is destroyed. Null when the window cannot be made, or without a box. The scheme tells which
  // bytes of the caption and of the box beneath make one character.
  static TransLabel* Create(HWND parent, const ControlDescription& description, HWND beneath,
                            const RECT& rect, HINSTANCE instance, LabelEvents* events,
                            const UnitScheme& scheme);
  const Text& caption() const { return caption_; }
  COLORREF colour() const { return colour_; }

  // The font to draw with and, when it lays text out in cells, the width of one cell.
  void SetFont(HFONT font, int cell_width);
  // The edit box this label lies over.
  HWND beneath() const { return beneath_; }

  // Keeps a copy of caption as caption and window text, then refreshes.
  void SetCaption(TextRef caption);

  // The uncovered stretches of the text beneath, in caption places, for the next caption: set
  // just before the caption of the same comparison (a caption set without them has none). An
  // uncovered unit whose glyph leaves no ink is marked by a bar in the label's colour under its
  // cells.
  void SetStretches(Stretches stretches) { next_stretches_ = std::move(stretches); }
  const Stretches& stretches() const { return stretches_; }

  // The stretches that lie, wholly or in part, left and right of the part of the box in view.
  struct Beyond {
    int left;
    int right;
    friend bool operator==(const Beyond&, const Beyond&) = default;
  };
  Beyond StretchesBeyond() const;
  // True when some stretch has a unit in view.
  bool StretchInView() const;
  // True when the box can be scrolled to caption place `place` by placing its caret there.
  bool WithinScrollReach(int place) const;

  // Between character indexes of the box beneath (as EM_SETSEL counts them) and caption places.
  int CaptionPlaceOfCharacter(int character) const;
  int CharacterOfCaptionPlace(int place) const;

  // Whether the label's font draws the unit without a single pixel of ink (a space, an
  // ideographic space, a no-break space, a control character the font has nothing for).
  bool LeavesNoInk(const char* unit, int length) const;

  // The refresh after a change. The label composes the box's pixels kept from its last paint
  // with the new caption and puts the result on the screen in one copy: the box is neither
  // erased nor repainted.
  void Refresh();

  // Draws the caption into dc, whose origin is the label's client origin; client is the
  // label's client rectangle. Only the bytes that can be seen are measured and drawn.
  void Paint(HDC dc, const RECT& client) const;

  // Called by the edit box beneath after it has painted region (in its own client
  // coordinates): keeps the box's fresh pixels there and, when the label is shown, draws the
  // caption over exactly that region.
  void DrawOverBeneath(HRGN box_region);

  // Where byte 0 of the caption stands and which rectangle may be drawn, in label
  // coordinates. Public for tests.
  struct Layout {
    int origin_x;   // left edge of the caption's first byte
    RECT line;      // the rectangle of the text line (its top and height)
    RECT clip;      // the part of the label where characters may appear
    bool in_cells;  // positions follow from cells; otherwise from the caption's start
  };
  Layout ComputeLayout(const RECT& client) const;

  // The bytes of the caption drawn for a layout, [start, end), and the left edge of start. A
  // unit of the caption takes the cells its scheme gives it.
  struct Slice {
    int start;
    int end;
    int x;
  };
  Slice VisibleSlice(const Layout& layout) const;

 private:
  friend class BaseWindow<TransLabel>;

  TransLabel(const ControlDescription& description, HWND beneath, LabelEvents* events,
             const UnitScheme& scheme);

  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT OnPaint();
  LRESULT OnWindowPosChanged(WPARAM wparam, LPARAM lparam);
  LRESULT OnPrintClient(HDC dc);
  LRESULT OnLeftButtonDown(WPARAM wparam, LPARAM lparam);

  void PaintLayout(HDC dc, const Layout& layout) const;
  // The bars under the uncovered units in view that leave no ink (label_marks.cpp).
  void MarkUnitsWithoutInk(HDC dc, const Layout& layout, int offset_x, int offset_y) const;
  // The caption places [start, end) that the box shows.
  Slice SliceInView() const;
  void DrawCaption(HDC dc, const Layout& layout, int offset_x, int offset_y) const;

  // The text of the box beneath, and whether the box counts its characters in bytes.
  struct BoxText {
    Text text;
    int read;
    bool in_bytes;
  };
  BoxText ReadBeneath() const;
  // The cells before character `characters` of the box beneath.
  int CellsBeforeCharacter(int characters) const;

  // Where the box beneath stands against the label: its client origin in label coordinates,
  // its first visible character, its formatting rectangle in label coordinates, and the part of
  // the label over its text area.
  struct BoxPlace {
    POINT origin;
    int first_visible;
    RECT format;
    RECT text_area;
  };
  BoxPlace PlaceOfBox(const RECT& client) const;

  // The box's pixels beneath the label, copied after each paint of the box (and so free of the
  // caption), for the label to paint over without having the box repaint. Valid where
  // backdrop_valid_ says, for the box place they were copied at.
  bool EnsureBitmaps(const RECT& client);
  void ForgetBackdrop();
  bool BackdropCovers(HRGN area, const BoxPlace& place) const;
  void CopyBoxPixels(HRGN area, const BoxPlace& place);
  // The kept pixels with the caption over them, put onto dc inside area (label coordinates).
  void DrawComposed(HDC dc, HRGN area, const Layout& layout);

  const ControlDescription& description_;
  LabelEvents* events_;
  UnitScheme scheme_;
  HWND beneath_;
  HFONT font_ = nullptr;
  int cell_width_ = 0;
  int line_height_ = 0;
  Bitmap backdrop_;
  Bitmap canvas_;  // where the kept pixels and the caption are put together
  SIZE bitmap_size_{0, 0};
  Region backdrop_valid_;
  POINT backdrop_origin_{0, 0};
  int backdrop_first_visible_ = -1;
  COLORREF colour_;
  Text caption_;
  Stretches stretches_;
  Stretches next_stretches_;
  // Where the box's first visible character stands (in box coordinates) and the cells before
  // it, as the box answered at a scroll (first visible character) and line length.
  struct ScrollPlace {
    bool valid;
    int first;
    int line;
    int x;
    int y;
    int cells_before;
  };
  mutable ScrollPlace scroll_{false, 0, 0, 0, 0, 0};
  // Whether a unit of bytes leaves no ink in font_, as measured once.
  mutable std::map<std::string, bool> no_ink_;
};

}  // namespace dorvane::app
