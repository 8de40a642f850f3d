#include "app/language.h"

#include <array>
#include <string_view>

#include "app/global_state.h"
#include "platform/settings_file.h"

namespace colvaro {
namespace {

// One caption: its group and key in the language file, the key the program
// looks it up by, and the English text used when the file does not give one.
struct LanguageEntry {
  std::string_view group;
  std::string_view fileKey;
  std::string_view tableKey;
  std::string_view defaultText;
};

// In the order the file is read: group by group, entry by entry.
constexpr std::array<LanguageEntry, 127> kLanguageEntries = {{
    {"menutop", "0", "File", "File"},
    {"menutop", "1", "Edit", "Edit"},
    {"menutop", "2", "View", "View"},
    {"menutop", "3", "Images", "Images"},
    {"menutop", "5", "Tools", "Tools"},
    {"menutop", "6", "Parameters", "Parameters"},
    {"menutop", "7", "Interface", "Interface"},
    {"menutop", "8", "Window", "Window"},
    {"menutop", "9", "Help", "Help"},

    {"1", "1", "New", "New"},
    {"1", "2", "Open", "Open"},
    {"1", "Recent", "Recent", "Recent"},
    {"1", "RecentEmpty", "RecentEmpty", "(none)"},
    {"1", "3", "Import", "Import"},
    {"1", "3_1", "Imp_img_layer", "Import an Image on the layer"},
    {"1", "3_2", "Imp_preset", "Import a brush preset"},
    {"1", "3_3", "Imp_swatch", "Import a swatch"},
    {"1", "6", "Export", "Export"},
    {"1", "6_1", "Exp_img_jpg", "Export the image as jpg"},
    {"1", "6_2", "Exp_img_png", "Export the image as png"},
    {"1", "6_3", "Exp_lay_png", "Export the layer as png"},
    {"1", "5", "Save", "Save"},
    {"1", "7", "SaveAs", "Save As.."},
    {"1", "8", "Quit", "Quit"},

    {"2", "1", "Undo", "Undo"},
    {"2", "2", "Redo", "Redo"},
    {"2", "4", "Copy", "Copy"},
    {"2", "5", "Past", "Past"},
    {"2", "3", "Cut", "Erase"},

    {"3", "ResetView", "Reset", "Reset The View"},
    {"3", "4", "CenterView", "Center The View"},
    {"3", "2", "Zoom+", "Zoom +"},
    {"3", "3", "Zoom-", "Zoom -"},
    {"3", "9", "Measure", "Measure"},
    {"3", "10", "Mark", "Mark"},
    {"3", "11", "Grid", "Grid"},

    {"4", "ImageSize", "ImageSize", "Size of the image"},
    {"4", "CanvasSize", "CanvasSize", "Size of the canvas"},
    {"4", "Mode", "Mode", "Mode"},
    {"4", "RGB", "RGB", "RGB"},
    {"4", "ResizeImage", "ResizeImage", "Resize the image"},

    {"5", "1", "Newlayer", "Add a new layer"},
    {"5", "2", "Suplayer", "Delete the activ layer"},
    {"5", "3", "Masklayer", "Add a layer mask"},
    {"5", "4", "Reglayer", "Add a n Adjustement layer"},
    {"5", "5", "Adjustlayer", "Adjustement layer"},
    {"5", "5_1", "AdL_level", "Level"},
    {"5", "5_2", "AdL_light", "Light/contraste"},
    {"5", "5_3", "AdL_satur", "Saturation"},
    {"5", "5_4", "AdL_balcol", "Color balance"},
    {"5", "5_5", "AdL_blur", "Blur"},
    {"5", "5_6", "AdL_neg", "Negative"},
    {"5", "5_7", "AdL_pixeliz", "Pixelisation"},
    {"5", "6", "Layerdown", "Move the Layer down"},
    {"5", "7", "Layerup", "Move the Layer Up"},
    {"5", "8_1", "P_l_opac", "Opacity"},
    {"5", "8_2", "P_l_preservTra", "Keep the transparency"},

    {"6", "1", "Line", "Line"},
    {"6", "1_1", "SimpleLine", "Simple Line"},
    {"6", "1_2", "ThickLine", "Thick Line"},
    {"6", "1_3", "SpeedLine", "Speed Line"},
    {"6", "1_4", "RadialLine", "Radial Line"},
    {"6", "2", "GeomShape", "Shapes"},
    {"6", "2_1", "Sh_circle", "Circle"},
    {"6", "2_2", "Sh_circle_outline", "Circle outlined"},
    {"6", "2_3", "Sh_box", "Box"},
    {"6", "2_4", "Sh_boxround", "Rounded Box"},
    {"6", "2_5", "Sh_boxoutline", "Box Outlined"},
    {"6", "3", "CustomShape", "CustomShapes"},
    {"6", "CSh_no", "CSh_no", "-----"},
    {"6", "4_1", "BrushCircle", "Brush Circle"},
    {"6", "4_2", "BrushCustom", "Brush Custom"},
    {"6", "4_3", "BrushLine", "Brush line"},
    {"6", "5_1", "T_eraserCircle", "Eraser Circle"},
    {"6", "5_2", "T_eraserBrush", "Eraser Brush"},

    {"7", "1", "P_random", "Random"},
    {"7", "1_1", "P_r_size", "Random Size"},
    {"7", "1_2", "P_r_rot", "Random Rotation"},
    {"7", "1_5", "P_r_dif", "Random Scatter"},
    {"7", "2", "P_brush", "Brush Aspect"},
    {"7", "2_1", "P_b_dif", "Scatter"},
    {"7", "2_2", "P_b_space", "Brush Space"},
    {"7", "2_3", "P_b_alpha", "Transparence"},
    {"7", "2_4", "P_b_color", "Color"},
    {"7", "2_5", "P_b_anim", "Brush animated"},
    {"7", "3", "P_size", "Size of the brush"},
    {"7", "3_1", "P_s_size", "General Size"},
    {"7", "3_2", "P_s_w", "Width of the brush"},
    {"7", "3_3", "P_s_h", "Height of the brush"},
    {"7", "3_4", "P_s_min", "Minimum Size of the brush"},
    {"7", "4_1", "P_Nextb", "Next Brush"},
    {"7", "4_2", "P_prevb", "Previous Brush"},
    {"7", "5_1", "P_wc_Mix", "Blend mix"},
    {"7", "5_2", "P_wc_visco", "Viscosity"},
    {"7", "6_1", "P_press_size", "Pressure: size"},
    {"7", "6_2", "P_press_alpha", "Pressure: opacity"},
    {"7", "6_3", "P_smooth", "Smoothing"},

    {"9", "Pref", "Pref", "Preferences"},

    {"10", "4", "About", "About"},
    {"10", "1", "Maj", "Update"},
    {"10", "2", "HelpChm", "Help (html)"},
    {"10", "3", "HelpTxt", "Help (txt)"},

    {"Panel", "Layers", "Layers", "Layers"},
    {"Panel", "Swatch", "Swatch", "Swatch"},
    {"Panel", "Options", "Options", "Options"},
    {"Panel", "Infos", "Infos", "Infos"},
    {"Panel", "Brush", "Brush", "Brush"},
    {"Panel", "Preset", "Preset", "Preset"},
    {"Panel", "Roughboard", "Roughboard", "RoughBooard"},

    {"General", "1", "SizeDoc", "Size of the document"},
    {"General", "3", "Ed_rand", "Random"},
    {"General", "3_1", "Ed_r_siz", "Size"},
    {"General", "3_2", "Ed_r_rot", "Rotation"},
    {"General", "3_3", "Ed_r_tra", "Opacity"},
    {"General", "3_4", "Ed_r_dif", "Scatter"},
    {"General", "3_5", "Ed_r_col", "Color"},
    {"General", "3_6", "Ed_r_mix", "Blend (mix)"},
    {"General", "5_1", "Lang", "Langage"},

    {"Message", "1", "msg_notImplemented", "Not Implemented"},
    {"Message", "Exporting", "msg_exporting", "Exporting"},
    {"Message", "Exported", "msg_exported", "Exported"},
    {"Message", "NoClipboardImage", "msg_noClipboardImage", "The clipboard holds no picture"},

    {"button", "1_1", "Btn_ok", "Ok"},
    {"button", "1_2", "Btn_cancel", "Cancel"},

    {"Paste", "TooLarge", "msg_clipboardImageTooLarge",
     "The clipboard's picture is too large (at most 16384 pixels a side)"},

    {"HelpWindow", "NotShown", "HelpNotShown", "The help page cannot be shown here. You can open it yourself:"},
    {"HelpWindow", "Version", "VersionNoUpdateCheck",
     "This is Colvaro %1. The program does not look for newer versions by itself."},
}};

}  // namespace

void LoadLanguageTable() {
  LanguageTable& table = G().languageTable;
  table = LanguageTable{};
  table.reserve(512);

  // A missing file is no error: every entry then keeps its English text.
  SettingsFile file;
  const bool open = file.Open("txt\\lang\\" + G().languageCode + ".ini", SettingsFile::MarkedText::kLatin1);
  std::string_view group;
  for (const LanguageEntry& entry : kLanguageEntries) {
    if (open && entry.group != group) {
      group = entry.group;
      file.SelectGroup(std::string(group));
    }
    std::string text(entry.defaultText);
    if (open) text = file.ReadString(std::string(entry.fileKey), text);
    table[std::string(entry.tableKey)] = std::move(text);
  }
  file.Close();
}

std::string LookUpText(const std::string& key) { return G().languageTable.try_emplace(key).first->second; }

}  // namespace colvaro
