// The program's own attributes of an entry of stack.xml, in its namespace
// (kOraOwnNamespace): clipping, the mask, a group's folding, an adjustment
// layer's kind and values. Other readers pass over them; the layer's own
// PNG and the merged image keep what they show.
#pragma once

#include <string>
#include <vector>

#include "io/ora_format.h"

namespace colvaro {

// The attributes for `info` (names with kOraOwnPrefix), in the order they are
// written; `maskSource` is the entry of its mask's PNG ("" for none), and
// `maskName` the mask's name (written when it is not the entry's own).
OraAttributes OwnAttributes(const OraLayerInfo& info, const std::string& maskSource, const std::string& maskName);

// What ReadOwnAttributes found besides what it put in the entry's info.
struct OwnAttributesRead {
  std::string maskSource;          // "" for none
  std::string maskName;            // the mask's name when it is not the entry's own
  OraAttributes unknown;           // own attributes it does not know, named with kOraOwnPrefix, kept as they came
  std::vector<std::string> notes;  // what was passed over or mended, in the interface's language
  bool unknownAdjustment = false;  // an adjustment kind it does not know: the entry stays a paint layer
};

// Takes the own attributes (local names, without a prefix) of the entry
// named `name` into `info`: a known adjustment kind makes it an adjustment
// layer (`isLayer` false, a <stack>, never is one). A value that is not a
// whole number or lies out of range is brought within range, with a note.
OwnAttributesRead ReadOwnAttributes(const OraAttributes& own, bool isLayer, OraLayerInfo& info);

}  // namespace colvaro
