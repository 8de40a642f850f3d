// Tests that check the interface's texts in one language: the shipped
// language file of that language fills the table, wherever the test runs.
#pragma once

#include <filesystem>
#include <string>

#include "app/global_state.h"
#include "app/language.h"

namespace colvaro::testing {

inline void LoadShippedLanguage(const std::string& code) {
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(std::filesystem::path(COLVARO_SOURCE_DIR) / "data");
  G().languageCode = code;
  LoadLanguageTable();
  std::filesystem::current_path(here);
}

}  // namespace colvaro::testing
