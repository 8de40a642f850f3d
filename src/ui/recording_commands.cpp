/*
 * Carries out the recording menu commands and passes the recording settings on to the recorder.
 * The on/off command changes the stored setting first, and the recorder, the menu tick and the
 * settings file then follow from it. The check reports in the status bar; the replay rebuilds the
 * painting up to a chosen operation, converts it to an OraDocument and puts it in a new document.
 */
#include "ui/recording_commands.h"

#include <algorithm>

#include "app/app_settings.h"
#include "app/language.h"
#include "document/document_replay.h"
#include "document/recording.h"
#include "document/workspace.h"
#include "io/document_file.h"
#include "io/document_ora.h"
#include "platform/text.h"
#include "ui/document_switch.h"

namespace colvaro {

namespace {

constexpr int kMessageField = 3;  // the status bar's free field

void CheckRecording() {
  const ReplayCheck check = CheckReplay(CurrentDocument());
  std::string text;
  if (!check.recorded) {
    text = LookUpText("rec_none");
  } else if (check.equal) {
    text = LookUpText("rec_checkEqual", {std::to_string(check.operations)});
  } else {
    text = LookUpText("rec_checkDiffer", {check.detail, std::to_string(check.firstDivergence)});
  }
  Tk().StatusBarText(kMessageField, text);
}

// The replayed painting as a document of its own, beside the others.
OraDocument AsOra(const Document& doc) {
  OraDocument out;
  out.width = doc.width;
  out.height = doc.height;
  for (const Layer& layer : doc.layers) {
    OraLayer l;
    l.info.name = layer.name;
    l.info.opacity = layer.opacity;
    l.info.visible = layer.visible != 0;
    l.info.locked = layer.locked != 0;
    l.info.keepAlpha = layer.keepAlpha != 0;
    l.info.blendMode = layer.blendMode;
    l.info.kind = layer.kind;
    l.info.passThrough = layer.passThrough != 0;
    l.info.folded = layer.folded != 0;
    l.info.clip = layer.clip != 0;
    l.info.maskEnabled = layer.maskEnabled != 0;
    l.info.adjustment = layer.adjustment;
    for (std::size_t i = 0; i < doc.layers.size(); ++i) {
      // Layers name their parent by id; here it becomes a position in the list. Id 0 stands for no
      // parent, and info.parent then keeps its default. With layer ids 5, 9, 7, a parent of 9
      // gives 1.
      if (doc.layers[i].id == layer.parent && layer.parent != 0) l.info.parent = static_cast<int>(i);
    }
    // The size before the push is the index this layer is about to get.
    if (layer.id == doc.activeLayer) out.selected = static_cast<int>(out.layers.size());
    l.pixels = layer.pixels;
    out.layers.push_back(std::move(l));
  }
  return out;
}

void ReplayToOperation() {
  auto replay = MakeReplay(CurrentDocument(), ReplayOptions{false});
  const std::size_t count = replay->Operations();
  const ModalAnswer a = Tk().InputRequester(
      LookUpText("rec_replayTitle"), LookUpText("rec_replayPrompt", {std::to_string(count)}), std::to_string(count));
  if (!a.accepted) return;
  // Out-of-range numbers are pulled in, not refused: of 120 operations, 500 becomes 120 and 0
  // becomes 1.
  const std::int64_t n = std::clamp<std::int64_t>(ParseNumber(a.text), 1, static_cast<std::int64_t>(count));
  // A replay that fails returns before a document is added, so no empty one is left behind.
  if (!replay->AdvanceToOperation(static_cast<std::size_t>(n))) {
    Tk().StatusBarText(kMessageField, replay->Error());
    return;
  }
  // The new document has to come first, since the calls below act on the current one.
  AddShownDocument();
  ReplaceDocument(AsOra(replay->Replayed()));
  SetDocumentName(LookUpText("rec_replayName", {std::to_string(n)}));
  ShowCurrentDocument();
}

}  // namespace

bool RecordingChecked() { return AppSet().recordPainting; }

void ApplyRecordingSettings() {
  const AppSettings& a = AppSet();
  SetRecordingOn(a.recordPainting);
  // Mebibytes to bytes, at least 1 MiB: 64 gives 67108864. The widening comes before the shift,
  // which in a 32-bit int would overflow from 2048 on.
  SetRecordingLimit(static_cast<std::uint64_t>(std::max(a.recordingLimitMiB, 1)) << 20);
}

bool RunRecordingCommand(MenuItemNumber command) {
  switch (command) {
    case kCommandRecordPainting:
      AppSet().recordPainting = !AppSet().recordPainting;
      ApplyRecordingSettings();
      Tk().SetMenuItemChecked(kCommandRecordPainting, AppSet().recordPainting);
      WriteAppSettings();
      return true;
    case kCommandCheckRecording:
      CheckRecording();
      return true;
    case kCommandReplayToOperation:
      ReplayToOperation();
      return true;
    default:
      return false;
  }
}

void ShowRecordingNotice() {
  if (TakeRecordingCutNotice(CurrentDocument())) Tk().StatusBarText(kMessageField, LookUpText("rec_cut"));
}

}  // namespace colvaro
