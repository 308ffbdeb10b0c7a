// Encodings by name: which unit scheme a name given with --encoding, or a locale's character
// set, stands for.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "diff/unit_scheme.h"

namespace dorvane::cli {

// The names --encoding takes, for messages and the help text.
inline constexpr const char* kEncodingNames =
    "gbk (gb2312, gb18030, cp936), utf-8 (utf8), cp932 (shift_jis, sjis), cp949 (euc-kr, uhc), "
    "cp950 (big5), single-byte (latin1, iso-8859-1, cp1252, ascii)";

// The scheme of a name or alias from kEncodingNames, in any case; none for another name.
std::optional<UnitScheme> SchemeNamed(std::string_view name);

// The scheme of a character set as nl_langinfo(CODESET) names it: UTF-8, the GB family, Shift
// JIS, EUC-KR and CP949, Big5, ISO 8859 and the Windows single-byte pages; ASCII, the set of
// the C and POSIX locales, means UTF-8. Any other set keeps the tool's own double-byte rule.
UnitScheme SchemeForCodeset(std::string_view codeset);

// The name of the scheme in kEncodingNames ("utf-8", "gbk", "cp932", "single-byte"), or
// "cpN" for another double-byte code page of the system.
std::string EncodingName(const UnitScheme& scheme);

}  // namespace dorvane::cli
