// The JSON line.
#include "cli/json.h"

namespace dorvane::cli {
namespace {

// Appends "side":{"bytes":N,"units":N,"differences":[...]} with one object per stretch, in the
// order the stretches were found; every value written here is an integer.
void AppendText(std::string& out, const char* side, const TextDifferences& text) {
  out += '"';
  out += side;
  out += "\":{\"bytes\":" + std::to_string(text.bytes) +
         ",\"units\":" + std::to_string(text.units) + ",\"differences\":[";
  bool first = true;
  for (const Stretch& stretch : text.stretches) {
    // A comma goes before every stretch but the first, so a text with no stretches gives an empty
    // list.
    if (!first) out += ',';
    first = false;
    out += "{\"byte\":" + std::to_string(stretch.byte) +
           ",\"bytes\":" + std::to_string(stretch.bytes) +
           ",\"unit\":" + std::to_string(stretch.unit) +
           ",\"units\":" + std::to_string(stretch.units) + '}';
  }
  out += "]}";
}

}  // namespace

std::string DifferencesJson(const std::string& encoding, int32_t min_run,
                            const TextDifferences& first, const TextDifferences& second) {
  // The encoding name goes between the quotes unchanged, and the line ends with a newline after
  // the closing brace.
  std::string out =
      "{\"encoding\":\"" + encoding + "\",\"min_run\":" + std::to_string(min_run) + ',';
  AppendText(out, "first", first);
  out += ',';
  AppendText(out, "second", second);
  out += "}\n";
  return out;
}

}  // namespace dorvane::cli
