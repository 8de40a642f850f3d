// Every window, dialog, box, prompt and chooser the program shows, walked in
// the English and in the French interface: each text shown must be made of
// the texts of that language's table (plus numbers, file names and the few
// names that are the same in every language).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "app/app_settings.h"
#include "app/global_state.h"
#include "app/language.h"
#include "app/numbers.h"
#include "document/blend_modes.h"
#include "document/layers.h"
#include "document/workspace.h"
#include "io/recovery.h"
#include "io/zip_archive.h"
#include "platform/codecs/png_codec.h"
#include "shell/startup.h"
#include "ui/brush_presets.h"
#include "ui/recovery_notice.h"
#include "ui/settings_notice.h"
#include "ui/shell_fixture.h"
#include "ui/stroke_commands.h"

namespace colvaro::testing {
namespace {

// Texts joined (without the compiler's false alarms about "literal" + string).
std::string Cat(std::initializer_list<std::string> parts) {
  std::string out;
  for (const std::string& p : parts) out += p;
  return out;
}

Event Click(ControlNumber n, WindowNumber w) {
  Event e;
  e.kind = EventKind::kGadget;
  e.window = w;
  e.source = n;
  e.type = kEventLeftClick;
  return e;
}

// An OpenRaster archive of these entries, made by the program's own writer.
std::string Archive(const std::vector<std::pair<std::string, std::string>>& entries) {
  ZipWriter zip;
  for (const auto& [name, bytes] : entries) EXPECT_TRUE(zip.Add(name, bytes, false)) << name;
  std::string out;
  EXPECT_TRUE(zip.Finish(out)) << zip.Error();
  return out;
}

std::string LayerPng() {
  Image picture;
  picture.width = picture.height = 2;
  picture.depth = 32;
  picture.pixels.assign(4, 0xFF204060u);
  std::string bytes;
  EXPECT_TRUE(EncodePng(picture, bytes).ok);
  return bytes;
}

// The longest piece of a table text between its "%1" marks: what shows of it
// whatever fills them.
std::string LongestPiece(const std::string& value) {
  std::string longest, piece;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '%' && i + 1 < value.size() && std::isdigit(static_cast<unsigned char>(value[i + 1]))) {
      if (piece.size() > longest.size()) longest = piece;
      piece.clear();
      ++i;
    } else {
      piece += value[i];
    }
  }
  return piece.size() > longest.size() ? piece : longest;
}

// stack.xml's element names, which a reason quotes as they are, masked in
// the text and in the table alike (they may sit right against a table text).
std::string WithoutElementNames(std::string text) {
  for (const std::string name : {"<image>", "<layer>"}) {
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 3)) {
      text.replace(at, name.size(), "<\x01>");
    }
  }
  return text;
}

// One way of bringing texts up that the menus alone do not: what it does
// and the table keys whose texts it must show.
struct Trigger {
  const char* what;
  std::vector<const char*> keys;
  std::function<void()> run;
};

class InterfaceTextsTest : public ShellTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    UseLanguage(GetParam());
    ASSERT_TRUE(StartUpProgram());
  }

  // Runs `command`; each dialog window that opens has its gadgets noted, gets
  // the events `inDialog` gives (e.g. an Ok with a bad size) and then a close request.
  void CommandWithDialogs(MenuItemNumber command, std::function<std::vector<Event>(GuardedToolkit&)> inDialog = {}) {
    tk->beforeWait = [this, inDialog, step = 0](GuardedToolkit& t) mutable {
      const WindowNumber active = t.activeWindow;
      if (active == win::kMain || !t.IsWindow(active) || !t.events.empty()) return;
      Note(t);
      if (step++ == 0 && inDialog) {
        for (const Event& e : inDialog(t)) t.events.push_back(e);
        return;
      }
      Event close;
      close.kind = EventKind::kCloseWindow;
      close.window = active;
      t.events.push_back(close);
    };
    Command(command);
    tk->beforeWait = nullptr;
  }

  // Everything the recording toolkit holds now.
  void Note(const GuardedToolkit& t) {
    for (const auto& [n, title] : t.windowTitles) Add(Cat({"window ", std::to_string(n)}), title);
    for (const auto& [n, g] : t.gadgets) {
      Add(Cat({"gadget ", std::to_string(n)}), g.text);
      Add(Cat({"tooltip ", std::to_string(n)}), g.tooltip);
      for (const std::string& item : g.items) Add(Cat({"item of ", std::to_string(n)}), item);
    }
    for (const std::string& title : t.menuTitles) Add("menu title", title);
    for (const FakeMenuItem& item : t.menuItems) Add(Cat({"menu item ", std::to_string(item.command)}), item.text);
    for (const FakeMenuItem& item : t.popupItems) Add("pop-up item", item.text);
    for (const auto& [command, tip] : t.toolbar) Add(Cat({"toolbar ", std::to_string(command)}), tip);
    for (const auto& [field, text] : t.statusTexts) Add(Cat({"status ", std::to_string(field)}), text);
    for (const ModalRequest& r : t.requests) {
      const std::string what = Cat({"box \"", r.title, "\""});
      Add(Cat({what, " title"}), r.title);
      if (r.kind != ModalRequest::Kind::kOpenFile && r.kind != ModalRequest::Kind::kSaveFile) Add(what, r.text);
      for (std::size_t i = 0; r.kind != ModalRequest::Kind::kMessage && i < 2; ++i) {
        // The filters' labels ("Label|*.a;*.b|..."): every other part.
        std::size_t at = 0;
        for (int part = 0; at <= r.filter.size(); ++part) {
          const std::size_t bar = std::min(r.filter.find('|', at), r.filter.size());
          if (part % 2 == 0) Add(Cat({what, " filter"}), r.filter.substr(at, bar - at));
          at = bar + 1;
        }
      }
      Add(Cat({what, " yes"}), r.yesText);
      Add(Cat({what, " no"}), r.noText);
      for (const std::string* s : {&r.texts.ok, &r.texts.cancel, &r.texts.yes, &r.texts.no, &r.texts.open,
                                   &r.texts.save, &r.texts.lookIn, &r.texts.fileName, &r.texts.fileType}) {
        Add(Cat({what, " standard button or label"}), *s);
      }
    }
  }
  void Add(const std::string& where, const std::string& text) {
    if (!text.empty()) shown.insert({text, where});
  }

  // What is left of `text` once the table's texts, the names that are the
  // same in every language and the file names are taken out: only digits,
  // blanks and punctuation may stay.
  std::string Foreign(std::string text) const {
    text = WithoutElementNames(text);
    std::vector<std::string> known;
    for (const auto& [key, unmasked] : G().languageTable) {
      const std::string value = WithoutElementNames(unmasked);
      // "%1" and the like stand for a number or a name: the pieces around them count.
      std::size_t from = 0;
      for (std::size_t i = 0; i <= value.size(); ++i) {
        const bool mark =
            i + 1 < value.size() && value[i] == '%' && std::isdigit(static_cast<unsigned char>(value[i + 1]));
        if (!mark && i < value.size()) continue;
        if (i > from) known.push_back(value.substr(from, i - from));
        from = i + 2;
        ++i;
      }
    }
    for (const char* same : {"Colvaro",
                             "English",
                             "Français",
                             "Untitled",
                             "Layer1",
                             "Opac",
                             "Diff",
                             "Rot",
                             "Coords",
                             "Zoom",
                             "xxx",
                             "Ctrl",
                             "Shift",
                             "shift",
                             "Alt",
                             "alt",
                             "Esc",
                             "Tab",
                             "Backspace",
                             "there.ora",
                             "alone.cvd",
                             "alone.ora",
                             "brush\\brushAnim1\\"}) {
      known.emplace_back(same);
    }
    // The zip library's own words, which a reason quotes as they are.
    for (const char* library : {"Not a zip archive", "unclosed token"}) known.emplace_back(library);
    for (int mode = 0; mode < kBlendModeCount; ++mode) known.emplace_back(BlendModeName(mode));
    known.push_back(Folder().string());
    // The walk's own file names, and the names of stack.xml's elements.
    known.insert(known.end(), fileNames.begin(), fileNames.end());
    known.emplace_back("a.png");
    // The painter's own names: the presets', the brush files'.
    for (const BrushPreset& p : Presets()) known.push_back(p.name);
    known.emplace_back("brush");
    known.push_back(G().versionText);
    std::sort(known.begin(), known.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& k : known) {
      std::string out;
      for (std::size_t at = 0;;) {
        const std::size_t found = text.find(k, at);
        out.append(text, at, found == std::string::npos ? std::string::npos : found - at);
        if (found == std::string::npos) break;
        out.push_back(' ');
        at = found + k.size();
      }
      text.swap(out);
    }
    // Words are what is left; a single ASCII letter is a key's name ("Ctrl+Z") or a colour channel ("R : 0").
    std::string left, word;
    for (std::size_t i = 0; i <= text.size(); ++i) {
      const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
      if (c >= 0x80 || std::isalpha(c)) {
        word += static_cast<char>(c);
        continue;
      }
      if (word.size() > 1 || (word.size() == 1 && static_cast<unsigned char>(word[0]) >= 0x80)) left += word + " ";
      word.clear();
    }
    return left;
  }

  // Opening `path` through File > Open.
  void OpenThroughChooser(const std::filesystem::path& path) {
    fileNames.insert(path.filename().string());
    tk->answers.push_back(Accept(path.string()));
    Command(21);
  }
  void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

  // The boxes, notices and reasons that come of files, settings, the
  // command line and the machine rather than of a menu: each row brings its
  // texts up and names the keys it must have shown.
  std::vector<Trigger> Triggers() {
    const std::string png = LayerPng();
    return {
        {"a file that is not there",
         {"box_openFailed", "file_noSuchFile"},
         [this] { OpenThroughChooser(Folder() / "gone.ora"); }},
        {"a folder",
         {"file_isFolder"},
         [this] {
           std::filesystem::create_directories(Folder() / "folder.ora");
           OpenThroughChooser(Folder() / "folder.ora");
         }},
        {"a named pipe",
         {"file_notRegular"},
         [this] {
           ASSERT_EQ(::mkfifo((Folder() / "pipe.ora").c_str(), 0600), 0);
           OpenThroughChooser(Folder() / "pipe.ora");
         }},
        {"a zip archive that is not OpenRaster",
         {"ora_notOra"},
         [this] {
           WriteFile(Folder() / "other.ora", Archive({{"mimetype", "application/zip"}, {"stack.xml", "<image/>"}}));
           OpenThroughChooser(Folder() / "other.ora");
         }},
        {"an archive without stack.xml",
         {"ora_noStackXml"},
         [this, png] {
           WriteFile(Folder() / "nostack.ora", Archive({{"data/a.png", png}}));
           OpenThroughChooser(Folder() / "nostack.ora");
         }},
        {"a size that is not a whole number",
         {"ora_notWhole"},
         [this] {
           WriteFile(Folder() / "h.ora", Archive({{"stack.xml", "<image w=\"2\" h=\"1e3\"><stack/></image>"}}));
           OpenThroughChooser(Folder() / "h.ora");
         }},
        {"an offset out of range",
         {"ora_outOfRange"},
         [this] {
           WriteFile(
               Folder() / "x.ora",
               Archive({{"stack.xml", "<image w=\"2\" h=\"2\"><stack><layer x=\"9999999999\"/></stack></image>"}}));
           OpenThroughChooser(Folder() / "x.ora");
         }},
        {"a size past the largest",
         {"ora_badSize"},
         [this] {
           WriteFile(Folder() / "wide.ora", Archive({{"stack.xml", "<image w=\"9000\" h=\"2\"><stack/></image>"}}));
           OpenThroughChooser(Folder() / "wide.ora");
         }},
        {"broken XML",
         {"ora_brokenXml"},
         [this] {
           WriteFile(Folder() / "xml.ora", Archive({{"stack.xml", "<image w=\"2\" h=\"2\"><stack><layer"}}));
           OpenThroughChooser(Folder() / "xml.ora");
         }},
        {"a root that is not <image>",
         {"ora_rootNotImage"},
         [this] {
           WriteFile(Folder() / "root.ora", Archive({{"stack.xml", "<stack/>"}}));
           OpenThroughChooser(Folder() / "root.ora");
         }},
        {"a document type",
         {"ora_doctype"},
         [this] {
           WriteFile(Folder() / "doctype.ora", Archive({{"stack.xml", "<!DOCTYPE image><image w=\"2\" h=\"2\"/>"}}));
           OpenThroughChooser(Folder() / "doctype.ora");
         }},
        {"a missing layer picture",
         {"ora_layerMissing"},
         [this] {
           WriteFile(Folder() / "missing.ora",
                     Archive({{"stack.xml", "<image w=\"2\" h=\"2\"><stack><layer src=\"a.png\"/></stack></image>"}}));
           OpenThroughChooser(Folder() / "missing.ora");
         }},
        {"an entry name that leaves the archive",
         {"ora_nameLeaves"},
         [this, png] {
           WriteFile(Folder() / "climb.ora", Archive({{"stack.xml", "<image w=\"2\" h=\"2\"/>"}, {"../a.png", png}}));
           OpenThroughChooser(Folder() / "climb.ora");
         }},
        {"a blend mode the program does not have",
         {"box_otherBlend"},
         [this, png] {
           WriteFile(Folder() / "blend.ora",
                     Archive({{"stack.xml",
                               "<image w=\"2\" h=\"2\"><stack><layer src=\"a.png\" composite-op=\"krita:grain_merge\"/>"
                               "</stack></image>"},
                              {"a.png", png}}));
           OpenThroughChooser(Folder() / "blend.ora");
         }},
        {"colvaro.ini values that cannot be used",
         {"msg_settingIgnored"},
         [this] {
           const std::string saved = AppSettingsPath();
           SetAppSettingsPath((Folder() / "colvaro.ini").string());
           WriteFile(Folder() / "colvaro.ini", "[colvaro]\r\nundo_memory_mib = abc\r\nrecovery_seconds = 3\r\n");
           fileNames.insert({"undo_memory_mib", "recovery_seconds", "abc"});  // what the file says
           ReadAppSettings();
           ShowIgnoredSettings();
           Note(*tk);
           SetAppSettingsPath(saved);
           ResetAppSettings();
         }},
        {"the help window that cannot be shown",
         {"HelpNotShown"},
         [this] {
           tk->helpWindowWorks = false;
           fileNames.insert("help/colvaro.html");
           Command(162);
           Command(163);
           tk->helpWindowWorks = true;
         }},
        {"the version", {"VersionNoUpdateCheck"}, [this] { Command(161); }},
        {"an empty clipboard",
         {"msg_noClipboardImage"},
         [this] {
           tk->clipboard.reset();
           Command(43);
           Note(*tk);
         }},
        {"a clipboard picture too large",
         {"msg_clipboardImageTooLarge"},
         [this] {
           tk->clipboardTooLarge = true;
           Command(43);
           tk->clipboardTooLarge = false;
         }},
        {"an opacity typed in the field",
         {"tip_opacity"},
         [this] {
           tk->SetGadgetText(ctl::kLayerOpacityField, "abc");
           Control(ctl::kLayerOpacityField, kEventReturn);
         }},
        {"a recovery copy that cannot be written",
         {"rec_title", "rec_failed", "rec_unprotected", "rec_failedStatus"},
         [this] {
           const char* old = std::getenv("XDG_STATE_HOME");
           const std::string saved = old ? old : "";
           ::setenv("XDG_STATE_HOME", (Folder() / "state").c_str(), 1);
           AppSet().recoverySeconds = 300;
           EndRecovery();
           ShowRecoveryResult({true, "", ""});                                  // no run of failures from before
           std::filesystem::create_directories(RecoveryPath(CurrentSerial()));  // a folder where the copy goes
           fileNames.insert(RecoveryPath(CurrentSerial()));
           CurrentDocument().modified = true;
           TickRecoveryCopy(0);
           TickRecoveryCopy(300000);
           WaitForRecovery();
           TickRecoveryCopy(300001);
           Note(*tk);
           EndRecovery();
           ShowRecoveryResult({true, "", ""});
           std::filesystem::remove(RecoveryPath(CurrentSerial()));
           ResetAppSettings();
           if (saved.empty()) {
             ::unsetenv("XDG_STATE_HOME");
           } else {
             ::setenv("XDG_STATE_HOME", saved.c_str(), 1);
           }
         }},
    };
  }

  std::set<std::pair<std::string, std::string>> shown;  // text, where it was seen
  std::set<std::string> fileNames;                      // of the files the walk opens
};

TEST_P(InterfaceTextsTest, EveryTextShownComesFromTheLanguagesTable) {
  std::ofstream(Folder() / "there.ora") << "not an archive";
  std::ofstream(Folder() / "alone.cvd") << "; Fichier colvaro\r\nNb_layer = 0\r\n";
  Note(*tk);  // the main window

  // The dialogs, each closed by its close box once noted.
  for (MenuItemNumber command : {20, 118, 146, 81, 82, 83, 182, 183, 184, 185, 186, 188}) {
    CommandWithDialogs(command);
  }
  // The New Document and size dialogs refuse a size out of range.
  const auto badSize = [](ControlNumber field, WindowNumber w) {
    return [field, w](GuardedToolkit& t) {
      t.SetGadgetText(field, "0");
      return std::vector<Event>{Click(ctl::kDialogOk, w)};
    };
  };
  CommandWithDialogs(20, badSize(1116, win::kNewDocument));
  CommandWithDialogs(81, badSize(1111, 81));
  Note(*tk);

  // Boxes, prompts and choosers, every one cancelled.
  for (MenuItemNumber command :
       {160, 161, 21, 22, 30, 24, 26, 32, 105, 106, 107, 111, 112, 113, 116, 117, 103, 104, kCommandSmoothing, 181}) {
    Command(command);
  }
  tk->answers.push_back(Accept("10"));  // the JPEG quality, then the chooser
  Command(25);
  // Refusals on a hidden layer: a press on the canvas, Cut, an adjustment.
  CurrentDocument().layers[0].visible = 0;
  ActiveLayer()->visible = 0;
  Command(44);
  Command(182);
  Press(WindowXOf(5), WindowYOf(5));
  Release();
  CurrentDocument().layers[0].visible = 1;
  ActiveLayer()->visible = 1;
  // The mask commands' refusals: none to apply, one already there; then the stack as it was.
  Command(333);
  Control(ctl::kMaskButton);
  Command(332);
  Command(334);
  CurrentDocument().modified = false;  // the opens below take its place as they would an untouched document's
  // Opening what cannot be opened; a file the Save As would replace.
  tk->answers.push_back(Accept((Folder() / "there.ora").string()));
  Command(21);
  tk->answers.push_back(Accept((Folder() / "alone.cvd").string()));
  Command(21);
  tk->answers.push_back(Accept((Folder() / "there.ora").string()));
  Command(30);
  const std::vector<Trigger> triggers = Triggers();
  for (const Trigger& trigger : triggers) {
    trigger.run();
    Note(*tk);
  }
  // Quitting with changes asks first: with several documents open, naming
  // the unsaved ones; with one, the plain question.
  for (std::size_t i = 0; i < DocumentCount(); ++i) DocumentAt(i).modified = true;
  ASSERT_GT(DocumentCount(), 1u);
  Command(23);
  Note(*tk);
  while (DocumentCount() > 1) CloseDocumentAt(0);
  CurrentDocument().modified = true;
  Command(23);
  Note(*tk);

  for (const auto& [text, where] : shown) {
    EXPECT_EQ(Foreign(text), "") << GetParam() << ": " << where << " shows \"" << text << "\"";
  }
  // Nothing of the walk was missed: the boxes the table names were all seen.
  std::set<std::string> texts;
  for (const auto& [text, where] : shown) texts.insert(text);
  const auto seen = [&texts](const char* key) {
    const std::string piece = LongestPiece(LookUpText(key));
    return std::any_of(texts.begin(), texts.end(),
                       [&piece](const std::string& t) { return t.find(piece) != std::string::npos; });
  };
  for (const Trigger& trigger : triggers) {
    for (const char* key : trigger.keys) {
      EXPECT_TRUE(seen(key)) << GetParam() << ": " << trigger.what << " never showed " << key;
    }
  }
  for (const char* key :
       {"dlg_newTitle", "dlg_fill", "adj_black", "adj_shadows", "about_title", "box_replace", "box_noDraw",
        "box_quitUnsaved", "doc_quitUnsaved", "doc_quitAsk", "box_newSize", "pr_jpg", "pr_smooth", "ch_openTitle",
        "ch_pictures", "tip_opacity", "dlg_keepRatio", "box_needTwoLayers"}) {
    bool seen = false;
    for (const std::string& t : texts) seen = seen || t.find(LookUpText(key).substr(0, 8)) != std::string::npos;
    EXPECT_TRUE(seen) << GetParam() << ": the walk never showed " << key;
  }
  if (std::string(GetParam()) == "fr") {
    // The French interface shows the texts exactly as the program has always given them.
    for (const char* verbatim : {"Nouveau Document",
                                 "Nom :",
                                 "Largeur : ",
                                 "Hauteur : ",
                                 "Résolution : ",
                                 "Taille : ",
                                 "Mode : ",
                                 "Remplir avec :",
                                 "Blanc",
                                 "Couleur d'arrière-plan",
                                 "Couleur d'avant-plan",
                                 "Annuler",
                                 "Ok",
                                 "922 Ko",
                                 "Brush Animated",
                                 "Dossier: ",
                                 "Preview Animé",
                                 "Lecture Random",
                                 "Propriétés",
                                 "Nbre D'images : ",
                                 "Vitesse : ",
                                 "Preference",
                                 "A propos",
                                 "Erreur",
                                 "Layer Error",
                                 "Infos",
                                 "Oui",
                                 "Non",
                                 "Impossible to draw, your layer is not visible or locked",
                                 "Noir :",
                                 "Hautes lumières",
                                 "Le dessin a des modifications non enregistrées. Quitter sans enregistrer ?",
                                 "Sauvegarder",
                                 "Enregistrer",
                                 "Recherche",
                                 "Compression",
                                 "Définir la qualité de l'image (0 à 10)",
                                 "Opacité",
                                 "Ouvrir",
                                 "Gen",
                                 "Dyn",
                                 "Coul",
                                 "Channels"}) {
      EXPECT_EQ(texts.count(verbatim), 1u) << "French interface: \"" << verbatim << "\" not shown as such";
    }
  } else {
    for (const char* english : {"Error", "Cancel", "Yes", "No", "New Document", "OK", "922 KB"}) {
      EXPECT_EQ(texts.count(english), 1u) << "English interface: \"" << english << "\" not shown";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, InterfaceTextsTest, ::testing::Values("eng", "fr"));

}  // namespace
}  // namespace colvaro::testing
