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

struct ParserFree {
  void operator()(XML_ParserStruct* p) const { XML_ParserFree(p); }
};

struct ParseState {
  XML_Parser parser = nullptr;
  std::size_t maxLayers = 0;
  OraStack* out = nullptr;
  std::string error;
  int depth = 0;
  bool sawImage = false;
  bool sawStack = false;
  int stackDepth = 0;  // open <stack> elements inside <image>
};

void Stop(ParseState& s, const std::string& why) {
  if (s.error.empty()) s.error = why;
  XML_StopParser(s.parser, XML_FALSE);
}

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

void OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  ParseState& s = *static_cast<ParseState*>(data);
  ++s.depth;
  if (s.depth == 1) {
    if (std::strcmp(name, "image") != 0) return Stop(s, LookUpText("ora_rootNotImage"));
    s.sawImage = true;
    s.out->width = IntAttribute(s, attributes, "image", "w", 0, 0, kMaxSize);
    s.out->height = IntAttribute(s, attributes, "image", "h", 0, 0, kMaxSize);
    s.out->imageAttributes = OtherAttributes(attributes, kImageOwn);
    return;
  }
  if (std::strcmp(name, "stack") == 0) {
    if (s.depth == 2 && !s.sawStack) s.out->stackAttributes = OtherAttributes(attributes, {});
    s.sawStack = true;
    ++s.stackDepth;
    return;
  }
  if (std::strcmp(name, "layer") != 0 || s.stackDepth == 0) return;  // anything else is not ours to read
  if (s.out->entries.size() >= s.maxLayers) return Stop(s, LookUpText("ora_tooManyLayers"));
  OraStackEntry e;
  const char* layerName = Attribute(attributes, "name");
  e.info.name = layerName ? layerName : "";
  const char* source = Attribute(attributes, "src");
  e.source = source ? source : "";
  e.x = IntAttribute(s, attributes, "layer", "x", 0, -kMaxOffset, kMaxOffset);
  e.y = IntAttribute(s, attributes, "layer", "y", 0, -kMaxOffset, kMaxOffset);
  e.info.opacity = OpacityAttribute(attributes);
  const char* visibility = Attribute(attributes, "visibility");
  e.info.visible = visibility == nullptr || std::strcmp(visibility, "hidden") != 0;
  e.info.locked = TrueAttribute(attributes, "edit-locked");
  e.info.keepAlpha = TrueAttribute(attributes, "alpha-preserve");
  e.selected = TrueAttribute(attributes, "selected");
  const char* op = Attribute(attributes, "composite-op");
  e.compositeOp = op ? op : "";
  e.info.otherAttributes = OtherAttributes(attributes, kLayerOwn);
  s.out->entries.push_back(std::move(e));
}

void OnEnd(void* data, const XML_Char* name) {
  ParseState& s = *static_cast<ParseState*>(data);
  if (s.depth > 1 && std::strcmp(name, "stack") == 0 && s.stackDepth > 0) --s.stackDepth;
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

std::string StackXmlText(const OraWriteInput& input, const std::vector<std::string>& sources) {
  std::string text = "<?xml version='1.0' encoding='UTF-8'?>\n";
  text += "<image version=\"0.0.5\" w=\"" + std::to_string(input.width) + "\" h=\"" + std::to_string(input.height) +
          "\"" + OtherAttributesText(input.imageAttributes, kImageOwn) + ">\n <stack" +
          OtherAttributesText(input.stackAttributes, {}) + ">\n";
  for (std::size_t k = input.layers.size(); k-- > 0;) {  // the top of the picture first
    const OraLayerInfo& info = input.layers[k].info;
    const bool otherOp = info.blendMode == kBlendNormal && !info.otherCompositeOp.empty();
    text += "  <layer name=\"" + Escaped(info.name) + "\" src=\"" + Escaped(sources[k]) +
            "\" x=\"0\" y=\"0\" opacity=\"" + OpacityText(info.opacity) + "\" visibility=\"" +
            (info.visible ? "visible" : "hidden") + "\" composite-op=\"" +
            (otherOp ? Escaped(info.otherCompositeOp) : std::string(BlendModeCompositeOp(info.blendMode))) +
            "\" edit-locked=\"" + (info.locked ? "true" : "false") + "\"";
    if (info.keepAlpha) text += " alpha-preserve=\"true\"";
    if (static_cast<int>(k) == input.selected) text += " selected=\"true\"";
    text += OtherAttributesText(info.otherAttributes, kLayerOwn);
    text += "/>\n";
  }
  text += " </stack>\n</image>\n";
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
