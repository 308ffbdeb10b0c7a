// Encodings by name.
#include "cli/encoding.h"

#include <string>

namespace dorvane::cli {
namespace {

enum class Encoding { kGbk, kUtf8, kCp932, kCp949, kCp950, kSingleByte };

struct NamedEncoding {
  std::string_view name;  // lower case, dashes and underscores removed
  Encoding encoding;
};

// Every name of kEncodingNames, and the spellings of the same sets that C libraries report.
constexpr NamedEncoding kNames[] = {
    {"gbk", Encoding::kGbk},           {"gb2312", Encoding::kGbk},
    {"gb18030", Encoding::kGbk},       {"cp936", Encoding::kGbk},
    {"utf8", Encoding::kUtf8},         {"cp932", Encoding::kCp932},
    {"shiftjis", Encoding::kCp932},    {"sjis", Encoding::kCp932},
    {"cp949", Encoding::kCp949},       {"euckr", Encoding::kCp949},
    {"uhc", Encoding::kCp949},         {"cp950", Encoding::kCp950},
    {"big5", Encoding::kCp950},        {"singlebyte", Encoding::kSingleByte},
    {"latin1", Encoding::kSingleByte}, {"iso88591", Encoding::kSingleByte},
    {"cp1252", Encoding::kSingleByte}, {"ascii", Encoding::kSingleByte},
};

// Lower case without '-' and '_', so that "UTF-8", "utf8" and "Shift_JIS" all match.
std::string Folded(std::string_view name) {
  std::string folded;
  for (const char c : name) {
    if (c == '-' || c == '_') continue;
    folded += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return folded;
}

std::optional<Encoding> EncodingNamed(std::string_view name) {
  const std::string folded = Folded(name);
  for (const NamedEncoding& entry : kNames) {
    if (entry.name == folded) return entry.encoding;
  }
  return std::nullopt;
}

UnitScheme SchemeOf(Encoding encoding) {
  switch (encoding) {
    case Encoding::kGbk:
      return UnitScheme::ToolDoubleByte();
    case Encoding::kUtf8:
      return UnitScheme::Utf8();
    case Encoding::kCp932:
      return *UnitScheme::ForCodePage(932);
    case Encoding::kCp949:
      return *UnitScheme::ForCodePage(949);
    case Encoding::kCp950:
      return *UnitScheme::ForCodePage(950);
    case Encoding::kSingleByte:
      break;
  }
  return UnitScheme::SingleByte();
}

}  // namespace

std::optional<UnitScheme> SchemeNamed(std::string_view name) {
  const std::optional<Encoding> encoding = EncodingNamed(name);
  if (!encoding) return std::nullopt;
  return SchemeOf(*encoding);
}

UnitScheme SchemeForCodeset(std::string_view codeset) {
  const std::string folded = Folded(codeset);
  // The C and POSIX locales report ASCII ("ANSI_X3.4-1968" in glibc): text without a locale
  // (containers, cron, CI) is UTF-8 today, and an invalid byte stays a unit of its own.
  if (folded == "ascii" || folded == "usascii" || folded == "ansix3.41968") {
    return UnitScheme::Utf8();
  }
  if (folded.starts_with("iso8859") || (folded.size() == 6 && folded.starts_with("cp125"))) {
    return UnitScheme::SingleByte();
  }
  if (folded == "big5hkscs") return SchemeOf(Encoding::kCp950);
  if (folded == "windows31j") return SchemeOf(Encoding::kCp932);
  const std::optional<Encoding> encoding = EncodingNamed(folded);
  return encoding ? SchemeOf(*encoding) : UnitScheme::ToolDoubleByte();
}

std::string EncodingName(const UnitScheme& scheme) {
  switch (scheme.kind()) {
    case UnitSchemeKind::kToolDoubleByte:
      return "gbk";
    case UnitSchemeKind::kUtf8:
      return "utf-8";
    case UnitSchemeKind::kSingleByte:
      return "single-byte";
    case UnitSchemeKind::kLeadByteTable:
      break;
  }
  return "cp" + std::to_string(scheme.code_page());
}

}  // namespace dorvane::cli
