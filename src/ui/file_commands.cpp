/*
 * Runs the choosers, questions and boxes around opening and saving. A save to a chosen path
 * settles that path first: the default extension is added, replacing is confirmed, and only then
 * is the job started and its progress shown. Opening reads the file into a separate document
 * before touching the open ones, so a failed read leaves them as they were. A path picked in a
 * chooser here also sets the last folder, which later choosers fall back on.
 */
#include "ui/file_commands.h"

#include <filesystem>
#include <string>
#include <vector>

#include "app/app_settings.h"
#include "app/global_state.h"
#include "app/language.h"
#include "app/numbers.h"
#include "document/workspace.h"
#include "io/document_file.h"
#include "io/document_open.h"
#include "io/replaced_files.h"
#include "io/save_job.h"
#include "platform/toolkit.h"
#include "ui/document_switch.h"
#include "ui/file_jobs.h"

namespace colvaro {

namespace {

bool AskReplacing(const std::string& path) {
  const bool replace =
      Tk().YesNoRequester("Colvaro", LookUpText("box_replace", {path}), LookUpText("box_yes"), LookUpText("box_no"));
  G().canvasGuard = guard::kAfterControl;
  return replace;
}

// The save chooser with `filter` (its first entry shown first), then the save at the chosen path
// (`extension` added when it has none).
void ChooseAndSave(const std::string& filter, const std::string& extension) {
  std::string path = Tk().SaveFileRequester(LookUpText("ch_saveTitle"), OfferedName(), filter, 0, ChooserFolder());
  if (path.empty()) return;
  NoteChosenFolder(path);
  // The extension is added before the question, so that the painter is asked about the file that
  // will be written: "drawing.cvd", not "drawing".
  path = WithDefaultExtension(path, extension);
  if (!ConfirmReplacingForSave(path)) return;
  StartSave(path);  // written by a worker; the main loop follows it
  ShowSaveProgress();
}

}  // namespace

std::size_t OpenDocumentIndex(const std::string& path) {
  for (std::size_t i = 0; i < DocumentCount(); ++i) {
    const std::string& own = DocumentAt(i).path;
    std::error_code ec;
    // The files themselves are compared, on disk. A path that cannot be looked up gives false or
    // sets ec, and counts as not open.
    if (!own.empty() && std::filesystem::equivalent(own, path, ec) && !ec) return i;
  }
  return DocumentCount();
}

std::string ChooserFolder() {
  const std::string& own = CurrentDocument().path;
  if (!own.empty()) {
    const std::filesystem::path folder = std::filesystem::absolute(own).parent_path();
    std::error_code ec;
    // A folder that is no longer there is passed over, and the last chosen one gets its turn.
    if (std::filesystem::is_directory(folder, ec)) return folder.string();
  }
  const std::string& last = AppSet().lastFolder;
  std::error_code ec;
  return !last.empty() && std::filesystem::is_directory(last, ec) ? last : "";
}

void NoteChosenFolder(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(path, ec);
  // When the path cannot be made absolute, the folder noted before stays.
  if (!ec) AppSet().lastFolder = full.parent_path().lexically_normal().string();
}

std::string OfferedName(const std::string& extension) {
  std::filesystem::path name = CurrentDocument().path.empty()
                                   ? std::filesystem::path(CurrentDocument().name)
                                   : std::filesystem::path(CurrentDocument().path).filename();
  // With ".png", "sketch.cvd" becomes "sketch.png"; with no extension given, the name stays whole.
  if (!extension.empty()) name.replace_extension(extension);
  return name.string();
}

void SaveDocument() {
  if (!CurrentDocument().path.empty()) {
    StartSave(CurrentDocument().path);  // its own file: nothing to ask
    ShowSaveProgress();
    return;
  }
  // The filter's first entry and the extension go together, .cvd here and .ora in Save As, so
  // change both at once.
  ChooseAndSave(LookUpText("ch_cvd") + "|*.cvd|" + LookUpText("ch_ora") + "|*.ora", ".cvd");
}

void SaveDocumentAs() { ChooseAndSave(LookUpText("ch_ora") + "|*.ora|" + LookUpText("ch_cvd") + "|*.cvd", ".ora"); }

bool ConfirmReplacingForSave(const std::string& path) {
  const std::string replaced = FileReplacedBySave(path, CurrentDocument().path);
  return replaced.empty() || AskReplacing(replaced);
}

bool ConfirmReplacingForExport(const std::string& path) {
  const std::string replaced = FileReplacedByExport(path);
  return replaced.empty() || AskReplacing(replaced);
}

bool ConfirmDiscardChanges() {
  if (!CurrentDocument().modified) return true;
  const bool go =
      Tk().YesNoRequester("Colvaro", LookUpText("box_discard"), LookUpText("box_yes"), LookUpText("box_no"));
  G().canvasGuard = guard::kAfterControl;
  return go;
}

bool OpenDocumentFile(const std::string& path) {
  // A file open already is shown rather than opened twice.
  if (const std::size_t open = OpenDocumentIndex(path); open < DocumentCount()) {
    SwitchToDocument(open);
    return true;
  }
  OraDocument doc;
  std::string oraPath;
  FileFailure failure;
  if (!ReadDocumentFile(path, doc, oraPath, failure)) {
    ShowFileFailure(failure);
    return false;
  }
  // Only the read tells which .ora belongs to the path, so the open documents are searched a
  // second time; on a match the copy just read is dropped.
  if (const std::size_t open = OpenDocumentIndex(oraPath); open < DocumentCount()) {
    SwitchToDocument(open);  // the .ora of a .cvd open already
    return true;
  }
  // Both are copied out here because doc is moved from below, while the boxes that need them wait
  // until the document is shown.
  const int otherBlend = doc.otherBlendLayers;
  const std::vector<std::string> notes = doc.notes;
  AddShownDocument();  // the document shown until now stays open
  // Fills the empty document that AddShownDocument has just made current, so the two calls cannot
  // change places.
  TakeDocument(std::move(doc), oraPath);
  ShowCurrentDocument();
  if (otherBlend > 0) {
    Tk().MessageRequester("Colvaro", LookUpText("box_otherBlend", {std::to_string(otherBlend)}), MessageIcon::kInfo);
  }
  if (!notes.empty()) {
    std::string text = LookUpText("box_openNotes");
    for (const std::string& note : notes) text += "\n" + note;
    Tk().MessageRequester("Colvaro", text, MessageIcon::kInfo);
  }
  return true;
}

void OpenDocument() {
  const std::string path = Tk().OpenFileRequester(LookUpText("ch_openTitle"), "",
                                                  LookUpText("ch_documents") + "|*.ora;*.cvd", 0, ChooserFolder());
  if (path.empty()) return;
  NoteChosenFolder(path);
  OpenDocumentFile(path);
}

void SetDocumentTitle() {
  if (!Tk().SetWindowTitle(win::kMain, DocumentTitleText())) {
    Tk().MessageRequester(LookUpText("box_error"), LookUpText("box_title"), MessageIcon::kError);
  }
}

// The box holds the text, with the value filled in when there is one, then the path and the
// bracketed reason on lines of their own; an empty part leaves no blank line.
void ShowFileFailure(const FileFailure& f) {
  std::string text = f.value.empty() ? LookUpText(f.textKey) : LookUpText(f.textKey, {f.value});
  if (!f.path.empty()) text += "\n" + f.path;
  if (!f.reason.empty()) text += "\n(" + f.reason + ")";
  Tk().MessageRequester(LookUpText("box_error"), text, MessageIcon::kError);
}

}  // namespace colvaro
