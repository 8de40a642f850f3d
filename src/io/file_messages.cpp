#include "io/file_messages.h"

#include "app/language.h"
#include "platform/toolkit.h"

namespace colvaro {

void ReportWriteFailure(const std::string& path) {
  Tk().MessageRequester(LookUpText("box_error"), LookUpText("box_writeFailed") + "\n" + path, MessageIcon::kError);
}

void ReportLoadFailure(const std::string& path) {
  Tk().MessageRequester(LookUpText("box_error"), LookUpText("box_loadFailed") + "\n" + path, MessageIcon::kError);
}

}  // namespace colvaro
