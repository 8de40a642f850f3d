// The interface language tables.
#pragma once

#include <initializer_list>
#include <string>

namespace colvaro {

// Fills G().languageTable from "txt\lang\" + languageCode + ".ini", every entry
// falling back to its English default.
void LoadLanguageTable();
// The caption under `key` (case-exact); an absent key is added with "" and "" returned.
std::string LookUpText(const std::string& key);
// The caption under `key` with "%1", "%2", ... replaced by `values` in order.
std::string LookUpText(const std::string& key, std::initializer_list<std::string> values);

}  // namespace colvaro
