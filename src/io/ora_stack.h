// stack.xml, the layer list of an OpenRaster archive.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "io/ora_format.h"

namespace colvaro {

// The normal composite-op, the one the program writes.
inline constexpr std::string_view kOraNormalOp = "svg:src-over";

// One entry of the file, in document order (the top of the picture first): a
// <layer>, a nested <stack> (a group, followed by its contents) or the mask a
// <layer> or <stack> names (right after it). Its attributes but those the
// program reads are kept in info.otherAttributes; info.parent is the place of
// its group or of what it masks in this order (-1: the outer stack).
struct OraStackEntry {
  OraLayerInfo info;
  std::string source;  // the entry of its PNG ("" for a group)
  int x = 0;           // where its PNG lies on the picture
  int y = 0;
  std::string compositeOp;  // empty when absent
  bool selected = false;
};

struct OraStack {
  int width = 0;
  int height = 0;
  std::vector<OraStackEntry> entries;
  OraAttributes imageAttributes;   // of <image> but w, h and version
  OraAttributes stackAttributes;   // of the outer <stack>
  std::vector<std::string> notes;  // what was passed over or mended
};

// The file for `layers` (bottom first; entry i's PNG is `sources[i]`, a
// mask's is named by what it masks, a group has none): groups as nested
// stacks, the program's own attributes under its namespace, declared on
// <image> when any is written.
std::string StackXmlText(const OraWriteInput& input, const std::vector<std::string>& sources);

// Parses the file: the <image> size and every <layer>, nested stacks read as
// groups, in the encoding the file declares (UTF-8 when it declares none).
// False, with a reason, for broken XML, a document type declaration, a root
// that is not <image>, more than `maxLayers` entries (layers, groups and
// masks), groups nested more than kMaxGroupDepth deep, and a w, h, x or y
// that is not a whole number ("12" or "12.0") or lies out of range.
bool ParseStackXml(std::string_view text, std::size_t maxLayers, OraStack& out, std::string& error);

}  // namespace colvaro
