/*
 * Keeps a fixed set of menu entries in step with the settings' list of recent documents and opens
 * the one chosen. The entries are created with empty texts and relabelled afterwards, so an
 * entry's position, not its text, ties it to a document. RecentCommand and RecentIndex are
 * inverses over the valid positions and must change together.
 */
#include "ui/recent_menu.h"

#include <filesystem>

#include "app/app_settings.h"
#include "app/global_state.h"
#include "app/language.h"
#include "app/state_values.h"
#include "io/document_open.h"
#include "io/recent_documents.h"
#include "ui/file_commands.h"

namespace colvaro {

namespace {

// "portrait.ora  (/home/ann/Pictures)"
std::string EntryText(const std::string& path) {
  const std::filesystem::path p(path);
  const std::string folder = p.parent_path().string();
  return p.filename().string() + (folder.empty() ? "" : "  (" + folder + ")");
}

}  // namespace

MenuItemNumber RecentCommand(std::size_t index) {
  if (index == 0) return kRecentFirst;
  // The numbers after the first run on from kRecentMore: index 1 gives 221 and index 3 gives 223.
  if (index < kMaxRecentDocuments) return kRecentMore + static_cast<MenuItemNumber>(index) - 1;
  return -1;
}

int RecentIndex(MenuItemNumber command) {
  if (command == kRecentFirst) return 0;
  const int more = command - kRecentMore;
  return more >= 0 && more + 1 < static_cast<int>(kMaxRecentDocuments) ? more + 1 : -1;
}

void AddRecentMenuItems() {
  for (std::size_t i = 0; i < kMaxRecentDocuments; ++i) Tk().MenuItem(RecentCommand(i), "");
  RefreshRecentMenu();
}

void RefreshRecentMenu() {
  const std::vector<std::string>& list = AppSet().recentDocuments;
  for (std::size_t i = 0; i < kMaxRecentDocuments; ++i) {
    std::string text = i < list.size() ? EntryText(list[i]) : "";
    // The first entry stays, saying that there is nothing yet.
    if (i == 0 && list.empty()) text = LookUpText("RecentEmpty");
    Tk().SetMenuItemText(RecentCommand(i), text);
  }
}

void OpenRecentDocument(int index) {
  const std::vector<std::string>& list = AppSet().recentDocuments;
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return;  // "(none)": nothing to open
  G().canvasGuard = guard::kAfterControl;
  // A copy, not a reference: the entry is dropped from the list before the message uses the path.
  const std::string path = list[static_cast<std::size_t>(index)];
  // With an error code the check does not throw; a path that cannot be examined counts as gone.
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    ForgetRecentDocument(path);
    RefreshRecentMenu();
    Tk().MessageRequester(LookUpText("box_error"), LookUpText("box_fileGone") + "\n" + path, MessageIcon::kError);
    return;
  }
  OpenDocumentFile(path);
}

}  // namespace colvaro
