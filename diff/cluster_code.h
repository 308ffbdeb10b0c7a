// UTF-8 pairs coded so that every extended grapheme cluster is one code point, for the engine,
// which works on code points.
//
// A run of UTF-8 text is a run of clusters: it stands at p when the units of the other text
// from p are exactly the run's clusters. Where both texts hold only clusters of one code point
// (most text: Utf8ClustersAreCodePoints), code points are clusters and the engine runs on the texts
// as they are. Otherwise both texts are coded: a cluster of one code point stays itself; every
// cluster of several code points and every malformed byte that occurs in both texts gets a code
// point of its own, one that no single-code-point cluster of either text uses, the shortest free
// ones first; the clusters of that kind that occur in one text only all take one code point per
// text (no run that holds one can stand in the other text, and it can make no earlier occurrence of
// a run that stands there). The coded texts are well-formed UTF-8, so the engine's units are their
// clusters, and a run of the coded texts stands exactly where the run of clusters stands. The
// coverage comes back cluster by cluster: a cluster is covered when its code point is.
#pragma once

#include <cstdint>

#include "core/byte_buffer.h"
#include "core/text.h"
#include "diff/unit_scheme.h"

namespace dorvane {

struct ClusterCodedPair {
  Text first;
  Text second;
};

// The two texts coded as told above. The coded pair can be longer than the texts (a malformed
// byte or a CR LF can take a code point of two to four bytes, four times the malformed byte at
// most; text as people write it codes shorter, its clusters of several code points taking one)
// and a coded pair of more than kMaximumEnginePairBytes ends the process with the report of a
// pair too long, as a longer pair of texts does. Every distinct cluster that needs a code point
// of its own needs a free one: U+0001 to U+10FFFF but the surrogates, less the code points of
// the texts' own single-code-point clusters, over a million; a pair that shares more distinct
// clusters than that (texts of megabytes made for it) ends the same way. Storage besides the
// coded pair: 4 bytes a byte of the texts for their cluster ends, 128 KiB for the code points in
// use, and a table of 16-byte slots, at most four per distinct cluster that needs a code point,
// all given back before the engine runs.
ClusterCodedPair CodeClusters(const char* first, int32_t first_length, const char* second,
                              int32_t second_length, const UnitScheme& scheme);

// The flags of a text from the flags of its coded form: every byte of a cluster takes the flag
// of the first byte of the cluster's code point. No buffer for an empty text.
ByteBuffer UncodeClusterFlags(const char* text, int32_t length, TextRef coded,
                              const ByteBuffer& coded_flags, const UnitScheme& scheme);

}  // namespace dorvane
