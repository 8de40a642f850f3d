/*
 * Shows a picture beside the painting in a window of its own, and lets a pick in it set the paint
 * colour. The encoded file bytes and the window's place belong to the current document, while a
 * single decoded image serves the window and the pick. The two have to change together: opening a
 * file sets both, Forget empties both, and ShowDocumentReference rebuilds the image from the
 * document's bytes.
 */
#include "ui/reference_window.h"

#include <memory>
#include <span>
#include <string>

#include "app/file_errors.h"
#include "app/global_state.h"
#include "app/language.h"
#include "document/workspace.h"
#include "platform/atomic_file.h"
#include "platform/codecs/picture.h"
#include "ui/colour_swatches.h"
#include "ui/file_commands.h"

namespace colvaro {

namespace {

// The largest picture file read: what the import reads.
constexpr std::size_t kMaxReferenceFileBytes = (std::size_t{1} << 30) + (std::size_t{1} << 20);

// The picture the window shows, decoded once; its pixels answer the pick.
Image& Shown() {
  static Image shown;
  return shown;
}

DecodeResult Decode(const std::string& bytes, Image& out) {
  return DecodePicture(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), out);
}

void Forget() {
  Shown() = Image{};
  CurrentDocument().reference = ReferencePicture{};
}

bool Show(const Rect& place) {
  // A window that could not be shown leaves no reference behind, neither the image nor the
  // document's entry.
  if (Tk().ShowReferenceWindow(Shown(), place, LookUpText("view_refTitle"))) return true;
  Forget();
  return false;
}

void Pick(int x, int y) {
  const Image& picture = Shown();
  if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return;
  GlobalState& g = G();
  // The top byte is masked off, so the stored colour holds only the three channels: 0xFF336699
  // becomes 0x336699.
  const Color c = picture.At(x, y) & 0xFFFFFFu;
  g.pickedColor = c;
  g.pickedRed = static_cast<std::uint8_t>(Red(c));
  g.pickedGreen = static_cast<std::uint8_t>(Green(c));
  g.pickedBlue = static_cast<std::uint8_t>(Blue(c));
  SetPaintColor(c);
}

}  // namespace

void OpenReferencePicture(MenuItemNumber) {
  const std::string path = Tk().OpenFileRequester(
      LookUpText("view_refOpen"), "", LookUpText("ch_pictures") + "|*.jpg;*.jpeg;*.png;*.bmp;*.tga;*.tif;*.tiff", 0,
      ChooserFolder());
  if (path.empty()) return;
  NoteChosenFolder(path);
  auto bytes = std::make_shared<std::string>();
  int why = 0;
  Image picture;
  DecodeResult decoded;
  if (!ReadWholeFile(path, *bytes, kMaxReferenceFileBytes, &why)) {
    // A read failure takes the shape of a decode failure, so one message box below serves both.
    decoded = {false, "", why};
  } else {
    decoded = Decode(*bytes, picture);
  }
  if (!decoded.ok) {
    Tk().MessageRequester(LookUpText("box_error"),
                          LookUpText("view_refUnreadable", {FailureReason(decoded.fileError, decoded.error)}),
                          MessageIcon::kError);
    return;
  }
  Rect place;
  Tk().ReferenceWindowPlace(place);  // a picture put in place of another keeps its window
  Shown() = std::move(picture);
  CurrentDocument().reference = ReferencePicture{std::move(bytes), place};
  // The place is read back only after a successful show; on failure Forget has already emptied the
  // reference.
  if (Show(place)) Tk().ReferenceWindowPlace(CurrentDocument().reference.place);
  CurrentDocument().modified = true;
}

void OnReferenceEvent(const Event& e) {
  switch (e.type) {
    case kReferencePick:
      Pick(e.canvasX, e.canvasY);
      break;
    case kReferenceMoved:
      if (!CurrentDocument().reference.Empty()) Tk().ReferenceWindowPlace(CurrentDocument().reference.place);
      break;
    case kReferenceClosed:
      // Tested before Forget, which empties the reference; a close with nothing held does not mark
      // the document modified.
      if (!CurrentDocument().reference.Empty()) CurrentDocument().modified = true;
      Forget();
      break;
    default:
      break;
  }
}

void ShowDocumentReference() {
  const ReferencePicture& reference = CurrentDocument().reference;
  Image picture;
  if (reference.Empty() || !Decode(*reference.bytes, picture).ok) {
    Forget();
    Tk().CloseReferenceWindow();
    return;
  }
  Shown() = std::move(picture);
  Show(reference.place);
}

}  // namespace colvaro
