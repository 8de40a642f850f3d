// The document description file (.cvd), the document's name and its file.
#include "io/document_file.h"

#include "app/global_state.h"
#include "app/numbers.h"
#include "document/workspace.h"
#include "platform/text.h"

namespace colvaro {

namespace {

constexpr std::size_t kMaxDocNameCharacters = 40;

// The first `count` characters of a UTF-8 text (a character is never cut in two).
std::string FirstCharacters(const std::string& utf8, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t n = 0; at < utf8.size() && n < count; ++n) {
    // Steps over a lead byte, then over the continuation bytes (10xxxxxx) after it, so a two-byte
    // "é" counts as one character.
    ++at;
    while (at < utf8.size() && (static_cast<unsigned char>(utf8[at]) & 0xC0) == 0x80) ++at;
  }
  return utf8.substr(0, at);
}

std::size_t AfterLastSeparator(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  // Without a separator the name starts at 0, so the whole path is the name.
  return slash == std::string::npos ? 0 : slash + 1;
}

}  // namespace

std::string WithDefaultExtension(const std::string& path, const std::string& extension) {
  const std::size_t dot = path.rfind('.');
  // The dot must come after the last separator and have something behind it: "a.b/c" and "name."
  // both count as having no extension. The extension is appended as given, so it must bring its
  // own dot.
  const bool hasExtension = dot != std::string::npos && dot >= AfterLastSeparator(path) && dot + 1 < path.size();
  return hasExtension ? path : path + extension;
}

std::string DocumentFileText() {
  const GlobalState& g = G();
  std::string text;
  // Text is held as UTF-8 and converted here line by line to Windows-1252, with CR LF endings.
  const auto line = [&text](const std::string& s) { text += Utf8ToCp1252(s) + "\r\n"; };
  line("; Fichier colvaro " + g.versionText);
  line("Nb_layer = " + std::to_string(CurrentDocument().layers.size()));
  int i = 0;
  for (const Layer& layer : CurrentDocument().layers) {
    ++i;  // the layer's place, bottom first from 1; its row in the panel is 500 + i
    line("[Layer" + std::to_string(i) + "]");
    line("Name = " + layer.name);
    line("Numero = " + std::to_string(i));
    line("Blendmode = " + std::to_string(layer.blendMode));
    line("Opacity = " + std::to_string(layer.opacity));
    line("Position = " + std::to_string(i));
    line("Visible = " + std::to_string(layer.visible));
    line("Locked = " + std::to_string(layer.locked));
    line("Image = " + std::to_string(ctl::kFirstLayerRow + i));
  }
  return text;
}

void NameDocumentAfter(const std::string& path) { NameDocumentAfter(CurrentDocument(), path); }

void NameDocumentAfter(Document& doc, const std::string& path) {
  // The order matters: SetDocumentName clears the path, so the path is set after it. Only the name
  // is cut to 40 characters; the path is kept whole.
  SetDocumentName(doc, path.substr(AfterLastSeparator(path)));
  doc.path = path;
}

void SetDocumentName(const std::string& name) { SetDocumentName(CurrentDocument(), name); }

void SetDocumentName(Document& doc, const std::string& name) {
  doc.name = FirstCharacters(name, kMaxDocNameCharacters);
  // A document named directly no longer belongs to a file, until NameDocumentAfter gives it a path
  // again.
  doc.path.clear();
}

// Shows the name as stored, so a long file name appears cut.
std::string DocumentTitleText() { return "Colvaro " + G().versionText + " - [" + CurrentDocument().name + "]"; }

}  // namespace colvaro
