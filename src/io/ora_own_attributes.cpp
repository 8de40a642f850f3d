/*
 * Translates an entry's clipping, mask, folding and adjustment to prefixed attributes and back.
 * Both directions share the tables of kinds, values and colour ranges, so a row fixes an
 * attribute's name and kind for writing and reading alike. Reading settles the adjustment's kind
 * first, then stores values straight into the caller's info and hands back the mask, the unknown
 * attributes and the notes. The black and white pair is compared last, as that needs both values.
 */
#include "io/ora_own_attributes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string_view>

#include "app/language.h"

namespace colvaro {

namespace {

// A kind without a row here would be written with an empty name and read back as unknown, so a new
// kind needs one.
constexpr std::array<std::pair<AdjustmentKind, std::string_view>, 7> kKinds = {{
    {AdjustmentKind::kLevel, "level"},
    {AdjustmentKind::kLightContrast, "light-contrast"},
    {AdjustmentKind::kSaturation, "saturation"},
    {AdjustmentKind::kColorBalance, "color-balance"},
    {AdjustmentKind::kBlur, "blur"},
    {AdjustmentKind::kNegative, "negative"},
    {AdjustmentKind::kPixelise, "pixelise"},
}};

// One value of an adjustment: its attribute, its range and the kind that reads it.
struct Value {
  std::string_view name;
  AdjustmentKind kind;
  int low;
  int high;
  // Gives a reference into the adjustment, so one accessor serves both to fetch a value for
  // writing and to store a parsed one.
  int& (*at)(Adjustment&);
};

constexpr Value kValues[] = {
    {"black", AdjustmentKind::kLevel, 0, 255, [](Adjustment& a) -> int& { return a.black; }},
    {"white", AdjustmentKind::kLevel, 0, 255, [](Adjustment& a) -> int& { return a.white; }},
    {"gamma", AdjustmentKind::kLevel, 10, 1000, [](Adjustment& a) -> int& { return a.gamma; }},
    {"brightness", AdjustmentKind::kLightContrast, -100, 100, [](Adjustment& a) -> int& { return a.brightness; }},
    {"contrast", AdjustmentKind::kLightContrast, -100, 100, [](Adjustment& a) -> int& { return a.contrast; }},
    {"saturation", AdjustmentKind::kSaturation, -100, 100, [](Adjustment& a) -> int& { return a.saturation; }},
    {"radius", AdjustmentKind::kBlur, 0, kMaxBlurRadius, [](Adjustment& a) -> int& { return a.radius; }},
    {"block", AdjustmentKind::kPixelise, 1, kMaxPixelBlock, [](Adjustment& a) -> int& { return a.block; }},
};

// The colour balance: one attribute a range, its red, green and blue.
constexpr std::string_view kBalanceRanges[3] = {"shadows", "midtones", "highlights"};
constexpr int kBalanceLimit = 100;

std::string Own(std::string_view local) { return std::string(kOraOwnPrefix) + ":" + std::string(local); }

std::string_view KindName(AdjustmentKind kind) {
  for (const auto& [k, name] : kKinds)
    if (k == kind) return name;
  return {};
}

std::optional<AdjustmentKind> KindNamed(std::string_view name) {
  for (const auto& [k, n] : kKinds)
    if (n == name) return k;
  return std::nullopt;
}

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// The whole number the text is (blanks around, an optional sign), nothing
// for anything else.
std::optional<long long> Whole(std::string_view text) {
  text = Trimmed(text);
  if (text.starts_with('+')) text.remove_prefix(1);
  long long value = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  // "12px" or "1.5" stops short of the end and is refused whole. An overflowing number still runs
  // to the end and goes on to the next line.
  if (text.empty() || r.ptr != text.data() + text.size()) return std::nullopt;
  // Overflow becomes a value far outside the int range, its sign kept, so that ReadWithin clamps
  // it to the proper end instead of taking it for no number.
  if (r.ec == std::errc::result_out_of_range) return text.starts_with('-') ? -(1LL << 62) : (1LL << 62);
  if (r.ec != std::errc()) return std::nullopt;
  return value;
}

// `text` read into `value` within [low, high]; false (and `value` the
// nearest end, or left as it is for what is not a number) when it needed mending.
bool ReadWithin(std::string_view text, int low, int high, int& value) {
  const std::optional<long long> v = Whole(text);
  if (!v) return false;
  // Within 0 to 255, "300" stores 255 and "-4" stores 0, both returning false.
  value = static_cast<int>(std::clamp<long long>(*v, low, high));
  return *v >= low && *v <= high;
}

bool IsTrue(const std::string& value) { return value == "true"; }

}  // namespace

OraAttributes OwnAttributes(const OraLayerInfo& info, const std::string& maskSource, const std::string& maskName) {
  OraAttributes out;
  if (info.clip) out.emplace_back(Own("clip"), "true");
  if (!maskSource.empty()) out.emplace_back(Own("mask"), maskSource);
  if (!maskSource.empty() && maskName != info.name) out.emplace_back(Own("mask-name"), maskName);
  if (!info.maskEnabled) out.emplace_back(Own("mask-enabled"), "false");
  if (info.kind == LayerKind::kGroup && info.folded) out.emplace_back(Own("folded"), "true");
  if (info.kind != LayerKind::kAdjustment) return out;
  // The kind's values, and any other that is not as a new adjustment has it:
  // the layer reads back exactly as it was.
  Adjustment fresh;
  // A copy, because the accessors in kValues want an adjustment they may change.
  Adjustment a = info.adjustment;
  out.emplace_back(Own("adjustment"), std::string(KindName(a.kind)));
  for (const Value& v : kValues) {
    const int value = v.at(a);
    // A blur layer thus writes its radius in any case, but black only when it differs from a fresh
    // adjustment's.
    if (v.kind == a.kind || value != v.at(fresh)) out.emplace_back(Own(v.name), std::to_string(value));
  }
  for (int range = 0; range < 3; ++range) {
    const int* rgb = a.balance[range];
    if (a.kind != AdjustmentKind::kColorBalance && rgb[0] == 0 && rgb[1] == 0 && rgb[2] == 0) continue;
    out.emplace_back(Own(kBalanceRanges[range]),
                     std::to_string(rgb[0]) + " " + std::to_string(rgb[1]) + " " + std::to_string(rgb[2]));
  }
  return out;
}

OwnAttributesRead ReadOwnAttributes(const OraAttributes& own, bool isLayer, OraLayerInfo& info) {
  OwnAttributesRead read;
  const auto find = [&own](std::string_view local) -> const std::string* {
    for (const auto& [name, value] : own)
      if (name == local) return &value;
    return nullptr;
  };
  std::optional<AdjustmentKind> kind;
  // Looked up before the loop because attributes may come in any order and the values count only
  // once the kind is known. For a stack or an unknown name, kind stays empty and the adjustment's
  // attributes fall through to read.unknown.
  if (const std::string* k = find("adjustment"); k != nullptr && isLayer) {
    kind = KindNamed(*k);
    if (!kind) {
      read.unknownAdjustment = true;
      read.notes.push_back(LookUpText("ora_unknownAdjustment", {info.name, *k}));
    }
  }
  bool mended = false;
  for (const auto& [local, value] : own) {
    if (local == "clip") {
      info.clip = IsTrue(value);
    } else if (local == "mask") {
      read.maskSource = value;
    } else if (local == "mask-name") {
      read.maskName = value;
    } else if (local == "mask-enabled") {
      // Anything but an exact "false" leaves the mask on, whereas clip and folded need an exact
      // "true".
      info.maskEnabled = value != "false";
    } else if (local == "folded" && !isLayer) {
      info.folded = IsTrue(value);
    } else if (local == "adjustment" && kind) {
      // read above
    } else if (const Value* v = std::ranges::find(kValues, std::string_view(local), &Value::name);
               kind && v != std::end(kValues)) {
      // Values of other kinds are taken too, as OwnAttributes may have written them.
      if (!ReadWithin(value, v->low, v->high, v->at(info.adjustment))) mended = true;
    } else if (const auto* r = std::ranges::find(kBalanceRanges, std::string_view(local));
               kind && r != std::end(kBalanceRanges)) {
      int* rgb = info.adjustment.balance[r - std::begin(kBalanceRanges)];
      std::string_view rest = value;
      // "10 -200 5" stores 10, -100 and 5 and counts as mended. With "10 20" the third piece is
      // empty, so blue keeps what it had, also mended; a fourth number is caught after the loop.
      for (int c = 0; c < 3; ++c) {
        rest = Trimmed(rest);
        const std::size_t space = std::min(rest.find_first_of(" \t\n\r"), rest.size());
        if (!ReadWithin(rest.substr(0, space), -kBalanceLimit, kBalanceLimit, rgb[c])) mended = true;
        rest.remove_prefix(space);
      }
      if (!Trimmed(rest).empty()) mended = true;
    } else {
      read.unknown.emplace_back(Own(local), value);
    }
  }
  if (kind) {
    info.kind = LayerKind::kAdjustment;
    info.adjustment.kind = *kind;
    Adjustment& a = info.adjustment;
    // Each value can be in range alone and the pair still be out of order: black 200 with white
    // 100 sends both back to a fresh adjustment's. This applies to every adjustment kind, not just
    // levels.
    if (a.black >= a.white) {
      a.black = Adjustment{}.black;
      a.white = Adjustment{}.white;
      mended = true;
    }
    if (mended) read.notes.push_back(LookUpText("ora_adjustmentMended", {info.name}));
  }
  return read;
}

}  // namespace colvaro
