// Exporting the document as a PNG or JPEG picture.
#include "io/picture_export.h"

#include <algorithm>

#include "app/global_state.h"
#include "app/numbers.h"
#include "document/blend_modes.h"
#include "document/canvas.h"
#include "document/canvas_reference.h"
#include "document/canvas_show.h"
#include "document/canvas_stack.h"
#include "document/layer_snapshot.h"
#include "document/layer_tree.h"
#include "document/workspace.h"
#include "io/export_job.h"
#include "platform/blend_alpha.h"

namespace colvaro {

namespace {

// Image 2001 at the document's size, every pixel red 0, green 0, blue 0, alpha 0.
Image* CreateExportImage() {
  if (!CreateImage(img::kExport, CurrentDocument().width, CurrentDocument().height, 32)) return nullptr;
  Image* image = GetImage(img::kExport);
  std::fill(image->pixels.begin(), image->pixels.end(), RGBA(0, 0, 0, 0));
  return image;
}

// The active layer alone, whatever its visibility, lock and opacity, over transparency.
bool ActiveLayerPicture(const DocumentSnapshot& snapshot, Image& out) {
  if (!MakeImage(out, snapshot.Width(), snapshot.Height(), 32)) return false;
  std::fill(out.pixels.begin(), out.pixels.end(), RGBA(0, 0, 0, 0));
  for (std::size_t i = 0; i < snapshot.LayerCount(); ++i) {
    if (snapshot.LayerRecord(i).id != snapshot.ActiveLayer() || !snapshot.HasPixels(i)) continue;
    Image layer;
    if (!snapshot.CopyLayer(i, layer)) return false;
    BlendAlphaImage(out, layer, 0, 0, 255);
    break;
  }
  return true;
}

}  // namespace

void LayOverWhite(Image& image) {
  for (Color& p : image.pixels) {
    const std::int32_t a = static_cast<std::int32_t>(Alpha(p));
    const auto over = [a](std::uint32_t c) {
      return static_cast<std::uint32_t>((a * (static_cast<std::int32_t>(c) - 255) + 65025) / 255);
    };
    p = RGBA(over(Red(p)), over(Green(p)), over(Blue(p)), 255);
  }
}

void FlattenForExport() {
  Image* target = CreateExportImage();
  if (!target) return;
  // The stack composed as the canvas composes it, onto transparent.
  const Document& doc = CurrentDocument();
  if (StackHasStructure(doc.layers)) {
    Image picture;
    ComposeStackImage(MakeStackPlan(doc.layers), LayerVectorPixels(doc.layers), target->Bounds(), 0u, picture);
    if (picture.pixels.size() == target->pixels.size()) target->pixels = std::move(picture.pixels);
    return;
  }
  for (const Layer& layer : doc.layers) {
    if (layer.visible != 1 || layer.opacity == 0) continue;
    BlendLayerOverPicture(*target, layer.pixels, layer.blendMode, layer.opacity);
  }
}

void FlattenOverWhiteForExport() {
  // The stack composed onto white (the canvas surface keeps the alpha).
  if (Image* target = CreateExportImage()) ComposeOverWhiteReference(*target);
}

void StartPictureExport(PictureKind kind, const std::string& path, int quality) {
  ExportRequest request;
  request.path = path;
  bool (*make)(const DocumentSnapshot&, Image&) = ActiveLayerPicture;
  if (kind == PictureKind::kCanvasJpeg) {
    request.format = ExportRequest::Format::kJpeg;
    request.quality = 10 * std::clamp(quality, 0, 10);
    make = [](const DocumentSnapshot& s, Image& out) { return s.ComposeCanvas(out); };
  } else if (kind == PictureKind::kFlatPng) {
    make = [](const DocumentSnapshot& s, Image& out) { return s.Flatten(out); };
  }
  // A snapshot: nothing is composed or copied here.
  const std::shared_ptr<const DocumentSnapshot> snapshot = DocumentSnapshot::Take();
  StartExport([snapshot, make](Image& out) { return make(*snapshot, out); }, snapshot->Width(), snapshot->Height(),
              std::move(request));
}

}  // namespace colvaro
