// The unit scheme of a Windows code page: which bytes of an ANSI text make one character. The
// window decides it once, from the system's ANSI code page, and hands it to everything that
// walks its texts unit by unit.
#pragma once

#include <windows.h>

#include "diff/unit_scheme.h"

namespace dorvane::app {

// 936: the tool's own double-byte rule; 65001: UTF-8; 932, 949 and 950: their lead-byte
// tables; any other double-byte code page: the lead-byte ranges the system reports for it;
// every other code page: single-byte.
UnitScheme SchemeForCodePage(UINT code_page);

// The scheme of the system's ANSI code page (GetACP).
UnitScheme SystemUnitScheme();

}  // namespace dorvane::app
