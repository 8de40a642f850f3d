/*
 * Serves the New Document dialog: one function keeps its size text current, the other checks the
 * fields and builds the document. Both read the typed text afresh, but the first forces odd values
 * into a range for display while the second refuses them. The new document is complete before the
 * open ones are touched, so each early return leaves them as they were.
 */
#include "ui/new_document.h"

#include <algorithm>

#include "app/global_state.h"
#include "app/language.h"
#include "io/document_file.h"
#include "io/document_open.h"
#include "io/document_ora.h"
#include "io/limit_messages.h"
#include "io/ora_format.h"
#include "platform/text.h"
#include "ui/dialogs.h"
#include "ui/document_switch.h"
#include "ui/file_commands.h"

namespace colvaro {

namespace {

// The dialog's controls.
constexpr ControlNumber kNameField = 1125;
constexpr ControlNumber kWidthField = 1116;
constexpr ControlNumber kHeightField = 1117;
constexpr ControlNumber kSizeText = 1119;
constexpr ControlNumber kFillWhite = 1121;
constexpr ControlNumber kFillBackground = 1127;
constexpr ControlNumber kFillForeground = 1123;

std::int64_t FieldNumber(ControlNumber n) { return ParseNumber(Tk().GetGadgetText(n)); }

// Works on the 64-bit number as parsed, so a huge entry is refused before it is cast to int.
bool ValidSide(std::int64_t side) { return side >= 1 && side <= kMaxOraSide; }

// What the new layer is filled with: the option chosen, transparent without one.
Color FillColor() {
  const GlobalState& g = G();
  if (Tk().GetGadgetState(kFillWhite) == 1) return RGBA(255, 255, 255, 255);
  // The OR sets the top byte, the alpha, to 255, so the fill is opaque whatever the stored colour
  // holds there: 0x00336699 becomes 0xFF336699.
  if (Tk().GetGadgetState(kFillBackground) == 1) return g.colorBG | 0xFF000000u;
  if (Tk().GetGadgetState(kFillForeground) == 1) return g.colorFG | 0xFF000000u;
  return RGBA(0, 0, 0, 0);
}

}  // namespace

void OnNewDocumentControl(const Event& e) {
  if (e.source != kWidthField && e.source != kHeightField) return;
  // Clamped before the casts to int below: 5000000 is shown as 1048576 and -4 as 0. This affects
  // the text alone, as "Ok" reads the fields again.
  const std::int64_t w = std::clamp<std::int64_t>(FieldNumber(kWidthField), 0, 1 << 20);
  const std::int64_t h = std::clamp<std::int64_t>(FieldNumber(kHeightField), 0, 1 << 20);
  Tk().SetGadgetText(kSizeText, NewDocumentSizeText(static_cast<int>(w), static_cast<int>(h)));
}

bool AcceptNewDocument() {
  const std::int64_t w = FieldNumber(kWidthField), h = FieldNumber(kHeightField);
  if (!ValidSide(w) || !ValidSide(h)) {
    Tk().MessageRequester(LookUpText("box_error"), LookUpText("box_newSize"), MessageIcon::kError);
    return false;
  }
  // Comes after the side check, which guarantees that both casts keep their value.
  const LimitCheck fit = CheckNewDocument(static_cast<int>(w), static_cast<int>(h));
  if (!fit.Fits()) {
    Tk().MessageRequester(LookUpText("box_error"), LimitText(fit), MessageIcon::kError);
    return false;
  }
  const std::string name = Tk().GetGadgetText(kNameField);
  const Color fill = FillColor();
  OraDocument doc;
  doc.width = static_cast<int>(w);
  doc.height = static_cast<int>(h);
  doc.layers.emplace_back();
  OraLayer& layer = doc.layers.back();
  layer.info.name = "Layer1";
  if (!MakeImage(layer.pixels, doc.width, doc.height, 32)) return false;
  std::fill(layer.pixels.pixels.begin(), layer.pixels.pixels.end(), fill);
  AddShownDocument();  // the document shown until now stays open
  // Must follow AddShownDocument, or the new document would take the place of the one shown. The
  // name is set afterwards so that it goes to the new document; `doc` is moved from and must not
  // be read again.
  ReplaceDocument(std::move(doc));
  SetDocumentName(name.empty() ? "Untitled" : name);
  ShowCurrentDocument();
  return true;
}

}  // namespace colvaro
