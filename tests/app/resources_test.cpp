// The resources that Dorvane.exe carries (this test program links the same resource object):
// the application manifest, the icon's sizes and the version taken from the project version.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/gdi.h"
#include "dorvane_version.h"

namespace dorvane::app {
namespace {

// Reads a resource from the running executable's own module (the null module) and returns its raw
// bytes, or an empty string when it is missing or cannot be locked; callers treat empty as absent.
std::string ResourceBytes(LPCSTR name, LPCSTR type) {
  HRSRC found = FindResourceA(nullptr, name, type);
  if (found == nullptr) return {};
  const auto* bytes = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
  return bytes == nullptr ? std::string() : std::string(bytes, SizeofResource(nullptr, found));
}

TEST(ResourcesTest, ManifestDeclaresStylesSystemsDpiAndLevelForTheProcess) {
  // Type 24 is RT_MANIFEST and id 1 is the manifest the loader applies to the process itself.
  const std::string manifest = ResourceBytes(MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
  ASSERT_FALSE(manifest.empty());
  struct Case {
    const char* name;
    const char* fragment;
  };
  const Case cases[] = {
      {"common controls 6", R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")"},
      {"their publisher", R"(publicKeyToken="6595b64144ccf1df")"},
      {"Windows 7", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"},
      {"Windows 8", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"},
      {"Windows 8.1", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}"},
      {"Windows 10 and 11", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"},
      {"per-monitor v2", ">PerMonitorV2, PerMonitor</dpiAwareness>"},
      {"older systems' per-monitor", ">true/pm</dpiAware>"},
      {"no elevation", R"(level="asInvoker")"},
  };
  for (const Case& c : cases) {
    // A plain substring search, so each fragment must appear byte for byte, with the same quoting,
    // spacing and attribute order.
    EXPECT_NE(manifest.find(c.fragment), std::string::npos) << c.name;
  }
  // The loader read the manifest as the process's own: its settings are those of the default
  // activation context.
  wchar_t value[64]{};
  SIZE_T written = 0;
  // A null activation context asks about the process default context, so reading back "true/pm"
  // shows the loader really applied this manifest, not just that it is embedded.
  ASSERT_TRUE(QueryActCtxSettingsW(0, nullptr,
                                   L"http://schemas.microsoft.com/SMI/2005/WindowsSettings",
                                   L"dpiAware", value, 64, &written));
  EXPECT_STREQ(value, L"true/pm");
}

// The icon group lists one 32-bit image per size, and each of them loads (the 256 one is PNG).
TEST(ResourcesTest, IconHasEverySizeWindowsAsksFor) {
  // An icon group is a 6-byte header holding the image count at offset 4, followed by one 14-byte
  // entry per image.
  std::string group = ResourceBytes("DEFAULT_ICON", MAKEINTRESOURCEA(14));  // RT_GROUP_ICON
  ASSERT_GE(group.size(), 6u);
  std::uint16_t count = 0;
  std::memcpy(&count, group.data() + 4, 2);
  // The size must match exactly: for 8 images that is 6 + 14 * 8 = 118 bytes.
  ASSERT_EQ(group.size(), 6u + 14u * count);
  std::vector<int> sizes;
  for (std::size_t i = 0; i < count; ++i) {
    const auto* entry = reinterpret_cast<const unsigned char*>(group.data()) + 6 + 14 * i;
    // A width or height byte of 0 stands for 256.
    const int width = entry[0] == 0 ? 256 : entry[0];
    sizes.push_back(width);
    EXPECT_EQ(entry[1] == 0 ? 256 : entry[1], width);
    // Bits per pixel are the little-endian word at entry offset 6.
    EXPECT_EQ(entry[6] | entry[7] << 8, 32) << width;  // bits per pixel
  }
  // The order is compared too, not only the set of sizes.
  EXPECT_EQ(sizes, (std::vector<int>{16, 20, 24, 32, 40, 48, 64, 256}));

  for (const int size : sizes) {
    // Picks the group's best match for the size; since every size is listed, that image should be
    // the exact one, and the colour bitmap's dimensions confirm it.
    const int id = LookupIconIdFromDirectoryEx(reinterpret_cast<PBYTE>(group.data()), TRUE, size,
                                               size, LR_DEFAULTCOLOR);
    HRSRC image = FindResourceA(nullptr, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(3));  // RT_ICON
    ASSERT_NE(image, nullptr) << size;
    const Icon icon(CreateIconFromResourceEx(
        static_cast<PBYTE>(LockResource(LoadResource(nullptr, image))),
        SizeofResource(nullptr, image), TRUE, 0x00030000, size, size, LR_DEFAULTCOLOR));
    ASSERT_TRUE(icon) << size;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon.get(), &info));
    const Bitmap colour_bitmap(info.hbmColor);
    const Bitmap mask(info.hbmMask);
    BITMAP colour{};
    ASSERT_NE(GetObjectA(colour_bitmap.get(), sizeof colour, &colour), 0) << size;
    EXPECT_EQ(colour.bmWidth, size);
    EXPECT_EQ(colour.bmHeight, size);
  }
}

TEST(ResourcesTest, VersionIsTheProjectVersion) {
  const std::string version =
      ResourceBytes(MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16));  // RT_VERSION
  const VS_FIXEDFILEINFO* fixed = nullptr;
  // Version resources keep their blocks 32-bit aligned, so stepping by 4 meets the fixed-info
  // block, which starts with the signature 0xFEEF04BD.
  for (std::size_t at = 0; at + sizeof(VS_FIXEDFILEINFO) <= version.size(); at += 4) {
    const auto* candidate = reinterpret_cast<const VS_FIXEDFILEINFO*>(version.data() + at);
    if (candidate->dwSignature == 0xFEEF04BD) {
      fixed = candidate;
      break;
    }
  }
  ASSERT_NE(fixed, nullptr);
  // MAKELONG puts its second argument in the high word: version 1.2.3 gives 0x00010002 for MS and
  // 0x00030000 for LS.
  const DWORD high = MAKELONG(DORVANE_VERSION_MINOR, DORVANE_VERSION_MAJOR);
  const DWORD low = MAKELONG(0, DORVANE_VERSION_PATCH);
  EXPECT_EQ(fixed->dwFileVersionMS, high);
  EXPECT_EQ(fixed->dwFileVersionLS, low);
  EXPECT_EQ(fixed->dwProductVersionMS, high);
  EXPECT_EQ(fixed->dwProductVersionLS, low);
  // The version text, as UTF-16 with its terminator, in the string table.
  std::string wide;
  // Widening each char with a zero byte gives UTF-16LE only for ASCII text; the terminator keeps
  // "1.2" from matching inside "1.2.3".
  for (const char c : std::string(DORVANE_VERSION) + '\0') {
    wide.push_back(c);
    wide.push_back('\0');
  }
  EXPECT_NE(version.find(wide), std::string::npos);
}

}  // namespace
}  // namespace dorvane::app
