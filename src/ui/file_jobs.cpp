#include "ui/file_jobs.h"

#include <cstdint>
#include <string>
#include <vector>

#include "app/language.h"
#include "io/export_job.h"
#include "io/save_job.h"
#include "platform/clock.h"
#include "platform/toolkit.h"
#include "ui/file_commands.h"

namespace colvaro {

namespace {

constexpr int kStatusField = 3;                  // the status bar's free field
constexpr std::uint32_t kShownMs = 4000;         // how long "Saved: name" or "Exported: name" stays
constexpr std::uint32_t kProgressEveryMs = 100;  // the progress text at most this often

// What one kind of job has in the status field.
struct Shown {
  bool showing = false;  // a finished job's text is there
  std::uint32_t shownAt = 0;
  std::uint32_t progressAt = 0;
  bool progressShown = false;  // the running job's text is there, since progressAt
};

Shown& SaveShown() {
  static Shown shown;
  return shown;
}

Shown& ExportShown() {
  static Shown shown;
  return shown;
}

std::string FileName(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void ShowText(Shown& shown, const std::string& text, bool finished) {
  Tk().StatusBarText(kStatusField, text);
  shown.showing = finished;
  shown.shownAt = ElapsedMilliseconds();
}

// The progress of the running job, at most every kProgressEveryMs (at once
// for a job whose text is not there yet).
void ShowProgress(Shown& shown, const std::string& text) {
  const std::uint32_t now = ElapsedMilliseconds();
  if (shown.progressShown && now - shown.progressAt < kProgressEveryMs) return;
  Tk().StatusBarText(kStatusField, text);
  shown.showing = false;
  shown.progressShown = true;
  shown.progressAt = now;
}

// A finished text goes after kShownMs.
void ClearWhenShownLongEnough(Shown& shown) {
  if (shown.showing && ElapsedMilliseconds() - shown.shownAt >= kShownMs) {
    shown.showing = false;
    Tk().StatusBarText(kStatusField, "");
  }
}

bool TellSaves(const std::vector<SaveOutcome>& outcomes) {
  Shown& shown = SaveShown();
  bool written = false;
  for (const SaveOutcome& outcome : outcomes) {
    shown.progressShown = false;
    if (outcome.written) {
      written = true;
      if (outcome.named) SetDocumentTitle();
      ShowText(shown, LookUpText("msg_saved") + ": " + FileName(outcome.path), true);
    } else {
      ShowText(shown, "", false);
      ShowFileFailure(outcome.failure);
    }
  }
  return written;
}

void TellExports(const std::vector<ExportOutcome>& outcomes) {
  Shown& shown = ExportShown();
  for (const ExportOutcome& outcome : outcomes) {
    shown.progressShown = false;
    if (outcome.written) {
      ShowText(shown, LookUpText("msg_exported") + ": " + FileName(outcome.path), true);
    } else {
      ShowText(shown, "", false);
      ShowFileFailure(outcome.failure);
    }
  }
}

// The running save's or export's progress; `now`: whatever the time since the last.
void SaveProgressText(bool now) {
  const std::optional<SaveProgress> running = RunningSave();
  if (!running) return;
  if (now) SaveShown().progressShown = false;
  ShowProgress(SaveShown(), LookUpText("msg_saving") + ": " + FileName(running->path) + " " +
                                std::to_string(running->percent) + "%");
}

void ExportProgressText(bool now) {
  const std::optional<ExportProgress> running = RunningExport();
  if (!running) return;
  if (now) ExportShown().progressShown = false;
  std::string text = LookUpText("msg_exporting");
  text.append(": ").append(FileName(running->path));
  if (running->percent) text.append(" ").append(std::to_string(*running->percent)).append("%");
  ShowProgress(ExportShown(), text);
}

// Until the running job's next progress text, or the end of the finished one's.
int MillisecondsToPoll(const Shown& shown, bool running) {
  const std::uint32_t now = ElapsedMilliseconds();
  if (running) return shown.progressShown ? MillisecondsUntil(shown.progressAt + kProgressEveryMs, now) : 0;
  return shown.showing ? MillisecondsUntil(shown.shownAt + kShownMs, now) : -1;
}

}  // namespace

bool SavePending() { return SaveRunning() || SaveShown().showing; }

bool PollSave() {
  const bool written = TellSaves(FinishedSaves());
  if (SaveRunning()) {
    SaveProgressText(false);
  } else {
    ClearWhenShownLongEnough(SaveShown());
  }
  return written;
}

int MillisecondsToSavePoll() { return MillisecondsToPoll(SaveShown(), SaveRunning()); }

bool WaitForSave() { return TellSaves(FinishAllSaves()); }

void ShowSaveProgress() { SaveProgressText(true); }

bool ExportPending() { return ExportRunning() || ExportShown().showing; }

void PollExport() {
  TellExports(FinishedExports());
  if (RunningExport()) {
    ExportProgressText(false);
  } else {
    ClearWhenShownLongEnough(ExportShown());
  }
}

int MillisecondsToExportPoll() { return MillisecondsToPoll(ExportShown(), ExportRunning()); }

void WaitForExport() { TellExports(FinishAllExports()); }

void ShowExportProgress() { ExportProgressText(true); }

}  // namespace colvaro
