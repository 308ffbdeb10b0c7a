// The GDI resources the test program holds right now, counted from outside the product: the
// program's imports of the calls that make and give back GDI objects, DCs and icons are routed
// through counters before the first test runs. Wine's GetGuiResources always answers 0, so this
// is how the tests see that what the window makes it also gives back.
#pragma once

namespace dorvane::app {

// Objects, DCs and icons made (or lent, as GetDC and BeginPaint do) and not yet given back
// since the counting began.
long HeldGdiResources();

}  // namespace dorvane::app
