// The unit schemes the fuzz targets try, chosen by one byte of the input.
#pragma once

#include <cstdint>

#include "diff/unit_scheme.h"

namespace dorvane::fuzzing {

inline UnitScheme SchemeFromByte(uint8_t byte) {
  switch (byte % 6) {
    case 0:
      return UnitScheme::ToolDoubleByte();
    case 1:
      return UnitScheme::Utf8();
    case 2:
      return *UnitScheme::ForCodePage(932);
    case 3:
      return *UnitScheme::ForCodePage(949);
    case 4:
      return *UnitScheme::ForCodePage(950);
    default:
      return UnitScheme::SingleByte(1252);
  }
}

}  // namespace dorvane::fuzzing
