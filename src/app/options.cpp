#include "app/options.h"

#include <cstdint>
#include <string>

#include "app/app_settings.h"
#include "app/file_errors.h"
#include "app/global_state.h"
#include "app/language.h"
#include "document/workspace.h"
#include "platform/atomic_file.h"
#include "platform/settings_file.h"
#include "platform/toolkit.h"

namespace colvaro {
namespace {

std::string& OptionsPathValue() {
  static std::string path = "options.ini";
  return path;
}
constexpr std::int16_t kFallbackDocumentSide = 2000;

// `reason`, when given, on a line of its own.
void ShowWriteFailure(const std::string& reason = "") {
  Tk().MessageRequester(LookUpText("box_error"),
                        LookUpText("box_prefWrite") + (reason.empty() ? "" : "\n(" + reason + ")"),
                        MessageIcon::kError);
}

}  // namespace

void ReadOptions() {
  SettingsFile file;
  if (!file.Open(OptionsPath())) {
    Tk().MessageRequester(LookUpText("box_error"), LookUpText("box_prefRead"), MessageIcon::kError);
    return;
  }
  GlobalState& g = G();
  // Every integer keeps the low bits that fit its field.
  file.SelectGroup("general");
  g.languageCode = file.ReadString("lang", "fr");
  g.colorFG = static_cast<Color>(file.ReadInteger("Color_FG", 0));
  g.colorBG = static_cast<Color>(file.ReadInteger("Color_BG", 16777215));
  CurrentDocument().width = static_cast<std::int16_t>(file.ReadInteger("doc_w", 2000));
  CurrentDocument().height = static_cast<std::int16_t>(file.ReadInteger("doc_h", 2000));

  file.SelectGroup("brush");
  g.brushDirectory = file.ReadString("brush_directory", "brush\\quillmor");
  g.brushIndex = static_cast<std::int16_t>(file.ReadInteger("brush", 1));
  g.brushSpace = static_cast<std::int16_t>(file.ReadInteger("space", 0));
  g.brushSize = static_cast<std::uint16_t>(file.ReadInteger("size", 1));
  g.brushAlpha = static_cast<std::uint8_t>(file.ReadInteger("transparence", 255));
  g.tool = static_cast<Tool>(static_cast<std::uint8_t>(file.ReadInteger("tool", 1)));
  g.sizeMinPercent = static_cast<std::int8_t>(file.ReadInteger("size_mini", 50));
  g.viscosity = static_cast<std::int16_t>(file.ReadInteger("viscosity", 1));
  g.mixRate = static_cast<std::int32_t>(file.ReadInteger("mix", 15));
  g.mixFactor = static_cast<float>(g.mixRate) / 100.0f;
  g.mixEnabled = static_cast<std::int8_t>(file.ReadInteger("mix_ok", 1));
  g.brushWidthPercent = static_cast<std::int8_t>(file.ReadInteger("sizeW", 100));
  g.brushHeightPercent = static_cast<std::int8_t>(file.ReadInteger("sizeH", 100));
  file.Close();
}

bool WriteOptions(int* errorNumber) {
  SettingsFile file;
  if (!file.Open(OptionsPath())) {
    ShowWriteFailure();
    return true;
  }
  const GlobalState& g = G();
  file.SelectGroup("general");
  file.WriteString("lang", g.languageCode);
  file.WriteString("version", g.versionText.substr(0, 5));
  // The colour fields are 32-bit values written, like every integer, in signed decimal.
  file.WriteInteger("Color_FG", static_cast<std::int32_t>(g.colorFG));
  file.WriteInteger("Color_BG", static_cast<std::int32_t>(g.colorBG));

  file.SelectGroup("brush");
  file.WriteString("brush_directory", g.brushDirectory);
  file.WriteInteger("brush", g.brushIndex);
  file.WriteInteger("space", g.brushSpace);
  file.WriteInteger("size", g.brushSize);
  file.WriteInteger("sizeW", g.brushWidthPercent);
  file.WriteInteger("sizeH", g.brushHeightPercent);
  file.WriteInteger("transparence", g.brushAlpha);
  file.WriteInteger("tool", static_cast<int>(g.tool));
  file.WriteInteger("size_mini", g.sizeMinPercent);
  file.WriteInteger("viscosity", g.viscosity);
  file.WriteInteger("mix_ok", g.mixEnabled);
  file.WriteInteger("mix", g.mixRate);
  // A read-only file stays as it is, without a word.
  return file.Close(errorNumber) || IsReadOnlyFile(OptionsPath());
}

void WriteSettingsAtExit() {
  int optionsWhy = 0, appWhy = 0;
  const bool options = WriteOptions(&optionsWhy);
  const bool app = WriteAppSettings(&appWhy) || IsReadOnlyFile(AppSettingsPath());
  if (!options || !app) ShowWriteFailure(FileErrorText(options ? appWhy : optionsWhy));
}

const std::string& OptionsPath() { return OptionsPathValue(); }
void SetOptionsPath(const std::string& path) { OptionsPathValue() = path; }

bool SanitizeDocumentSize() {
  const auto valid = [](int side) { return side >= 1 && side <= kMaxDocumentSide; };
  if (valid(CurrentDocument().width) && valid(CurrentDocument().height)) return false;
  CurrentDocument().width = kFallbackDocumentSide;
  CurrentDocument().height = kFallbackDocumentSide;
  return true;
}

}  // namespace colvaro
