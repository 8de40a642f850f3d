// stack.xml: written as text, read through expat.
#include "io/ora_stack.h"

#include <expat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <span>

#include "app/language.h"
#include "document/blend_modes.h"
#include "document/layer_tree.h"
#include "io/ora_own_attributes.h"

namespace colvaro {

namespace {

std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      // Within an attribute a reader takes these for spaces unless they are references.
      case '\t':
        out += "&#9;";
        break;
      case '\n':
        out += "&#10;";
        break;
      case '\r':
        out += "&#13;";
        break;
      default:
        // XML 1.0 has no room for the other control characters.
        out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    }
  }
  return out;
}

// Whether every way of reading `text` back takes it to `level`: x * 255
// rounded or truncated, with x parsed as a double or as a float and
// multiplied in either.
bool ReadsBackAs(std::string_view text, int level) {
  double d = -1.0;
  float f = -1.0f;
  std::from_chars(text.data(), text.data() + text.size(), d);
  std::from_chars(text.data(), text.data() + text.size(), f);
  const double readings[] = {std::floor(d * 255.0),
                             std::round(d * 255.0),
                             std::floor(f * 255.0f),
                             std::round(f * 255.0f),
                             std::floor(static_cast<double>(f) * 255.0),
                             std::round(static_cast<double>(f) * 255.0)};
  return std::ranges::all_of(readings, [level](double r) { return r == level; });
}

// The opacity as a decimal in [level / 255, (level + 1/2) / 255): readers that
// round and readers that truncate both find the level again. The shortest such
// decimal that holds up in binary floating point is taken.
std::string OpacityText(std::uint8_t opacity) {
  const std::int64_t level = opacity;
  std::int64_t scale = 10;
  for (int digits = 1; digits <= 9; ++digits, scale *= 10) {
    const std::int64_t lowest = (level * scale + 254) / 255;  // ceil(level / 255 * scale)
    // Two tries a length bound the search; the next length starts closer above the level.
    for (std::int64_t c = lowest; c < lowest + 2 && 2 * c * 255 < (2 * level + 1) * scale; ++c) {
      std::string fraction = std::to_string(c % scale);
      fraction.insert(0, static_cast<std::size_t>(digits) - fraction.size(), '0');
      const std::string text = std::to_string(c / scale) + "." + fraction;
      if (ReadsBackAs(text, opacity)) return text;
    }
  }
  char buffer[32];  // not reached: three digits do for every level
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, opacity / 255.0, std::chars_format::fixed, 6);
  return std::string(buffer, r.ptr);
}

// Sizes past the largest document are refused by the reader with their own
// reason; a layer may lie anywhere off the picture, within reason.
constexpr int kMaxSize = std::numeric_limits<int>::max();
constexpr int kMaxOffset = 1 << 30;

// The attributes the program reads and writes itself; any other is kept.
constexpr std::string_view kImageOwn[] = {"w", "h", "version"};
constexpr std::string_view kLayerOwn[] = {"name",       "src",          "x",           "y",        "opacity",
                                          "visibility", "composite-op", "edit-locked", "selected", "alpha-preserve"};
constexpr std::string_view kStackOwn[] = {"name",         "x",           "y",        "opacity",        "visibility",
                                          "composite-op", "edit-locked", "selected", "alpha-preserve", "isolation"};

struct ParserFree {
  void operator()(XML_ParserStruct* p) const { XML_ParserFree(p); }
};

// An open <stack>: the group it is (-1: the outer stack) and where it lays
// its contents.
struct StackFrame {
  int group = -1;
  long long x = 0;
  long long y = 0;
};

struct ParseState {
  XML_Parser parser = nullptr;
  std::size_t maxLayers = 0;
  OraStack* out = nullptr;
  std::string error;
  int depth = 0;
  bool sawImage = false;
  bool sawStack = false;
  std::vector<StackFrame> stacks;  // the open <stack> elements inside <image>, outermost first
  int groupDepth = 0;              // how many of them are groups
  std::string ownPrefix;           // "colvaro:" as <image> binds the program's namespace ("" unbound)
};

void Stop(ParseState& s, const std::string& why) {
  if (s.error.empty()) s.error = why;
  XML_StopParser(s.parser, XML_FALSE);
}

// Expat passes names and values alternately, closed by a null pointer, hence the step of two. The
// result points into expat's memory and holds only during the callback, so OnStart copies what it
// keeps.
const char* Attribute(const XML_Char** attributes, const char* name) {
  for (int i = 0; attributes[i] != nullptr; i += 2) {
    if (std::strcmp(attributes[i], name) == 0) return attributes[i + 1];
  }
  return nullptr;
}

// The start of a value for a message, cut between characters.
std::string Excerpt(std::string_view text) {
  constexpr std::size_t kLongest = 40;
  if (text.size() <= kLongest) return std::string(text);
  std::size_t cut = kLongest;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "...";
}

// The whole number `text` stands for: digits with an optional sign, and
// with a fraction of zeros only ("12.0", as some writers put it), blanks
// around; nothing for anything else ("1e3", "12.5", "abc", "").
std::optional<long long> WholeNumber(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (text.starts_with("+")) {
    text.remove_prefix(1);
    if (text.starts_with("-")) return std::nullopt;
  }
  const std::size_t point = text.find('.');
  if (point != std::string_view::npos) {
    const std::string_view fraction = text.substr(point + 1);
    if (fraction.empty() || fraction.find_first_not_of('0') != std::string_view::npos) return std::nullopt;
    text = text.substr(0, point);
  }
  long long value = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  if (r.ec == std::errc::invalid_argument || r.ptr != text.data() + text.size()) return std::nullopt;
  if (r.ec == std::errc::result_out_of_range) return std::numeric_limits<long long>::max();  // out of any range
  return value;
}

// The attribute as a whole number within [low, high], `fallback` when it is
// absent. Anything else stops the parse with a reason.
int IntAttribute(ParseState& s, const XML_Char** attributes, const char* element, const char* name, int fallback,
                 int low, int high) {
  const char* v = Attribute(attributes, name);
  if (v == nullptr) return fallback;
  const std::optional<long long> value = WholeNumber(v);
  if (!value) {
    Stop(s, LookUpText("ora_notWhole", {name, Excerpt(v), element}));
    return fallback;
  }
  if (*value < low || *value > high) {
    Stop(s, LookUpText("ora_outOfRange", {name, Excerpt(v), element}));
    return fallback;
  }
  return static_cast<int>(*value);
}

bool TrueAttribute(const XML_Char** attributes, const char* name) {
  const char* v = Attribute(attributes, name);
  return v != nullptr && std::strcmp(v, "true") == 0;
}

std::uint8_t OpacityAttribute(const XML_Char** attributes) {
  const char* v = Attribute(attributes, "opacity");
  if (v == nullptr) return 255;
  while (*v == ' ') ++v;
  double value = 1.0;
  const auto r = std::from_chars(v, v + std::strlen(v), value);
  // std::from_chars also accepts inf and nan; those, like unreadable text, count as opaque. Finite
  // values are clamped, so 1.5 gives 255, while 0.5 gives 127.5, rounded to 128.
  if (r.ec != std::errc() || !std::isfinite(value)) return 255;
  value = std::clamp(value, 0.0, 1.0);
  return static_cast<std::uint8_t>(std::lround(value * 255.0));
}

// The attributes not named in `known`.
OraAttributes OtherAttributes(const XML_Char** attributes, std::span<const std::string_view> known) {
  OraAttributes out;
  for (int i = 0; attributes[i] != nullptr; i += 2) {
    if (std::ranges::find(known, std::string_view(attributes[i])) == known.end()) {
      out.emplace_back(attributes[i], attributes[i + 1]);
    }
  }
  return out;
}

// The prefix (with its colon) that the element's attributes bind to the
// program's namespace, "" when none does.
std::string OwnPrefixDeclared(const XML_Char** attributes) {
  for (int i = 0; attributes[i] != nullptr; i += 2) {
    const std::string_view name = attributes[i];
    if (name.starts_with("xmlns:") && std::strcmp(attributes[i + 1], kOraOwnNamespace) == 0) {
      return std::string(name.substr(6)) + ":";
    }
  }
  return {};
}

// What <layer> and nested <stack> elements share: name, opacity, visibility,
// locks, blend mode, selection and the program's own attributes; the rest
// but `known` is kept. The entry goes at the end of the list, its mask
// (when it names one) right after it.
void AddEntry(ParseState& s, const XML_Char** attributes, std::span<const std::string_view> known, OraStackEntry e) {
  const std::size_t place = s.out->entries.size();
  if (place >= s.maxLayers) return Stop(s, LookUpText("ora_tooManyLayers"));
  const char* entryName = Attribute(attributes, "name");
  e.info.name = entryName ? entryName : "";
  e.info.opacity = OpacityAttribute(attributes);
  const char* visibility = Attribute(attributes, "visibility");
  e.info.visible = visibility == nullptr || std::strcmp(visibility, "hidden") != 0;
  e.info.locked = TrueAttribute(attributes, "edit-locked");
  e.info.keepAlpha = TrueAttribute(attributes, "alpha-preserve");
  e.selected = TrueAttribute(attributes, "selected");
  const char* op = Attribute(attributes, "composite-op");
  e.compositeOp = op ? op : "";
  e.info.parent = s.stacks.empty() ? -1 : s.stacks.back().group;
  OraAttributes own;
  for (int i = 0; attributes[i] != nullptr; i += 2) {
    const std::string_view name = attributes[i];
    if (!s.ownPrefix.empty() && name.starts_with(s.ownPrefix)) {
      own.emplace_back(name.substr(s.ownPrefix.size()), attributes[i + 1]);
    } else if (std::ranges::find(known, name) == known.end()) {
      e.info.otherAttributes.emplace_back(name, attributes[i + 1]);
    }
  }
  OwnAttributesRead read = ReadOwnAttributes(own, e.info.kind == LayerKind::kPaint, e.info);
  e.info.otherAttributes.insert(e.info.otherAttributes.end(), read.unknown.begin(), read.unknown.end());
  s.out->notes.insert(s.out->notes.end(), read.notes.begin(), read.notes.end());
  const std::string name = e.info.name;
  s.out->entries.push_back(std::move(e));
  if (read.maskSource.empty()) return;
  if (s.out->entries.size() >= s.maxLayers) return Stop(s, LookUpText("ora_tooManyLayers"));
  OraStackEntry mask;
  mask.info.kind = LayerKind::kMask;
  mask.info.name = own.end() != std::ranges::find(own, std::string("mask-name"), &OraAttributes::value_type::first)
                       ? read.maskName
                       : name;
  mask.info.parent = static_cast<int>(place);
  mask.source = std::move(read.maskSource);
  s.out->entries.push_back(std::move(mask));
}

void OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  ParseState& s = *static_cast<ParseState*>(data);
  if (!s.error.empty()) return;
  ++s.depth;
  if (s.depth == 1) {
    if (std::strcmp(name, "image") != 0) return Stop(s, LookUpText("ora_rootNotImage"));
    s.sawImage = true;
    s.out->width = IntAttribute(s, attributes, "image", "w", 0, 0, kMaxSize);
    s.out->height = IntAttribute(s, attributes, "image", "h", 0, 0, kMaxSize);
    s.ownPrefix = OwnPrefixDeclared(attributes);
    s.out->imageAttributes = OtherAttributes(attributes, kImageOwn);
    // The program declares its namespace itself when it writes its attributes.
    std::erase_if(s.out->imageAttributes,
                  [](const auto& a) { return a.first.starts_with("xmlns:") && a.second == kOraOwnNamespace; });
    return;
  }
  if (std::strcmp(name, "stack") == 0) {
    if (s.stacks.empty()) {
      // The outer stack: its attributes are kept as they came.
      if (s.depth == 2 && !s.sawStack) s.out->stackAttributes = OtherAttributes(attributes, {});
      s.sawStack = true;
      s.stacks.push_back({});
      return;
    }
    // A nested stack is a group.
    if (s.groupDepth >= kMaxGroupDepth) return Stop(s, LookUpText("ora_tooDeep", {std::to_string(kMaxGroupDepth)}));
    StackFrame frame = s.stacks.back();
    frame.x += IntAttribute(s, attributes, "stack", "x", 0, -kMaxOffset, kMaxOffset);
    frame.y += IntAttribute(s, attributes, "stack", "y", 0, -kMaxOffset, kMaxOffset);
    frame.group = static_cast<int>(s.out->entries.size());
    OraStackEntry e;
    e.info.kind = LayerKind::kGroup;
    // "isolate" composes the contents as a picture of their own; "auto" lets
    // them pass through onto what lies under the group. Without the
    // attribute a group is isolated, as painters' groups are by default.
    const char* isolation = Attribute(attributes, "isolation");
    e.info.passThrough = isolation != nullptr && std::strcmp(isolation, "auto") == 0;
    AddEntry(s, attributes, kStackOwn, std::move(e));
    s.stacks.push_back(frame);
    ++s.groupDepth;
    return;
  }
  if (std::strcmp(name, "layer") != 0 || s.stacks.empty()) return;  // anything else is not ours to read
  OraStackEntry e;
  const char* source = Attribute(attributes, "src");
  e.source = source ? source : "";
  e.x = static_cast<int>(
      std::clamp<long long>(s.stacks.back().x + IntAttribute(s, attributes, "layer", "x", 0, -kMaxOffset, kMaxOffset),
                            -kMaxOffset, kMaxOffset));
  e.y = static_cast<int>(
      std::clamp<long long>(s.stacks.back().y + IntAttribute(s, attributes, "layer", "y", 0, -kMaxOffset, kMaxOffset),
                            -kMaxOffset, kMaxOffset));
  AddEntry(s, attributes, kLayerOwn, std::move(e));
}

void OnEnd(void* data, const XML_Char* name) {
  ParseState& s = *static_cast<ParseState*>(data);
  if (!s.error.empty()) return;
  if (s.depth > 1 && std::strcmp(name, "stack") == 0 && !s.stacks.empty()) {
    if (s.stacks.back().group >= 0) --s.groupDepth;
    s.stacks.pop_back();
  }
  --s.depth;
}

// A document type could declare entities: stack.xml never has one.
void OnDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
  Stop(*static_cast<ParseState*>(data), LookUpText("ora_doctype"));
}

}  // namespace

namespace {

// The kept attributes, after the element's own (`ours`, which they never repeat).
std::string OtherAttributesText(const OraAttributes& attributes, std::span<const std::string_view> ours) {
  std::string text;
  for (const auto& [name, value] : attributes) {
    if (name.empty() || std::ranges::find(ours, std::string_view(name)) != ours.end()) continue;
    text += " " + name + "=\"" + Escaped(value) + "\"";
  }
  return text;
}

}  // namespace

namespace {

// The blend mode an entry is written with: one the program has no mode for
// stays as it came.
std::string CompositeOpText(const OraLayerInfo& info) {
  const bool otherOp = info.blendMode == kBlendNormal && !info.otherCompositeOp.empty();
  return otherOp ? Escaped(info.otherCompositeOp) : std::string(BlendModeCompositeOp(info.blendMode));
}

// The place of the mask of entry `k`, or layers.size() without one.
std::size_t MaskOf(const std::vector<OraWriteLayer>& layers, std::size_t k) {
  if (k == 0) return layers.size();
  const OraLayerInfo& below = layers[k - 1].info;
  return below.kind == LayerKind::kMask && below.parent == static_cast<int>(k) ? k - 1 : layers.size();
}

}  // namespace

std::string StackXmlText(const OraWriteInput& input, const std::vector<std::string>& sources) {
  bool ownAttributes = false;
  const auto attributesText = [&ownAttributes](const OraAttributes& own, const OraAttributes& other,
                                               std::span<const std::string_view> ours) {
    ownAttributes = ownAttributes || !own.empty();
    for (const auto& [name, value] : other)
      ownAttributes = ownAttributes || name.starts_with(kOraOwnPrefix + std::string(":"));
    return OtherAttributesText(own, {}) + OtherAttributesText(other, ours);
  };
  // The top of the picture first; a group's <stack> holds the entries under it
  // that lie inside it.
  std::string body;
  std::vector<int> open;  // the groups whose <stack> is open, outermost first
  const auto indent = [&open]() { return std::string(open.size() + 2, ' '); };
  for (std::size_t k = input.layers.size(); k-- > 0;) {
    const OraLayerInfo& info = input.layers[k].info;
    if (info.kind == LayerKind::kMask) continue;  // written with what it masks
    while (!open.empty() && open.back() != info.parent) {
      open.pop_back();
      body += indent() + "</stack>\n";
    }
    const std::size_t mask = MaskOf(input.layers, k);
    const bool masked = mask < input.layers.size();
    const OraAttributes own = OwnAttributes(info, masked ? sources[mask] : std::string(),
                                            masked ? input.layers[mask].info.name : std::string());
    const std::string selected = static_cast<int>(k) == input.selected ||
                                         (mask < input.layers.size() && static_cast<int>(mask) == input.selected)
                                     ? " selected=\"true\""
                                     : "";
    if (info.kind == LayerKind::kGroup) {
      body += indent() + "<stack name=\"" + Escaped(info.name) + "\" opacity=\"" + OpacityText(info.opacity) +
              "\" visibility=\"" + (info.visible ? "visible" : "hidden") + "\" composite-op=\"" +
              CompositeOpText(info) + "\" isolation=\"" + (info.passThrough ? "auto" : "isolate") + "\"";
      if (info.locked) body += " edit-locked=\"true\"";
      if (info.keepAlpha) body += " alpha-preserve=\"true\"";
      body += selected + attributesText(own, info.otherAttributes, kStackOwn) + ">\n";
      open.push_back(static_cast<int>(k));
      continue;
    }
    body += indent() + "<layer name=\"" + Escaped(info.name) + "\" src=\"" + Escaped(sources[k]) +
            "\" x=\"0\" y=\"0\" opacity=\"" + OpacityText(info.opacity) + "\" visibility=\"" +
            (info.visible ? "visible" : "hidden") + "\" composite-op=\"" + CompositeOpText(info) + "\" edit-locked=\"" +
            (info.locked ? "true" : "false") + "\"";
    if (info.keepAlpha) body += " alpha-preserve=\"true\"";
    body += selected + attributesText(own, info.otherAttributes, kLayerOwn) + "/>\n";
  }
  while (!open.empty()) {
    open.pop_back();
    body += indent() + "</stack>\n";
  }
  std::string text = "<?xml version='1.0' encoding='UTF-8'?>\n";
  text +=
      "<image version=\"0.0.5\" w=\"" + std::to_string(input.width) + "\" h=\"" + std::to_string(input.height) + "\"";
  // The program's prefix is bound to its namespace, whatever the kept attributes bound it to.
  const std::string declaration = std::string("xmlns:") + kOraOwnPrefix;
  const std::string_view imageOwn[] = {kImageOwn[0], kImageOwn[1], kImageOwn[2], declaration};
  if (ownAttributes) text += " " + declaration + "=\"" + kOraOwnNamespace + "\"";
  text += OtherAttributesText(input.imageAttributes, ownAttributes ? std::span<const std::string_view>(imageOwn)
                                                                   : std::span<const std::string_view>(kImageOwn)) +
          ">\n <stack" + OtherAttributesText(input.stackAttributes, {}) + ">\n" + body + " </stack>\n</image>\n";
  return text;
}

bool ParseStackXml(std::string_view text, std::size_t maxLayers, OraStack& out, std::string& error) {
  std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
  if (!parser) {
    error = LookUpText("ora_noMemory");
    return false;
  }
  OraStack stack;
  ParseState s;
  s.parser = parser.get();
  s.maxLayers = maxLayers;
  s.out = &stack;
  XML_SetUserData(parser.get(), &s);
  XML_SetElementHandler(parser.get(), OnStart, OnEnd);
  XML_SetStartDoctypeDeclHandler(parser.get(), OnDoctype);
  XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
  // Fed in pieces: XML_Parse takes an int length.
  constexpr std::size_t kPiece = std::size_t{1} << 20;
  std::size_t at = 0;
  do {
    const std::size_t n = std::min(kPiece, text.size() - at);
    const bool last = at + n == text.size();
    if (XML_Parse(parser.get(), text.data() + at, static_cast<int>(n), last ? XML_TRUE : XML_FALSE) != XML_STATUS_OK) {
      error =
          !s.error.empty() ? s.error : LookUpText("ora_brokenXml", {XML_ErrorString(XML_GetErrorCode(parser.get()))});
      return false;
    }
    at += n;
  } while (at < text.size());
  if (!s.sawImage) {
    error = LookUpText("ora_noImage");
    return false;
  }
  out = std::move(stack);
  return true;
}

}  // namespace colvaro
