#include "shell/startup.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/app_settings.h"
#include "app/global_state.h"
#include "app/language.h"
#include "app/numbers.h"
#include "app/options.h"
#include "app/run_stats.h"
#include "document/canvas.h"
#include "document/history.h"
#include "document/layers.h"
#include "document/workspace.h"
#include "io/document_open.h"
#include "io/export_job.h"
#include "io/recovery.h"
#include "io/save_job.h"
#include "paint/brush.h"
#include "paint/dab.h"
#include "platform/drawing.h"
#include "platform/image.h"
#include "platform/image_load.h"
#include "platform/toolkit.h"
#include "shell/main_loop.h"
#include "ui/brush_preview.h"
#include "ui/canvas_frames.h"
#include "ui/colour_swatches.h"
#include "ui/document_switch.h"
#include "ui/document_view.h"
#include "ui/file_commands.h"
#include "ui/file_jobs.h"
#include "ui/layout.h"
#include "ui/recent_menu.h"
#include "ui/recording_commands.h"
#include "ui/recovery_offer.h"
#include "ui/settings_notice.h"

namespace colvaro {

namespace {

void ShowError(const std::string& text) { Tk().MessageRequester(LookUpText("box_error"), text, MessageIcon::kError); }
void ShowPlain(const std::string& text) { Tk().MessageRequester(LookUpText("box_error"), text, MessageIcon::kNone); }

// The picture codecs are linked in: every decoder and encoder is there from the
// start, so registering them cannot fail.
bool RegisterPictureCodecs() { return true; }

void CheckDocumentSize() {
  if (SanitizeDocumentSize()) {
    ShowError(LookUpText("box_docSize"));
  }
}

void LoadInterfaceBitmaps() {
  LoadUiImage(img::kRowBackground, "ui\\layer.jpg", 254, 25);
  LoadUiImage(img::kEye, "ui\\layereye.jpg", 11, 9);
  LoadUiImage(img::kLockMark, "ui\\layerlocked.jpg", 25, 25);
  LoadUiImage(img::kSelectedRowBackground, "ui\\layersel.jpg", 254, 25);
  LoadUiImage(img::kButtonNewLayer, "ui\\layerbtn1.jpg", 25, 25);
  LoadUiImage(img::kButtonDeleteLayer, "ui\\layerbtn2.jpg", 25, 25);
  LoadUiImage(img::kButtonMask, "ui\\layerbtn3.jpg", 25, 25);
  LoadUiImage(img::kButtonAdjust, "ui\\layerbtn4.jpg", 25, 25);
}

void LoadRoughboard() {
  LoadImageFile(img::kRoughboard, "swatches\\rb.png");
  if (IsImage(img::kRoughboard)) return;
  ShowPlain(LookUpText("box_rough1") + "\r" + LookUpText("box_rough2"));
  if (CreateImage(img::kRoughboard, 140, 250, 24)) {
    Drawing d(*GetImage(img::kRoughboard));
    d.Box(0, 0, 140, 250, RGB(230, 157, 248));
  }
}

void LoadFirstBrush() {
  GlobalState& g = G();
  const std::string path = g.brushDirectory + "\\brush" + std::to_string(g.brushIndex) + ".png";
  if (!LoadImageFile(img::kBrushSource, path)) {
    ShowError(LookUpText("box_brushOpen"));
  } else if (!IsImage(img::kBrushSource)) {
    ShowError(LookUpText("box_brushMissing"));
  } else {
    BrushAlphaFromLuminance(*GetImage(img::kBrushSource));  // a brush without alpha takes its shape from its luminance
    if (!ResizeImage(img::kBrushSource, g.previewSize, g.previewSize)) {
      ShowError(LookUpText("box_brushResize"));
    }
  }
}

void CreateWorkingBrushImages() {
  BrushEngine& engine = G().brush;
  if (MakeImage(engine.dab, 32, 32, 32)) {
    if (const Image* source = GetImage(img::kBrushSource); source == nullptr) {
      ShowError(LookUpText("box_brushCopy"));
    } else {
      SetBrushSource(engine, source);
      engine.prepared = *source;
    }
  } else {
    ShowError(LookUpText("box_brushCopyCreate"));
  }
}

void CreatePreviewImages() {
  const int side = G().previewSize;
  if (!CreateImage(img::kBrushPreview, side, side, 32)) {
    ShowError(LookUpText("box_previewCreate"));
    return;
  }
  if (GetImage(img::kBrushPreview) == nullptr) {
    ShowError(LookUpText("box_previewDraw"));
    return;
  }
  if (!CreateImage(img::kBackSwatch, 30, 30, 24)) {
    ShowError(LookUpText("box_bgCreate"));
  } else if (!CreateImage(img::kFrontSwatch, 30, 30, 24)) {
    ShowError(LookUpText("box_fgCreate"));
  }
  if (GetImage(img::kBackSwatch) == nullptr) ShowError(LookUpText("box_bgDraw"));
  if (GetImage(img::kFrontSwatch) == nullptr) ShowError(LookUpText("box_fgDraw"));
}

// A fixed-length text of the record, up to its first zero byte.
std::string UpToZero(const std::string& s) { return std::string(s.c_str()); }

bool OpenMainWindow() {
  constexpr unsigned kFlags = kWindowTitleBar | kWindowSystemMenu | kWindowSizeGadget | kWindowMinimizeGadget |
                              kWindowMaximizeGadget | kWindowMaximize | kWindowScreenCentered;
  if (!Tk().OpenWindow(win::kMain, 0, 0, Tk().DesktopWidth(), Tk().DesktopHeight(), "Colvaro", kFlags)) {
    ShowError(LookUpText("box_window"));
    return false;
  }
  const GlobalState& g = G();
  const std::string title = "Colvaro " + UpToZero(g.versionText) + " - [" + UpToZero(CurrentDocument().name) + "]";
  if (!Tk().SetWindowTitle(win::kMain, title)) ShowError(LookUpText("box_title"));
  return true;
}

}  // namespace

void DrawGridPicture() {
  if (!CreateImage(img::kGrid, 200, 200, 24)) return;
  Drawing d(*GetImage(img::kGrid));
  d.Box(0, 0, 200, 200, RGB(255, 255, 255));
  for (int i = 0; i <= 20; ++i) d.Line(0, 12 * i, 200, 1, RGB(120, 120, 120));
  for (int i = 0; i <= 20; ++i) d.Line(12 * i, 0, 1, 200, 0);
}

void LoadUiImage(ImageNumber image, const std::string& path, int width, int height) {
  if (LoadImageFile(image, path)) return;
  Tk().MessageRequester(LookUpText("box_error"), LookUpText("box_uiImage", {path}), MessageIcon::kNone);
  CreateImage(image, width, height, 24);
}

bool StartUp() {
  ResetGlobalState();
  ClearHistory();  // before the menus are made: their Undo and Redo start greyed
  ReadOptions();
  CheckDocumentSize();
  WriteOptions();
  ReadAppSettings();
  SetHistoryLimit(static_cast<std::uint64_t>(std::max(AppSet().undoMemoryMiB, 0)) << 20);
  ApplyRecordingSettings();
  LoadLanguageTable();
  CurrentDocument().layers.clear();

  if (!RegisterPictureCodecs()) {
    Tk().MessageRequester(LookUpText("box_errorCodecs"), LookUpText("box_codecs"), MessageIcon::kError);
    return false;
  }
  if (!Tk().InitKeyboard()) {
    ShowPlain(LookUpText("box_keyboard"));
    return false;
  }

  if (!LoadImageFile(img::kBackgroundTile, "bg\\bg1.jpg")) ShowError(LookUpText("box_bgTile"));
  LoadInterfaceBitmaps();
  CreateImage(img::kActiveRow, 350, 25, 24);
  CreateImage(img::kOtherRow, 350, 25, 24);
  DrawGridPicture();
  LoadRoughboard();
  LoadFirstBrush();
  CreateWorkingBrushImages();
  CreatePreviewImages();

  if (!OpenMainWindow()) return false;
  ResetCanvasSurface(CurrentDocument().width, CurrentDocument().height);
  InstallCanvasScreen();
  BuildMainWindow();
  InstallDocumentView();       // the panel follows the layers from the first one on
  SetPaintColor(G().colorFG);  // the saved colour is the one the first stroke paints
  UpdateBrushPreview();
  AddLayer();
  ClearHistory();  // the first layer is where the document starts, not a change to undo
  ShowIgnoredSettings();
  return true;
}

void ShutdownRuntime() {
  for (WindowNumber n : {win::kNewDocument, win::kBrushAnim, win::kPreferences, win::kMain}) {
    if (Tk().IsWindow(n)) Tk().CloseWindow(n);
  }
  RemoveDocumentView();
  FreeAllImages();
  // The toolkit goes now, while the windowing system is still up, not among
  // the static objects at the very end of the process.
  InstallToolkit(nullptr);
}

void OpenStartDocument(const std::vector<std::string>& documents) {
  // The empty document the program started with gives its place to the
  // first file that opens, when nothing was done in it.
  const DocumentSerial start = CurrentSerial();
  bool opened = false;
  for (const std::string& document : documents) {
    if (document.empty()) continue;
    // The path as given, made absolute: this system's own, never looked up
    // without regard to case as the program's data paths are.
    std::error_code ec;
    const std::filesystem::path given = std::filesystem::absolute(document, ec);
    opened = OpenDocumentFile(ec ? document : given.string()) || opened;
  }
  RefreshRecentMenu();
  const std::size_t startIndex = IndexOf(start);
  if (!opened || startIndex >= DocumentCount() || DocumentCount() < 2) return;
  const Document& untouched = DocumentAt(startIndex);
  if (untouched.modified || !untouched.path.empty() || startIndex == CurrentDocumentIndex()) return;
  CloseDocumentAt(startIndex);
  ForgetDocumentView(start);
  RefreshDocumentMenu();
}

int Main(const std::vector<std::string>& documents) {
  StartRunStats(std::getenv("COLVARO_STATS"));
  if (StartUp()) {
    OfferRecovery();
    ShowCurrentDocument();  // restored copies come back as documents of their own, with their names
    OpenStartDocument(documents);
    RunMainLoop();
    WaitForSave();
    WaitForExport();
    EndRecoveryAtQuit();  // a clean quit leaves no recovery copy of its own
    WriteSettingsAtExit();
  }
  ShutdownRuntime();
  WriteRunStats();
  return 0;
}

}  // namespace colvaro
