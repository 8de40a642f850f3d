/*
 * Takes the time-lapse settings into a dialog, checks them, asks for a path and hands replays of
 * the current document to the export job. From then on the main loop drives it: it asks how long
 * until the next look and calls the poll, which shows the percentage or the outcome in the status
 * bar. One small shared state holds what the status bar shows and since when; the poll and the
 * waiting time are both worked out from it, so they have to agree on its meaning.
 */
#include "ui/timelapse_export.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "app/app_settings.h"
#include "app/global_state.h"
#include "app/language.h"
#include "app/numbers.h"
#include "document/document_replay.h"
#include "document/workspace.h"
#include "io/document_file.h"
#include "io/timelapse_job.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "platform/toolkit.h"
#include "ui/dialog_loop.h"
#include "ui/file_commands.h"

namespace colvaro {

namespace {

// The captions and the "x" in OpenDialog use 1141, 1143, 1145, 1148, 1153 and 1154 directly, so a
// new control needs a number outside both sets.
constexpr WindowNumber kDialog = 355;
constexpr ControlNumber kFormatCombo = 1140;
constexpr ControlNumber kSecondsField = 1142;
constexpr ControlNumber kFpsField = 1144;
constexpr ControlNumber kWidthField = 1146;
constexpr ControlNumber kHeightField = 1147;
constexpr ControlNumber kHoldField = 1149;
constexpr ControlNumber kShowFirstBox = 1150;
constexpr ControlNumber kFirstField = 1151;
constexpr ControlNumber kLeaveOutBox = 1152;

constexpr int kStatusField = 3;
constexpr std::uint32_t kShownMs = 4000;
constexpr std::uint32_t kProgressEveryMs = 100;

// These three tables are indexed by the FrameFormat value, and the combo box is filled from the
// first in the same order; a new format needs its entry at the same place in each.
constexpr const char* kFormatKeys[kFrameFormatCount] = {"tl_fmtMp4", "tl_fmtWebm", "tl_fmtWebp", "tl_fmtPng"};
// PNG frames have no ending, because their path is a folder.
constexpr const char* kExtensions[kFrameFormatCount] = {".mp4", ".webm", ".webp", ""};
constexpr const char* kEncoderNames[kFrameFormatCount] = {"libx264", "libvpx-vp9", "", ""};

// `at` is the time of the last status text of either kind: it paces the progress at 100 ms and
// ends the closing message after 4000 ms.
struct Shown {
  bool finishedText = false;
  std::uint32_t at = 0;
  bool progressShown = false;
};
Shown& S() {
  static Shown shown;
  return shown;
}

TimelapseOptions FromSettings() {
  const AppSettings& s = AppSet();
  TimelapseOptions o;
  o.format = static_cast<FrameFormat>(s.timelapseFormat);
  o.seconds = s.timelapseSeconds;
  o.fps = s.timelapseFps;
  o.maxWidth = s.timelapseWidth;
  o.maxHeight = s.timelapseHeight;
  o.holdSeconds = s.timelapseHold;
  o.showFirst = s.timelapseShowFirst;
  o.firstSeconds = s.timelapseFirst;
  o.leaveOutUndone = s.timelapseLeaveOutUndone;
  return o;
}

// The path is not among the kept values; it is asked for at each export.
void KeepInSettings(const TimelapseOptions& o) {
  AppSettings& s = AppSet();
  s.timelapseFormat = static_cast<std::int32_t>(o.format);
  s.timelapseSeconds = o.seconds;
  s.timelapseFps = o.fps;
  s.timelapseWidth = o.maxWidth;
  s.timelapseHeight = o.maxHeight;
  s.timelapseHold = o.holdSeconds;
  s.timelapseShowFirst = o.showFirst;
  s.timelapseFirst = o.firstSeconds;
  s.timelapseLeaveOutUndone = o.leaveOutUndone;
  WriteAppSettings();
}

// A field as a number kept within int (what is past it is refused all the same).
int Field(ControlNumber n) {
  const std::int64_t v = ParseNumber(Tk().GetGadgetText(n));
  // Clamped in 64 bits before the narrowing, so 5000000000 becomes 1000000000 instead of wrapping
  // into a plausible smaller number, and -7 becomes -1.
  return static_cast<int>(std::clamp<std::int64_t>(v, -1, 1000000000));
}

void Caption(ControlNumber n, int y, const char* key) {
  Tk().TextGadget(n, 10, y, 200, 20, LookUpText(key) + " ", kTextRight | kTextVCenter);
}

void NumberField(ControlNumber n, int x, int y, int value) {
  Tk().StringGadget(n, x, y, 60, 20, std::to_string(value), kStringNumeric);
}

void OpenDialog(const TimelapseOptions& o) {
  Tk().OpenWindow(kDialog, 0, 0, 440, 250, LookUpText("tl_title"),
                  kWindowTitleBar | kWindowSystemMenu | kWindowWindowCentered, win::kMain);
  Caption(1141, 10, "tl_format");
  Tk().ComboBoxGadget(kFormatCombo, 220, 10, 180, 20);
  for (const char* key : kFormatKeys) Tk().AddComboItem(kFormatCombo, LookUpText(key));
  Tk().SetGadgetState(kFormatCombo, static_cast<int>(o.format));
  Caption(1143, 40, "tl_seconds");
  NumberField(kSecondsField, 220, 40, o.seconds);
  Caption(1145, 65, "tl_fps");
  NumberField(kFpsField, 220, 65, o.fps);
  Caption(1148, 90, "tl_size");
  NumberField(kWidthField, 220, 90, o.maxWidth);
  Tk().TextGadget(1153, 282, 90, 16, 20, "x", kTextVCenter);
  NumberField(kHeightField, 300, 90, o.maxHeight);
  Caption(1154, 115, "tl_hold");
  NumberField(kHoldField, 220, 115, o.holdSeconds);
  Tk().CheckBoxGadget(kShowFirstBox, 10, 140, 205, 20, LookUpText("tl_showFirst"));
  Tk().SetGadgetState(kShowFirstBox, o.showFirst ? 1 : 0);
  NumberField(kFirstField, 220, 140, o.firstSeconds);
  Tk().CheckBoxGadget(kLeaveOutBox, 10, 165, 300, 20, LookUpText("tl_leaveOut"));
  Tk().SetGadgetState(kLeaveOutBox, o.leaveOutUndone ? 1 : 0);
  Tk().ButtonGadget(ctl::kDialogOk, 240, 210, 80, 25, LookUpText("dlg_ok"));
  Tk().ButtonGadget(ctl::kDialogCancel, 330, 210, 80, 25, LookUpText("dlg_cancel"));
}

TimelapseOptions ReadDialog() {
  TimelapseOptions o;
  const int format = Tk().GetGadgetState(kFormatCombo);
  // Checked before the cast, so a combo box with nothing chosen (-1) reads as the first format.
  o.format = static_cast<FrameFormat>(format >= 0 && format < kFrameFormatCount ? format : 0);
  o.seconds = Field(kSecondsField);
  o.fps = Field(kFpsField);
  o.maxWidth = Field(kWidthField);
  o.maxHeight = Field(kHeightField);
  o.holdSeconds = Field(kHoldField);
  o.showFirst = Tk().GetGadgetState(kShowFirstBox) != 0;
  o.firstSeconds = Field(kFirstField);
  o.leaveOutUndone = Tk().GetGadgetState(kLeaveOutBox) != 0;
  return o;
}

// An "Erreur" box for what cannot be exported; true when all is well.
bool OptionsOk(const TimelapseOptions& o) {
  std::string text;
  const std::string problem = TimelapseOptionsProblem(o);
  // The problem comes back as a language key, not as text, and "" means none. The encoder is asked
  // about only when the other options are in order.
  if (!problem.empty()) {
    text = LookUpText(problem);
  } else if (!FrameFormatAvailable(o.format)) {
    text = LookUpText("tl_unavailable", {kEncoderNames[static_cast<int>(o.format)]});
  }
  if (text.empty()) return true;
  Tk().MessageRequester(LookUpText("box_error"), text, MessageIcon::kError);
  return false;
}

// The file (or, for PNG frames, the folder, made when missing); "" when cancelled.
std::string ChoosePath(FrameFormat format) {
  const int f = static_cast<int>(format);
  const bool frames = format == FrameFormat::kPngFrames;
  const std::string extension = kExtensions[f];
  const std::string filter = LookUpText(kFormatKeys[f]) + "|" + (frames ? "*" : "*" + extension);
  const std::string chosen = Tk().SaveFileRequester(LookUpText(frames ? "tl_folderTitle" : "ch_exportTitle"),
                                                    OfferedName(extension), filter, 0, ChooserFolder());
  if (chosen.empty()) return "";
  // Noted before the question about replacing, so the folder is remembered even when the painter
  // then says no.
  NoteChosenFolder(chosen);
  if (frames) {
    // Made when missing; when it cannot be, the export's failure box says why.
    (void)::mkdir(chosen.c_str(), 0777);
    return chosen;
  }
  const std::string path = WithDefaultExtension(chosen, extension);
  // The ending is added first, so the question is about the name that will be written: "clip" is
  // asked about as "clip.mp4".
  return ConfirmReplacingForExport(path) ? path : "";
}

std::string FileName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void ShowProgressNow() {
  const std::optional<TimelapseProgress> running = RunningTimelapse();
  if (!running) return;
  Tk().StatusBarText(kStatusField, LookUpText("tl_exporting") + ": " + FileName(running->path) + " " +
                                       std::to_string(running->percent) + "%");
  S().progressShown = true;
  // Progress takes the field over from a closing message still shown, which must then no longer be
  // timed out.
  S().finishedText = false;
  S().at = ElapsedMilliseconds();
}

void Tell(const TimelapseOutcome& outcome) {
  // Cleared so that the next export's first percentage does not wait for the 100 ms to pass.
  S().progressShown = false;
  switch (outcome.result) {
    case TimelapseOutcome::Result::kWritten:
      Tk().StatusBarText(kStatusField, LookUpText("msg_exported") + ": " + FileName(outcome.path));
      break;
    case TimelapseOutcome::Result::kCancelled:
      Tk().StatusBarText(kStatusField, LookUpText("tl_cancelled"));
      break;
    case TimelapseOutcome::Result::kFailed:
      Tk().StatusBarText(kStatusField, "");
      ShowFileFailure(outcome.failure);
      break;
  }
  // A failure has emptied the field and shown its own box, so there is no closing message to erase
  // later.
  S().finishedText = outcome.result != TimelapseOutcome::Result::kFailed;
  S().at = ElapsedMilliseconds();
}

}  // namespace

void ShowTimelapseDialog() {
  if (TimelapseRunning()) {
    Tk().MessageRequester(LookUpText("box_error"), LookUpText("tl_running"), MessageIcon::kError);
    return;
  }
  G().dialogOpen = 1;
  BeginDialog();
  OpenDialog(FromSettings());
  TimelapseOptions options;
  // The fields are read on "Ok", while the window is still there; a refusal keeps it up.
  const bool ok = RunDialogLoop(kDialog, {}, [&] {
    options = ReadDialog();
    return OptionsOk(options);
  });
  if (!ok) return;
  // Kept as soon as the dialog is accepted, so cancelling the chooser below does not lose them.
  KeepInSettings(options);
  options.path = ChoosePath(options.format);
  if (options.path.empty()) return;
  const ReplayOptions replay{options.leaveOutUndone};
  std::unique_ptr<FrameSource> source = MakeDocumentReplay(CurrentDocument(), replay);
  // A second replay, separate from the main one, is made only when it has time on the screen; with
  // 0 seconds the job gets nullptr.
  std::unique_ptr<FrameSource> finished =
      options.showFirst && options.firstSeconds > 0 ? MakeDocumentReplay(CurrentDocument(), replay) : nullptr;
  // The test at the top was made before the dialog and the chooser; here the job's own answer
  // decides. Both replays are handed over by move and must not be used afterwards.
  if (!StartTimelapse(std::move(source), std::move(finished), options)) {
    Tk().MessageRequester(LookUpText("box_error"), LookUpText("tl_running"), MessageIcon::kError);
    return;
  }
  ShowProgressNow();
}

bool TimelapseExportRunning() { return TimelapseRunning(); }

void CancelTimelapseExport() { CancelTimelapse(); }

// Stays true after the export while the closing message is up, so that the main loop keeps polling
// until it is erased.
bool TimelapsePending() { return TimelapseRunning() || S().finishedText; }

void PollTimelapse() {
  if (const std::optional<TimelapseOutcome> outcome = FinishedTimelapse()) Tell(*outcome);
  // Read after Tell, which sets `at`: an earlier reading could be less than `at`, and the unsigned
  // difference would wrap to a huge number and erase the new message at once.
  const std::uint32_t now = ElapsedMilliseconds();
  if (TimelapseRunning()) {
    // The unsigned difference stays right when the counter wraps: `at` 4294967290 and `now` 94
    // give 100.
    if (!S().progressShown || now - S().at >= kProgressEveryMs) ShowProgressNow();
  } else if (S().finishedText && now - S().at >= kShownMs) {
    S().finishedText = false;
    Tk().StatusBarText(kStatusField, "");
  }
}

// Mirrors the conditions of PollTimelapse, and a change to one needs the same change in the other.
// With `at` = 1000, progress is due at 1100 and the closing message ends at 5000. 0 asks for a
// look at once, when a running export has shown nothing yet.
int MillisecondsToTimelapsePoll() {
  const std::uint32_t now = ElapsedMilliseconds();
  if (TimelapseRunning()) return S().progressShown ? MillisecondsUntil(S().at + kProgressEveryMs, now) : 0;
  return S().finishedText ? MillisecondsUntil(S().at + kShownMs, now) : -1;
}

}  // namespace colvaro
