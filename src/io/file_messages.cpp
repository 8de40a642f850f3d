#include "io/file_messages.h"

#include "app/language.h"
#include "platform/toolkit.h"

namespace colvaro {

namespace {

// A reason stands on its own line, in brackets, after the file's name.
std::string InBrackets(const std::string& reason) { return reason.empty() ? "" : "\n(" + reason + ")"; }

}  // namespace

void ReportWriteFailure(const std::string& path, const std::string& reason) {
  Tk().MessageRequester(LookUpText("box_error"), LookUpText("box_writeFailed") + "\n" + path + InBrackets(reason),
                        MessageIcon::kError);
}

void ReportLoadFailure(const std::string& path, const std::string& reason) {
  Tk().MessageRequester(LookUpText("box_error"), LookUpText("box_loadFailed") + "\n" + path + InBrackets(reason),
                        MessageIcon::kError);
}

}  // namespace colvaro
