#!/usr/bin/env bash
# The products link only the product: no name of the step-by-step procedure or of the values only
# it uses (diff/reference/) may stand in the symbol tables of the executables or of the window's
# library, defined or referenced. Also fails when a file has no symbols to read, so that a
# stripped file cannot pass unseen.
#
#   product_symbols.sh NM FILE...
set -euo pipefail
nm_tool=$1
shift
forbidden=(SplitIntoUnits SegmentText SplitText FirstOccurrence HeadBytes OverwriteAt
           CollectMarkPositions CompareTextsReference ReferenceCoverage UnitsForComparison
           NewArray ArrayElement ArrayCount ReleaseTextArray ConcatBytes TextToBytes JoinTexts
           CharText TextArray IntArray ArrayRecord RecordElement RecordCount ReleaseRecordBlock
           ReleaseTextRecordBlock)
pattern="dorvane::($(IFS='|'; echo "${forbidden[*]}"))\\b"
status=0
for file in "$@"; do
  symbols=$("$nm_tool" -C "$file")
  # Every product holds (or calls) the comparison or its engine; without them the table was not
  # read.
  if ! grep -qE 'dorvane::(Compare(Overlays|Texts)|ComputeCoverage)\b' <<<"$symbols"; then
    echo "FAIL: $file: no symbols of the comparison found (stripped?)" >&2
    status=1
    continue
  fi
  if found=$(grep -E "$pattern" <<<"$symbols"); then
    echo "FAIL: $file holds names of the step-by-step procedure:" >&2
    echo "$found" | head -20 >&2
    status=1
  else
    echo "ok: $file"
  fi
done
exit $status
