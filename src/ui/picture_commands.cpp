/*
 * Carries the File menu's picture import and exports from chooser to result. The three exports
 * differ in kind, filter and extension and share ChooseAndExport, which starts the export and then
 * shows its progress. Import loads the picture first and either pastes it as a floating piece or
 * reports why it could not. Cancelling a chooser ends the command with nothing changed.
 */
#include "ui/picture_commands.h"

#include <algorithm>
#include <utility>

#include "app/language.h"
#include "io/document_file.h"
#include "io/limit_messages.h"
#include "io/picture_export.h"
#include "io/picture_import.h"
#include "platform/text.h"
#include "platform/toolkit.h"
#include "ui/clipboard_commands.h"
#include "ui/file_commands.h"
#include "ui/file_jobs.h"

namespace colvaro {

namespace {

// The export chooser for `extension` (".png"), then the export at the chosen
// path with the extension added when it has none.
void ChooseAndExport(PictureKind kind, const std::string& filter, const std::string& extension, int quality = 10) {
  const std::string chosen =
      Tk().SaveFileRequester(LookUpText("ch_exportTitle"), OfferedName(extension), filter, 0, ChooserFolder());
  if (chosen.empty()) return;
  // Noted before the question about replacing, so the folder is remembered even if the user then
  // declines.
  NoteChosenFolder(chosen);
  const std::string path = WithDefaultExtension(chosen, extension);
  // Asked about the final path: "cat" typed for a PNG becomes "cat.png", and that is the file
  // which may already exist.
  if (!ConfirmReplacingForExport(path)) return;
  StartPictureExport(kind, path, quality);
  ShowExportProgress();
}

}  // namespace

void ImportImage() {
  const std::string path = Tk().OpenFileRequester(
      LookUpText("ch_importTitle"), "", LookUpText("ch_pictures") + "|*.jpg;*.jpeg;*.png;*.bmp;*.tga;*.tif;*.tiff", 0,
      ChooserFolder());
  if (path.empty()) return;
  NoteChosenFolder(path);
  Image picture;
  const ImportOutcome outcome = LoadPictureForImport(path, picture);
  // The picture is moved out only on success; the two failures below read nothing but `outcome`.
  if (outcome.result == ImportOutcome::Result::kImported) PasteFloating(std::move(picture));
  if (outcome.result == ImportOutcome::Result::kLoadFailed) ShowFileFailure(outcome.failure);
  if (outcome.result == ImportOutcome::Result::kNoMemory) {
    Tk().MessageRequester(LookUpText("box_error"), LimitText(outcome.limit), MessageIcon::kError);
  }
}

void ExportJpeg() {
  // Cancelling the quality box ends the export; an empty or unreadable answer is quality 0.
  const ModalAnswer answer = Tk().InputRequester(LookUpText("pr_jpgTitle"), LookUpText("pr_jpg"), "10");
  if (!answer.accepted) return;
  // Clamped as a 64-bit number before the cast, so "25" gives 10, "-3" gives 0 and a very long
  // number cannot overflow the int.
  const int q = static_cast<int>(std::clamp<std::int64_t>(ParseNumber(answer.text), 0, 10));
  ChooseAndExport(PictureKind::kCanvasJpeg, LookUpText("ch_jpg") + "|*.jpg", ".jpg", q);
}

void ExportPng() { ChooseAndExport(PictureKind::kFlatPng, LookUpText("ch_png") + "|*.png", ".png"); }

void ExportLayerPng() { ChooseAndExport(PictureKind::kLayerPng, LookUpText("ch_png") + "|*.png", ".png"); }

}  // namespace colvaro
