// Cluster coding: the coded texts hold one code point per cluster, the same one for a cluster
// both texts hold, one per text for the clusters only that text holds, and never one that a
// single-code-point cluster of either text uses; the flags come back cluster by cluster.
#include <gtest/gtest.h>

#include <string>

#include "diff/cluster_code.h"
#include "diff/unit_scheme.h"
#include "test_support.h"

namespace dorvane {
namespace {

using testing::Show;

TEST(ClusterCodeTest, CodedTexts) {
  struct Case {
    const char* name;
    std::string first;
    std::string second;
    std::string first_coded;
    std::string second_coded;
  } cases[] = {
      {"single code points stay", "ab\xC3\xA9", "b\xE4\xB8\x80", "ab\xC3\xA9", "b\xE4\xB8\x80"},
      {"a shared cluster takes the first free code point", "xe\xCC\x81", "e\xCC\x81y", "x\x01",
       "\x01y"},
      {"free code points pass those in use",
       "\x01\x02"
       "e\xCC\x81",
       "e\xCC\x81\x03", "\x01\x02\x04", "\x04\x03"},
      {"shared clusters in the first text's order", "a\xCC\x81o\xCC\x81",
       "o\xCC\x81"
       "a\xCC\x81",
       "\x01\x02", "\x02\x01"},
      {"clusters of one text only share one code point", "a\xCC\x81o\xCC\x82", "z", "\x01\x01",
       "z"},
      {"each text's own clusters apart", "a\xCC\x81", "o\xCC\x81", "\x01", "\x02"},
      {"a shared malformed byte", "\xE4z", "q\xE4", "\x01z", "q\x01"},
      {"CR LF in both", "a\r\n", "\r\nb", "a\x01",
       "\x01"
       "b"},
  };
  const UnitScheme utf8 = UnitScheme::Utf8();
  for (const Case& c : cases) {
    const ClusterCodedPair coded =
        CodeClusters(c.first.c_str(), static_cast<int32_t>(c.first.size()), c.second.c_str(),
                     static_cast<int32_t>(c.second.size()), utf8);
    EXPECT_EQ(Show(coded.first.c_str()), Show(c.first_coded)) << c.name;
    EXPECT_EQ(Show(coded.second.c_str()), Show(c.second_coded)) << c.name;
  }
}

TEST(ClusterCodeTest, FlagsComeBackByCluster) {
  // "x", "e" + acute, "y" coded as "x", U+0001, "y": each flag of the coded text goes to every
  // byte of its cluster.
  const std::string text = "xe\xCC\x81y";
  const UnitScheme utf8 = UnitScheme::Utf8();
  const ClusterCodedPair coded =
      CodeClusters(text.c_str(), static_cast<int32_t>(text.size()), "e\xCC\x81", 3, utf8);
  ASSERT_EQ(Show(coded.first.c_str()), "x\\x01y");
  ByteBuffer coded_flags = ByteBuffer::New(3);
  coded_flags.Data()[0] = 0;
  coded_flags.Data()[1] = 1;
  coded_flags.Data()[2] = 0;
  const ByteBuffer flags = UncodeClusterFlags(text.c_str(), static_cast<int32_t>(text.size()),
                                              coded.first, coded_flags, utf8);
  std::string got;
  for (int32_t i = 0; i < flags.Length(); ++i) got += flags.Data()[i] != 0 ? '#' : '.';
  EXPECT_EQ(got, ".###.");
}

}  // namespace
}  // namespace dorvane
