// The unit scheme of a code page, from the schemes held by the engine or the system's tables.
#include "app/code_page.h"

#include <vector>

namespace dorvane::app {

UnitScheme SchemeForCodePage(UINT code_page) {
  if (code_page == kToolCodePage) return UnitScheme::ToolDoubleByte();
  if (code_page == kUtf8CodePage) return UnitScheme::Utf8();
  if (code_page == 932 || code_page == 949 || code_page == 950) {
    return *UnitScheme::ForCodePage(code_page);
  }
  CPINFO info{};
  if (GetCPInfo(code_page, &info) && info.MaxCharSize == 2) {
    // LeadByte holds up to MAX_LEADBYTES / 2 ranges, ended by a pair of zeros.
    std::vector<ByteRange> ranges;
    for (int i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i] != 0; i += 2) {
      ranges.push_back(ByteRange{info.LeadByte[i], info.LeadByte[i + 1]});
    }
    return UnitScheme::LeadByteTable(code_page, ranges);
  }
  return UnitScheme::SingleByte(code_page);
}

UnitScheme SystemUnitScheme() {
  return SchemeForCodePage(GetACP());
}

}  // namespace dorvane::app
