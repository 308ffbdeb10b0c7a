// Where the main window and its controls stand at a resolution on a screen of a given work
// area: the description's layout scaled, and narrowed where the work area is narrower than the
// scaled window. Narrowing takes the width off the controls of each row (the edit boxes, the
// two buttons) in proportion to their widths: the gaps between them, the margins and every
// height stay. A label narrows with the edit box beneath it. Pure functions of their arguments.
#pragma once

#include <windows.h>

#include "app/window_description.h"

namespace dorvane::app {

// The controls of a row keep at least this share of their width (in quarters): a screen
// narrower than that leaves the window wider than its work area rather than make controls too
// narrow to use (an edit box of a few characters, a button too narrow for its caption).
inline constexpr int kNarrowestQuarters = 1;

// True when the rectangles of two controls' descriptions meet.
bool ControlsMeet(const ControlDescription& a, const ControlDescription& b);

// How many pixels narrower than its scaled description the window must be at dpi to fit a
// work area work_width wide; 0 where it fits.
int NeededNarrowing(const WindowDescription& window, int dpi, int work_width);

// The rectangle of a control at dpi in the window narrowed by narrowing pixels, in the
// parent's client coordinates. Edges are scaled rather than sizes, so that edges that meet at
// one resolution meet at every other.
RECT ControlRect(const WindowDescription& window, const ControlDescription& control, int dpi,
                 int narrowing);

// The outer rectangle of the window at dpi narrowed by narrowing pixels, placed as the
// description says on a screen of screen_width × screen_height (centred: the integer halves of
// what is left over), then moved into work where it does not lie inside it: centred there, its
// top-left corner kept inside.
RECT WindowRect(const WindowDescription& window, int dpi, int narrowing, SIZE screen,
                const RECT& work);

// The same outer rectangle placed from a rectangle the system suggests (a change of
// resolution): its top-left corner where it lies inside work, else centred there.
RECT WindowRectFrom(const RECT& suggested, int width, int height, const RECT& work);

}  // namespace dorvane::app
