/*
 * Checks how LoadLanguageTable fills G().languageTable from built-in English captions and the file
 * txt/lang/<code>.ini, and how LookUpText reads it. The code in G().languageCode picks the file,
 * so it has to be set before the load. A test writes a small file, loads it and compares captions;
 * the path is relative, which is why the fixture works in a temporary current folder.
 */
#include "app/language.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "app/global_state.h"

namespace colvaro {
namespace {

// Every entry of the table has a key of its own, so a loaded table holds this many.
constexpr std::size_t kEntries = 516;

namespace fs = std::filesystem;

// Each test starts with an empty txt/lang folder, a reset global state and the code "fr". Until a
// test puts a file there, a load gives the defaults.
class LanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("colvaro_language_" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dir_ / "txt" / "lang");
    cwd_ = fs::current_path();
    fs::current_path(dir_);
    ResetGlobalState();
    // Set after the reset, so that the reset cannot undo it.
    G().languageCode = "fr";
  }
  void TearDown() override {
    fs::current_path(cwd_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
    ResetGlobalState();
  }
  // Writes fr.ini whatever the code in force is, in binary so that line ends and non-ASCII bytes
  // reach the loader unchanged. It needs the current folder made by SetUp.
  static void PutLanguageFile(const std::string& bytes) { std::ofstream("txt/lang/fr.ini", std::ios::binary) << bytes; }
  // The table as it is with no language file at all.
  static LanguageTable Defaults() {
    const std::string code = G().languageCode;
    // No file exists for this code, so the load falls back to the defaults. The code is put back,
    // but the shared table keeps the defaults until the next load; the caller gets a copy that
    // later loads do not touch.
    G().languageCode = "none";
    LoadLanguageTable();
    G().languageCode = code;
    return G().languageTable;
  }

  fs::path dir_, cwd_;
};

TEST_F(LanguageTest, WithoutAFileEveryCaptionIsItsEnglishDefault) {
  G().languageCode = "";  // the path becomes txt\lang\.ini
  LoadLanguageTable();
  const LanguageTable& t = G().languageTable;
  EXPECT_EQ(t.size(), kEntries);
  const std::pair<const char*, const char*> samples[] = {
      {"File", "File"},
      {"Cut", "Erase"},
      {"Roughboard", "RoughBooard"},
      {"Exp_lay_png", "Export the layer as png"},
      {"SaveAs", "Save As.."},
      {"Reset", "Reset The View"},
      {"Zoom+", "Zoom +"},
      {"CSh_no", "-----"},
      {"Reglayer", "Add a n Adjustement layer"},
      {"P_wc_visco", "Viscosity"},
      {"Lang", "Langage"},
      {"msg_notImplemented", "Not Implemented"},
      {"msg_exported", "Exported"},
      {"Btn_cancel", "Cancel"},
  };
  for (const auto& [key, text] : samples) {
    // Stops here if the key is missing, since at() would throw.
    ASSERT_TRUE(t.count(key)) << key;
    EXPECT_EQ(t.at(key), text) << key;
  }
}

TEST_F(LanguageTest, OneKeyChangesOneCaption) {
  // Taken before the real load, because Defaults() replaces the shared table. Comparing whole
  // tables then proves that no other caption moved.
  LanguageTable expected = Defaults();
  PutLanguageFile("[menutop]\r\n0 = Fichier\r\n");
  LoadLanguageTable();
  expected["File"] = "Fichier";
  EXPECT_EQ(G().languageTable, expected);
}

TEST_F(LanguageTest, GroupsAndKeysMatchWithoutCase) {
  // In the first group only the key 1 names the Edit caption; "Edit = no" uses the table's own
  // key, which the file does not know, and has no effect.
  PutLanguageFile("[MENUTOP]\nEdit = no\n1 = Edition\n[3]\nRESETVIEW = Vue initiale\n[1]\n0 = Wrong group\n");
  LoadLanguageTable();
  const LanguageTable& t = G().languageTable;
  EXPECT_EQ(t.at("Edit"), "Edition");
  EXPECT_EQ(t.at("Reset"), "Vue initiale");
  EXPECT_EQ(t.at("File"), "File");  // key 0 of group "1" is no caption
  EXPECT_EQ(t.at("Open"), "Open");
}

TEST_F(LanguageTest, ValuesAreTrimmedAndMayBeEmpty) {
  // Blanks around a value go, the two spaces inside it stay. "3 =" counts as a value, so Cut
  // becomes empty and does not keep its default.
  PutLanguageFile(
      "[2]\n3 =\n[menutop]\n0 = \t Mon  Fichier \t\n[Panel]\nRoughboard = Brouillon\n[1]\n6_3 = Calque en png\n");
  LoadLanguageTable();
  const LanguageTable& t = G().languageTable;
  EXPECT_EQ(t.at("Cut"), "");
  EXPECT_EQ(t.at("File"), "Mon  Fichier");
  EXPECT_EQ(t.at("Roughboard"), "Brouillon");
  EXPECT_EQ(t.at("Exp_lay_png"), "Calque en png");
}

TEST_F(LanguageTest, FirstGroupAndFirstKeyWin) {
  PutLanguageFile("[menutop]\n0 = First\n0 = Second\n[menutop]\n1 = Later group\n");
  LoadLanguageTable();
  EXPECT_EQ(G().languageTable.at("File"), "First");
  // The second [menutop] is not read at all, so its key 1 has no effect even though the first
  // group has none.
  EXPECT_EQ(G().languageTable.at("Edit"), "Edit");
}

TEST_F(LanguageTest, MarkedFileGoesThroughLatin1) {
  // The first three bytes are the UTF-8 mark. The euro sign has no place in Latin-1 and turns into
  // "?", while \xC3\xA9 (e acute) has one and comes back the same.
  PutLanguageFile("\xEF\xBB\xBF[menutop]\n0 = Fichier \xE2\x82\xAC \xC3\xA9t\xC3\xA9\n");
  LoadLanguageTable();
  EXPECT_EQ(G().languageTable.at("File"), "Fichier ? \xC3\xA9t\xC3\xA9");
}

TEST_F(LanguageTest, UnmarkedFileIsWindows1252) {
  // Without the mark a byte is one Windows-1252 character: \x80 is the euro sign, which the table
  // holds as the UTF-8 bytes \xE2\x82\xAC. The literals are split because a hex escape takes in
  // all the hex digits after it, such as the d of "dition".
  PutLanguageFile(
      "[menutop]\r\n1 = \xC9"
      "dition\r\n[General]\r\n5_1 = Langue fran\xE7"
      "aise \x80\r\n");
  LoadLanguageTable();
  EXPECT_EQ(G().languageTable.at("Edit"),
            "\xC3\x89"
            "dition");
  EXPECT_EQ(G().languageTable.at("Lang"),
            "Langue fran\xC3\xA7"
            "aise \xE2\x82\xAC");
}

TEST_F(LanguageTest, TheFileIsOnlyRead) {
  // Blank lines and a key without spaces around its "=", so that a tidying rewrite would show.
  const std::string bytes = "\n[menutop]\n0=Fichier\n\n";
  PutLanguageFile(bytes);
  LoadLanguageTable();
  std::ifstream in("txt/lang/fr.ini", std::ios::binary);
  const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(after, bytes);
}

// The language files that come with the program fill every entry.
TEST_F(LanguageTest, ShippedFilesGiveEveryCaption) {
  const LanguageTable defaults = Defaults();
  for (const char* code : {"fr", "eng"}) {
    fs::copy_file(fs::path(COLVARO_SOURCE_DIR) / "data" / "txt" / "lang" / (std::string(code) + ".ini"),
                  fs::path("txt") / "lang" / (std::string(code) + ".ini"), fs::copy_options::overwrite_existing);
    G().languageCode = code;
    LoadLanguageTable();
    const LanguageTable& t = G().languageTable;
    EXPECT_EQ(t.size(), kEntries);
    for (const auto& [key, text] : t) EXPECT_FALSE(text.empty()) << code << " " << key;
    if (std::string(code) == "fr") {
      EXPECT_EQ(t.at("File"), "Fichier");
      EXPECT_EQ(t.at("Exp_lay_png"), "Exporter le calque en PNG");
      EXPECT_EQ(t.at("VersionNoUpdateCheck"),
                "Ceci est Colvaro %1. Le programme ne cherche pas lui-même de version plus récente.");
      int same = 0;
      // Counts the captions equal to their English default; the comparison adds 0 or 1.
      for (const auto& [key, text] : t) same += text == defaults.at(key);
      EXPECT_LT(same, 30);  // nearly every caption is translated
    }
  }
}

TEST_F(LanguageTest, LookUpFindsOrCreates) {
  LoadLanguageTable();
  EXPECT_EQ(LookUpText("Cut"), "Erase");
  // A miss adds an empty entry under the key asked for. "cut" and "NoSuchKey" both miss, hence
  // kEntries + 2 below, while "Cut" is found and adds nothing.
  EXPECT_EQ(LookUpText("cut"), "");  // table keys keep their case
  EXPECT_EQ(LookUpText("NoSuchKey"), "");
  EXPECT_EQ(G().languageTable.count("NoSuchKey"), 1u);
  EXPECT_EQ(G().languageTable.size(), kEntries + 2);
  // Loading again starts from an empty table.
  LoadLanguageTable();
  EXPECT_EQ(G().languageTable.count("NoSuchKey"), 0u);
  EXPECT_EQ(G().languageTable.size(), kEntries);
}

}  // namespace
}  // namespace colvaro
