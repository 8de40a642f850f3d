/*
 * Builds the table of interface texts from a fixed list of captions and the chosen language's
 * file, and hands out single texts by key. LoadLanguageTable walks the list once, takes each
 * caption from the file or keeps the English one, stores it in the GlobalState and passes a few on
 * to the toolkit. The first LookUpText reads that shared table and loads it when it is empty; the
 * second calls the first and puts values in the place of numbered marks. The language code has to
 * be set before the table is loaded, since it names the file.
 */
#include "app/language.h"

#include <array>
#include <string_view>

#include "app/global_state.h"
#include "platform/settings_file.h"
#include "platform/toolkit.h"

namespace colvaro {
namespace {

// One caption: its group and key in the language file, the key the program
// looks it up by, and the English text used when the file does not give one.
struct LanguageEntry {
  // The section of the language file the key is read from. LoadLanguageTable selects a section
  // whenever this differs from the entry before, so keeping the entries of one group together
  // means one selection for the group. A group split in two would still be read correctly, only
  // selected twice.
  std::string_view group;
  // Tells captions apart only within its group: the key "1" is "Edit" in the group "menutop",
  // "New" in the group "1" and "Undo" in the group "2". Group and key therefore belong together,
  // and moving an entry to another group makes it read another line of the language files.
  std::string_view fileKey;
  // Has to be unique over the whole list, since the table is not divided into groups: with two
  // equal keys the later entry would replace the earlier one. The program's code asks by this
  // exact spelling, as FileErrorText does with "file_noSpace", so a key renamed here has to be
  // renamed there too; otherwise the lookup gives an empty text without any error. It need not
  // resemble the caption: "Cut" stands for "Erase".
  std::string_view tableKey;
  // May hold the marks %1 to %9 for LookUpText to fill in. A mark is matched by its number and not
  // by its position, so a translation may put %2 before %1. The numbers have to agree with the
  // order in which the caller passes its values.
  std::string_view defaultText;
};

// In the order the file is read: group by group, entry by entry.
constexpr auto kLanguageEntries = std::to_array<LanguageEntry>({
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
    {"Settings", "Ignored", "msg_settingIgnored", "colvaro.ini: \"%1\" cannot be used, %2 is used instead."},

    {"Recovery", "Title", "rec_title", "Recovery copy"},
    {"Recovery", "Failed", "rec_failed", "The recovery copy of the painting cannot be written:"},
    {"Recovery", "Unprotected", "rec_unprotected",
     "Until it can be, the unsaved changes are not protected against a crash. Colvaro keeps trying."},
    {"Recovery", "FailedStatus", "rec_failedStatus", "Recovery copy not written"},
    {"Recovery", "NotOpened", "rec_notOpened", "Colvaro opens one document at a time. These files were not opened:"},
    {"Recovery", "NotOpenedMore", "rec_notOpenedMore", "Others not opened:"},

    {"Files", "NoSpace", "file_noSpace", "No space left on the disk"},
    {"Files", "ReadOnlyDisk", "file_readOnlyDisk", "Read-only file system"},
    {"Files", "Permission", "file_permission", "Permission denied"},
    {"Files", "NoSuchFile", "file_noSuchFile", "No such file or folder"},
    {"Files", "IsFolder", "file_isFolder", "This is a folder, not a file"},
    {"Files", "NotRegular", "file_notRegular", "Not a regular file (a pipe or a device)"},
    {"Files", "ReadOnly", "file_readOnly", "The file is read-only"},
    {"Files", "TooLarge", "file_tooLarge", "The file is too large"},
    {"Files", "NoMemory", "file_noMemory", "Not enough memory"},
    {"Files", "QuitUnsaved", "box_quitUnsaved", "The picture has unsaved changes. Quit without saving?"},

    {"Dialogs", "dlg_ok", "dlg_ok", "OK"},
    {"Dialogs", "dlg_cancel", "dlg_cancel", "Cancel"},
    {"Dialogs", "dlg_newTitle", "dlg_newTitle", "New Document"},
    {"Dialogs", "dlg_name", "dlg_name", "Name:"},
    {"Dialogs", "dlg_image", "dlg_image", "Picture"},
    {"Dialogs", "dlg_width", "dlg_width", "Width:"},
    {"Dialogs", "dlg_height", "dlg_height", "Height:"},
    {"Dialogs", "dlg_resolution", "dlg_resolution", "Resolution:"},
    {"Dialogs", "dlg_size", "dlg_size", "Size:"},
    {"Dialogs", "dlg_mode", "dlg_mode", "Mode:"},
    {"Dialogs", "dlg_kilo", "dlg_kilo", "KB"},
    {"Dialogs", "dlg_fill", "dlg_fill", "Fill with:"},
    {"Dialogs", "dlg_white", "dlg_white", "White"},
    {"Dialogs", "dlg_bgColor", "dlg_bgColor", "Background color"},
    {"Dialogs", "dlg_fgColor", "dlg_fgColor", "Foreground color"},
    {"Dialogs", "dlg_transparent", "dlg_transparent", "Transparent"},
    {"Dialogs", "dlg_animTitle", "dlg_animTitle", "Brush Animated"},
    {"Dialogs", "dlg_folder", "dlg_folder", "Folder:"},
    {"Dialogs", "dlg_animPreview", "dlg_animPreview", "Animated preview"},
    {"Dialogs", "dlg_randomPlay", "dlg_randomPlay", "Random playback"},
    {"Dialogs", "dlg_properties", "dlg_properties", "Properties"},
    {"Dialogs", "dlg_frames", "dlg_frames", "Number of frames:"},
    {"Dialogs", "dlg_speed", "dlg_speed", "Speed:"},
    {"Dialogs", "dlg_prefTitle", "dlg_prefTitle", "Preferences"},
    {"Dialogs", "dlg_keepRatio", "dlg_keepRatio", "Keep the proportions"},
    {"Dialogs", "dlg_anchor", "dlg_anchor", "Anchor:"},
    {"Dialogs", "dlg_px", "dlg_px", "px"},
    {"Dialogs", "adj_black", "adj_black", "Black:"},
    {"Dialogs", "adj_white", "adj_white", "White:"},
    {"Dialogs", "adj_gamma", "adj_gamma", "Gamma:"},
    {"Dialogs", "adj_light", "adj_light", "Brightness:"},
    {"Dialogs", "adj_contrast", "adj_contrast", "Contrast:"},
    {"Dialogs", "adj_saturation", "adj_saturation", "Saturation:"},
    {"Dialogs", "adj_cyanRed", "adj_cyanRed", "Cyan / Red:"},
    {"Dialogs", "adj_magentaGreen", "adj_magentaGreen", "Magenta / Green:"},
    {"Dialogs", "adj_yellowBlue", "adj_yellowBlue", "Yellow / Blue:"},
    {"Dialogs", "adj_radius", "adj_radius", "Radius:"},
    {"Dialogs", "adj_block", "adj_block", "Size:"},
    {"Dialogs", "adj_shadows", "adj_shadows", "Shadows"},
    {"Dialogs", "adj_midtones", "adj_midtones", "Midtones"},
    {"Dialogs", "adj_highlights", "adj_highlights", "Highlights"},
    {"Dialogs", "about_title", "about_title", "About"},
    {"Dialogs", "about_1", "about_1", "Colvaro is a digital painting program."},
    {"Dialogs", "about_2", "about_2",
     "It has been built since 6 July 2011 by the Colvaro team, who designed and programmed it."},
    {"Dialogs", "about_3", "about_3", "The current version is %1"},
    {"Dialogs", "about_thanks", "about_thanks", "Thanks:"},
    {"Dialogs", "about_t1", "about_t1", "- to all who tried the first versions and reported their faults"},
    {"Dialogs", "about_t2", "about_t2", "- to the artists who offered brushes and ideas"},
    {"Dialogs", "about_t3", "about_t3", "- to the authors of the free picture libraries the program uses"},
    {"Dialogs", "ver_title", "ver_title", "Version"},

    {"Boxes", "box_error", "box_error", "Error"},
    {"Boxes", "box_errorCodecs", "box_errorCodecs", "Error"},
    {"Boxes", "box_info", "box_info", "Info"},
    {"Boxes", "box_yes", "box_yes", "Yes"},
    {"Boxes", "box_no", "box_no", "No"},
    {"Boxes", "box_layerError", "box_layerError", "Layer Error"},
    {"Boxes", "box_noDraw", "box_noDraw", "Cannot draw: the layer is hidden or locked"},
    {"Boxes", "box_noErase", "box_noErase", "Cannot erase the colors: the layer is hidden or locked"},
    {"Boxes", "box_noAdjust", "box_noAdjust", "Cannot adjust the colors: the layer is hidden or locked"},
    {"Boxes", "box_discard", "box_discard", "Layers have changed since the last save. Go on without saving?"},
    {"Boxes", "box_replace", "box_replace", "The file %1 already exists. Replace it?"},
    {"Boxes", "box_fileGone", "box_fileGone", "This document no longer exists; it is taken off the list:"},
    {"Boxes", "box_layerMax", "box_layerMax", "Cannot add a layer: 255 layers at most."},
    {"Boxes", "box_needTwoLayers", "box_needTwoLayers", "This needs more than one layer."},
    {"Boxes", "box_swatchDraw", "box_swatchDraw", "Cannot draw on the picture of the color preview."},
    {"Boxes", "box_menus", "box_menus", "Cannot create the menus"},
    {"Boxes", "box_panels", "box_panels", "Cannot create the interface (container and panel gadget)"},
    {"Boxes", "box_newSize", "box_newSize", "The width and the height must be between 1 and 8192 pixels."},
    {"Boxes", "box_sizeRange", "box_sizeRange", "The width and the height go from 1 to 8192 pixels."},
    {"Boxes", "box_resizeFailed", "box_resizeFailed", "Cannot change the size of the picture"},
    {"Boxes", "box_prefWrite", "box_prefWrite", "Cannot save the preferences file"},
    {"Boxes", "box_prefRead", "box_prefRead", "Cannot load the preferences file"},
    {"Boxes", "box_docSize", "box_docSize",
     "The document size read from options.ini is not valid: each side must be between 1 and 8192 pixels. The document "
     "is therefore 2000 x 2000 pixels."},
    {"Boxes", "box_rough1", "box_rough1", "The file rb.png does not seem to be in the Swatches folder."},
    {"Boxes", "box_rough2", "box_rough2", "So a roughboard of a superb pink is made :)."},
    {"Boxes", "box_brushOpen", "box_brushOpen", "Cannot open the picture (brush)"},
    {"Boxes", "box_brushMissing", "box_brushMissing", "The picture (Brush) does not exist"},
    {"Boxes", "box_brushResize", "box_brushResize", "Cannot resize the picture (Brush)"},
    {"Boxes", "box_brushCopy", "box_brushCopy", "Cannot copy the picture (brush_copy)"},
    {"Boxes", "box_brushCopyCreate", "box_brushCopyCreate", "Cannot create the picture (brush_copy)"},
    {"Boxes", "box_previewCreate", "box_previewCreate", "Cannot create the picture (brush preview)"},
    {"Boxes", "box_previewDraw", "box_previewDraw", "Cannot draw on the picture (brush preview)"},
    {"Boxes", "box_bgCreate", "box_bgCreate", "Cannot create the picture (preview color BG)"},
    {"Boxes", "box_fgCreate", "box_fgCreate", "Cannot create the picture (preview color FG)"},
    {"Boxes", "box_bgDraw", "box_bgDraw", "Cannot draw on the picture (Color BG preview)"},
    {"Boxes", "box_fgDraw", "box_fgDraw", "Cannot draw on the picture (Color FG preview)"},
    {"Boxes", "box_window", "box_window", "Cannot open a window"},
    {"Boxes", "box_title", "box_title", "Cannot show the title"},
    {"Boxes", "box_uiImage", "box_uiImage", "Cannot open the picture %1"},
    {"Boxes", "box_codecs", "box_codecs", "The picture decoders could not be loaded"},
    {"Boxes", "box_keyboard", "box_keyboard", "The keyboard could not be set up"},
    {"Boxes", "box_bgTile", "box_bgTile", "Cannot load the picture (bg\\bg1.jpg)"},
    {"Boxes", "box_openFailed", "box_openFailed", "Cannot open the document:"},
    {"Boxes", "box_cvdNoPixels", "box_cvdNoPixels",
     "The file %1 describes layers without their pixels, and no picture was found beside it:"},
    {"Boxes", "box_otherBlend", "box_otherBlend",
     "%1 layer(s) used a blend mode Colvaro does not know: they are opened in normal mode."},
    {"Boxes", "box_writeFailed", "box_writeFailed", "Cannot write the file:"},
    {"Boxes", "box_loadFailed", "box_loadFailed", "Cannot load the picture:"},
    {"Boxes", "box_recover1", "box_recover1", "Colvaro did not end normally. A copy of the painting of %1 was kept."},
    {"Boxes", "box_recover2", "box_recover2", "Restore it?"},
    {"Boxes", "box_recoverTime", "box_recoverTime", "%d/%m/%Y at %H:%M"},
    {"Boxes", "box_restoreFailed", "box_restoreFailed", "Cannot restore the painting:"},

    {"Prompts", "pr_alphaTitle", "pr_alphaTitle", "Opacity"},
    {"Prompts", "pr_alpha", "pr_alpha", "Opacity of the brush"},
    {"Prompts", "pr_sizeTitle", "pr_sizeTitle", "Size"},
    {"Prompts", "pr_size", "pr_size", "Size of the brush"},
    {"Prompts", "pr_mixTitle", "pr_mixTitle", "Mix"},
    {"Prompts", "pr_mix", "pr_mix", "Blend rate (max 100)"},
    {"Prompts", "pr_viscoTitle", "pr_viscoTitle", "Viscosity"},
    {"Prompts", "pr_visco", "pr_visco", "Viscosity rate"},
    {"Prompts", "pr_minTitle", "pr_minTitle", "Minimum size"},
    {"Prompts", "pr_min", "pr_min", "Minimum size of the brush (in %)"},
    {"Prompts", "pr_widthTitle", "pr_widthTitle", "Width"},
    {"Prompts", "pr_width", "pr_width", "Set the width of the brush"},
    {"Prompts", "pr_heightTitle", "pr_heightTitle", "Height"},
    {"Prompts", "pr_height", "pr_height", "Set the height of the brush"},
    {"Prompts", "pr_scatterTitle", "pr_scatterTitle", "Scatter"},
    {"Prompts", "pr_scatter", "pr_scatter", "Scatter of the dabs (in % of the size, max 100)"},
    {"Prompts", "pr_spaceTitle", "pr_spaceTitle", "Spacing"},
    {"Prompts", "pr_space", "pr_space", "Spacing of the dabs (in % of the size)"},
    {"Prompts", "pr_smoothTitle", "pr_smoothTitle", "Smoothing"},
    {"Prompts", "pr_smooth", "pr_smooth", "Smoothing of the stroke (0 to 100)"},
    {"Prompts", "pr_jpgTitle", "pr_jpgTitle", "Compression"},
    {"Prompts", "pr_jpg", "pr_jpg", "Set the quality of the picture (0 to 10)"},

    {"Choosers", "ch_openTitle", "ch_openTitle", "Open"},
    {"Choosers", "ch_saveTitle", "ch_saveTitle", "Save"},
    {"Choosers", "ch_exportTitle", "ch_exportTitle", "Export"},
    {"Choosers", "ch_importTitle", "ch_importTitle", "Find a picture"},
    {"Choosers", "ch_documents", "ch_documents", "Colvaro (*.ora, *.cvd)"},
    {"Choosers", "ch_cvd", "ch_cvd", "Colvaro (.cvd)"},
    {"Choosers", "ch_ora", "ch_ora", "OpenRaster (.ora)"},
    {"Choosers", "ch_jpg", "ch_jpg", "JPG pictures"},
    {"Choosers", "ch_png", "ch_png", "PNG pictures"},
    {"Choosers", "ch_pictures", "ch_pictures", "Picture files"},
    {"Choosers", "ch_lookIn", "ch_lookIn", "Look in:"},
    {"Choosers", "ch_fileName", "ch_fileName", "File name:"},
    {"Choosers", "ch_fileType", "ch_fileType", "Files of type:"},
    {"Choosers", "ch_open", "ch_open", "Open"},
    {"Choosers", "ch_save", "ch_save", "Save"},
    {"Choosers", "ch_cancel", "ch_cancel", "Cancel"},
    {"Choosers", "ch_ok", "ch_ok", "OK"},

    {"Tips", "tip_new", "tip_new", "New"},
    {"Tips", "tip_open", "tip_open", "Open"},
    {"Tips", "tip_save", "tip_save", "Save"},
    {"Tips", "tip_opacity", "tip_opacity", "Opacity"},
    {"Tips", "tip_blend", "tip_blend", "Layer Blend mode"},
    {"Tips", "tab_gen", "tab_gen", "Gen"},
    {"Tips", "tab_dyn", "tab_dyn", "Dyn"},
    {"Tips", "tab_col", "tab_col", "Col"},
    {"Tips", "tab_channels", "tab_channels", "Channels"},
    {"Tips", "hint_down", "hint_down", "Ctrl+Down"},
    {"Tips", "hint_up", "hint_up", "Ctrl+Up"},

    {"Paste", "TooLarge", "msg_clipboardImageTooLarge",
     "The clipboard's picture is too large (at most 16384 pixels a side)"},

    {"HelpWindow", "NotShown", "HelpNotShown", "The help page cannot be shown here. You can open it yourself:"},
    {"HelpWindow", "Version", "VersionNoUpdateCheck",
     "This is Colvaro %1. The program does not look for newer versions by itself."},

    {"Ora", "ora_notWhole", "ora_notWhole", "in stack.xml, %1=\"%2\" of <%3> is not a whole number"},
    {"Ora", "ora_outOfRange", "ora_outOfRange", "in stack.xml, %1=\"%2\" of <%3> is out of range"},
    {"Ora", "ora_rootNotImage", "ora_rootNotImage", "the root element is not <image>"},
    {"Ora", "ora_tooManyLayers", "ora_tooManyLayers", "too many layers"},
    {"Ora", "ora_doctype", "ora_doctype", "stack.xml declares a document type"},
    {"Ora", "ora_brokenXml", "ora_brokenXml", "broken stack.xml: %1"},
    {"Ora", "ora_noImage", "ora_noImage", "stack.xml has no <image>"},
    {"Ora", "ora_noMemory", "ora_noMemory", "out of memory"},
    {"Ora", "ora_notOra", "ora_notOra", "not an OpenRaster file"},
    {"Ora", "ora_noStackXml", "ora_noStackXml", "no stack.xml: not an OpenRaster file"},
    {"Ora", "ora_stackXmlUnreadable", "ora_stackXmlUnreadable", "stack.xml cannot be read"},
    {"Ora", "ora_badSize", "ora_badSize", "the picture's size is not between 1 and %1 pixels a side"},
    {"Ora", "ora_tooLarge", "ora_tooLarge", "the document is too large to open"},
    {"Ora", "ora_layerMissing", "ora_layerMissing", "the layer picture \"%1\" is missing"},
    {"Ora", "ora_layerUnreadable", "ora_layerUnreadable", "the layer picture \"%1\" cannot be read"},
    {"Ora", "ora_layerBroken", "ora_layerBroken", "the layer picture \"%1\" cannot be opened (%2)"},
    {"Ora", "ora_entryUnreadable", "ora_entryUnreadable", "its entry cannot be read"},
    {"Ora", "ora_notZip", "ora_notZip", "not a zip archive (%1)"},
    {"Ora", "ora_tooManyEntries", "ora_tooManyEntries", "too many entries in the archive"},
    {"Ora", "ora_nameLeaves", "ora_nameLeaves", "an entry name leaves the archive"},
    {"Limits", "TooLarge", "lim_tooLarge",
     "This document would be too large: its layers would hold %1 MiB of pixels, %2 MiB at most."},
    {"Limits", "NoMemory", "lim_noMemory", "Not enough memory: this needs %1 MiB and %2 MiB are free."},
    {"Saving", "Saving", "msg_saving", "Saving"},
    {"Saving", "Saved", "msg_saved", "Saved"},
    {"View", "TurnLeft", "view_turnLeft", "Turn Left by 15 Degrees"},
    {"View", "TurnRight", "view_turnRight", "Turn Right by 15 Degrees"},
    {"View", "TurnReset", "view_turnReset", "Reset the Rotation"},
    {"View", "Mirror", "view_mirror", "Mirror View"},
    {"View", "Mirrored", "view_mirrored", "mirrored"},
    {"View", "FitWindow", "view_fitWindow", "Fit in Window"},
    {"View", "FitWidth", "view_fitWidth", "Fit Width"},
    {"View", "Reference", "view_reference", "Reference..."},
    {"View", "RefTitle", "view_refTitle", "Reference"},
    {"View", "RefOpen", "view_refOpen", "Open a Reference Picture"},
    {"View", "RefUnreadable", "view_refUnreadable", "This picture cannot be read: %1"},
    {"Tools", "Brush", "tool_brush", "Brush"},
    {"Tools", "EraserCircle", "tool_eraserCircle", "Eraser Circle"},
    {"Tools", "EraserBrush", "tool_eraserBrush", "Eraser Brush"},
    {"Tools", "Pick", "tool_pick", "Colour pick"},
    {"Tools", "Pan", "tool_pan", "Pan"},
    {"Tools", "SimpleLine", "tool_simpleLine", "Simple Line"},
    {"Tools", "CircleOutlined", "tool_circleOutlined", "Circle outlined"},
    {"Tools", "BoxOutlined", "tool_boxOutlined", "Box Outlined"},
    {"Tools", "Circle", "tool_circle", "Circle"},
    {"Tools", "Box", "tool_box", "Box"},
    {"Tools", "RoundedBox", "tool_roundedBox", "Rounded Box"},
    {"Tools", "MirrorVertical", "tool_mirrorVertical", "Vertical Symmetry Axis"},
    {"Tools", "MirrorHorizontal", "tool_mirrorHorizontal", "Horizontal Symmetry Axis"},
    {"Tools", "Mark", "tool_mark", "Mark"},
    {"Tools", "Measure", "tool_measure", "Measure"},
    {"Tools", "MeasureReadout", "tool_measureReadout", "Length: %1 px, angle: %2 degrees"},
    {"Tools", "ThickLine", "tool_thickLine", "Thick Line"},
    {"Tools", "SpeedLines", "tool_speedLines", "Speed Lines"},
    {"Tools", "RadialLines", "tool_radialLines", "Radial Lines"},
    {"Panels", "pan_exportSwatch", "pan_exportSwatch", "Export the Swatch (.gpl)"},
    {"Panels", "pan_swatchImportTitle", "pan_swatchImportTitle", "Import a Swatch"},
    {"Panels", "pan_swatchExportTitle", "pan_swatchExportTitle", "Export the Swatch"},
    {"Panels", "pan_swatchFiles", "pan_swatchFiles", "GIMP palettes and pictures"},
    {"Panels", "pan_gplFiles", "pan_gplFiles", "GIMP palettes"},
    {"Panels", "pan_swatchImportFailed", "pan_swatchImportFailed", "The swatch cannot be imported from %1"},
    {"Panels", "pan_swatchNotPalette", "pan_swatchNotPalette", "neither a GIMP palette nor a picture"},
    {"Panels", "pan_presetSave", "pan_presetSave", "Save"},
    {"Panels", "pan_presetRename", "pan_presetRename", "Rename"},
    {"Panels", "pan_presetDelete", "pan_presetDelete", "Delete"},
    {"Panels", "pan_presetUp", "pan_presetUp", "Up"},
    {"Panels", "pan_presetDown", "pan_presetDown", "Down"},
    {"Panels", "pan_presetNameTitle", "pan_presetNameTitle", "Brush Preset"},
    {"Panels", "pan_presetName", "pan_presetName", "Name of the preset:"},
    {"Panels", "pan_presetImportTitle", "pan_presetImportTitle", "Import a Brush Preset"},
    {"Panels", "pan_presetFiles", "pan_presetFiles", "Brush presets and pictures"},
    {"Panels", "pan_presetImportFailed", "pan_presetImportFailed", "The brush preset cannot be imported from %1"},
    {"Panels", "pan_presetNone", "pan_presetNone", "it holds no brush preset"},
    {"Panels", "pan_presetFull", "pan_presetFull", "the brush folder holds as many brushes as it may"},
    {"Panels", "pan_presetWrite", "pan_presetWrite", "The brush presets cannot be kept"},
    {"Panels", "pan_brushHover", "pan_brushHover", "Brush %1"},
    {"Panels", "pan_minLabel", "pan_minLabel", "Min(%1)"},
    {"Panels", "pan_spaceLabel", "pan_spaceLabel", "Space(%1)"},
    {"Panels", "pan_smoothLabel", "pan_smoothLabel", "Smooth(%1)"},
    {"Panels", "pan_pressSize", "pan_pressSize", "Pressure: size"},
    {"Panels", "pan_pressOpacity", "pan_pressOpacity", "Pressure: opacity"},
    {"Panels", "pan_hueLabel", "pan_hueLabel", "H(%1)"},
    {"Panels", "pan_satLabel", "pan_satLabel", "S(%1)"},
    {"Panels", "pan_valLabel", "pan_valLabel", "V(%1)"},
    {"Panels", "pan_viscoLabel", "pan_viscoLabel", "Visc(%1)"},
    {"Panels", "pan_undoMemory", "pan_undoMemory", "Undo memory (MiB)"},
    {"Panels", "pan_recovery", "pan_recovery", "Recovery copy (s)"},
    {"Panels", "pan_language", "pan_language", "Language"},
    {"Panels", "pan_languageNote", "pan_languageNote", "The language changes at the next start."},
    {"Panels", "pan_undoRoughboard", "pan_undoRoughboard", "Undo on the Roughboard"},
    {"Panels", "pan_clearRoughboard", "pan_clearRoughboard", "Clear the Roughboard"},
    {"Panels", "pan_randomHueLabel", "pan_randomHueLabel", "HRnd(%1)"},
    {"Panels", "pan_randomValueLabel", "pan_randomValueLabel", "VRnd(%1)"},
    {"Panels", "pan_pressureCurveLabel", "pan_pressureCurveLabel", "Curve(%1)"},
    {"Blend", "bl_darken", "bl_darken", "Darken"},
    {"Blend", "bl_lighten", "bl_lighten", "Lighten"},
    {"Blend", "bl_colorDodge", "bl_colorDodge", "Color Dodge"},
    {"Blend", "bl_hardLight", "bl_hardLight", "Hard Light"},
    {"Blend", "bl_softLight", "bl_softLight", "Soft Light"},
    {"Blend", "bl_hue", "bl_hue", "Hue"},
    {"Blend", "bl_luminosity", "bl_luminosity", "Luminosity"},
    {"Documents", "doc_next", "doc_next", "Next Document"},
    {"Documents", "doc_previous", "doc_previous", "Previous Document"},
    {"Documents", "doc_close", "doc_close", "Close"},
    {"Documents", "doc_quitUnsaved", "doc_quitUnsaved", "These documents have unsaved changes:"},
    {"Documents", "doc_quitAsk", "doc_quitAsk", "Quit without saving?"},
    {"Layers2", "lay_duplicate", "lay_duplicate", "Duplicate Layer"},
    {"Layers2", "lay_mergeDown", "lay_mergeDown", "Merge Down"},
    {"Layers2", "lay_flatten", "lay_flatten", "Flatten Image"},
    {"Layers2", "lay_rename", "lay_rename", "Rename Layer..."},
    {"Layers2", "lay_renameTitle", "lay_renameTitle", "Rename Layer"},
    {"Layers2", "lay_renamePrompt", "lay_renamePrompt", "Layer name:"},
    {"Select", "sel_menu", "sel_menu", "Select"},
    {"Select", "sel_all", "sel_all", "Select All"},
    {"Select", "sel_deselect", "sel_deselect", "Deselect"},
    {"Select", "sel_invert", "sel_invert", "Invert the Selection"},
    {"Select", "sel_feather", "sel_feather", "Feather..."},
    {"Select", "sel_grow", "sel_grow", "Grow..."},
    {"Select", "sel_shrink", "sel_shrink", "Shrink..."},
    {"Select", "sel_fill", "sel_fill", "Fill with the Front Colour"},
    {"Select", "sel_clear", "sel_clear", "Clear Inside the Selection"},
    {"Select", "sel_featherTitle", "sel_featherTitle", "Feather"},
    {"Select", "sel_featherPrompt", "sel_featherPrompt", "Feather radius in pixels (1 to %1):"},
    {"Select", "sel_growTitle", "sel_growTitle", "Grow"},
    {"Select", "sel_shrinkTitle", "sel_shrinkTitle", "Shrink"},
    {"Select", "sel_pixelsPrompt", "sel_pixelsPrompt", "Pixels (1 to %1):"},
    {"Select", "sel_badAmount", "sel_badAmount", "Give a whole number from 1 to %1."},
    {"Select", "sel_layerLocked", "sel_layerLocked", "The active layer is locked or hidden: nothing was changed."},
});

}  // namespace

// Fills the whole table for the language code that G() holds at this moment, then hands the
// toolkit its share. It can be called again after the code has changed: the old table is thrown
// away, not merged with the new one. LookUpText also calls it by itself when the table is empty,
// so a load may happen earlier than start-up would ask for it; a later call with the right code
// then replaces what that one read.
void LoadLanguageTable() {
  // A reference and not a copy: the entries below go straight into the shared record that
  // LookUpText reads.
  LanguageTable& table = G().languageTable;
  // Starting from an empty table drops the captions of the language before, and also the empty
  // entries that LookUpText adds for keys it does not find.
  table = LanguageTable{};
  // Takes the room for 512 keys at once, so that filling the table need not rehash on the way
  // while the list stays within that number. It is no limit: a longer list still fits, at the cost
  // of some rehashing.
  table.reserve(512);

  // A missing file is no error: every entry then keeps its English text.
  SettingsFile file;
  // The language code becomes the file name just as it stands: "fr" gives txt\lang\fr.ini, each
  // doubled backslash being a single one in the string. The path is relative and the code is not
  // checked against a list of languages, so a code without a file ends in the English texts. The
  // result is kept because the loop below has to know for each entry whether there is a file to
  // ask.
  const bool open = file.Open("txt\\lang\\" + G().languageCode + ".ini", SettingsFile::MarkedText::kLatin1);
  // The group selected last. None is selected at the start, so the first entry of the list causes
  // the first selection.
  std::string_view group;
  // Each entry is stored whether or not the file was opened or gave a text. After the loop the
  // table thus holds every key of the list, and it is not empty, which is what LookUpText tests to
  // decide whether a load is needed.
  for (const LanguageEntry& entry : kLanguageEntries) {
    // The file is asked for a group only when it is open and only at the first entry of that
    // group. The step from {"menutop", "9"} to {"1", "1"} selects the group "1"; the next entry,
    // {"1", "2"}, finds it already selected.
    if (open && entry.group != group) {
      group = entry.group;
      // ReadString is given a key but no group, so it depends on this selection. It has to come
      // before the first read of the new group, or a key such as "1" would be looked for in the
      // group before.
      file.SelectGroup(std::string(group));
    }
    // Made anew for each entry, so that a caption can never carry over from the entry before. It
    // is the final text when there is no file, and the fallback handed to ReadString when there is
    // one.
    std::string text(entry.defaultText);
    // The English text goes in as the fallback and the result replaces it. For the entry {"2",
    // "3", "Cut", "Erase"} this reads the key "3" of the group "2"; a file without that key leaves
    // "Erase". A translation may therefore be incomplete: the captions it lacks appear in English
    // among the translated ones.
    if (open) text = file.ReadString(std::string(entry.fileKey), text);
    // Stored under the key the program uses, not the one of the file. The assignment also
    // overwrites an existing entry, which is why the order of the list would decide between two
    // equal keys. The string_view has to become a std::string first, because that is the key type
    // of the table.
    table[std::string(entry.tableKey)] = std::move(text);
  }
  // Reached with and without an open file. The captions are in the table by now, so nothing below
  // needs the file.
  file.Close();
  // The toolkit's own boxes and choosers speak the same language.
  ModalTexts texts;
  // These lines have to follow the loop, because they read the finished captions. The operator []
  // adds an empty entry for a key that is missing, so a wrong spelling here would give a box an
  // empty caption and no error. The "ch_" captions are separate entries from "dlg_ok" and "Btn_ok"
  // of the program's own dialogs, although the English words are alike: a language file can word
  // each of them differently.
  texts.ok = table["ch_ok"];
  texts.cancel = table["ch_cancel"];
  // The captions for yes and no come from the group "Boxes", since the choosers' group has no such
  // entries.
  texts.yes = table["box_yes"];
  texts.no = table["box_no"];
  texts.open = table["ch_open"];
  texts.save = table["ch_save"];
  texts.lookIn = table["ch_lookIn"];
  texts.fileName = table["ch_fileName"];
  texts.fileType = table["ch_fileType"];
  // Only the exact code "fr" is passed on; any other, "FR" and "en" included, gives the empty
  // string. The captions above do not depend on this: they come from whichever language file was
  // read. A further language that the toolkit should know by its code needs its own case here.
  texts.language = G().languageCode == "fr" ? "fr" : "";
  // Handed over in one go once every field is set. When the language code changes, this function
  // has to run again for the toolkit to get the new captions through it; changing the code alone
  // does nothing to them.
  Tk().SetModalTexts(std::move(texts));
}

// Returns a copy, so the caller's text stays valid when a later load replaces the table. An
// unknown key gives an empty string and no error; FileErrorText relies on this to fall back on its
// own words. Keys are compared with regard to case: "file_noSpace" finds its caption,
// "File_NoSpace" does not.
std::string LookUpText(const std::string& key) {
  // A message shown before the table is filled (the settings file cannot be
  // read) takes the texts of the language known so far.
  if (G().languageTable.empty()) LoadLanguageTable();
  // For a known key try_emplace changes nothing and leads to the stored caption; for an unknown
  // one it adds an empty text and leads to that, so there is no separate case for a key that is
  // not found. A lookup can thus make the shared table grow. The test for an empty table has to
  // come before this line: otherwise the first unsuccessful lookup would leave one entry behind,
  // the table would count as filled, and the captions would not be loaded by the next lookup.
  return G().languageTable.try_emplace(key).first->second;
}

// Fills the marks of a caption in a single pass from left to right, %1 taking the first value and
// %9 the ninth. "Length: %1 px, angle: %2 degrees" with the values "120" and "45" becomes "Length:
// 120 px, angle: 45 degrees". Values without a mark are left out, and a mark without a value stays
// in the text as written. The same mark may occur more than once and gets the same value each
// time.
std::string LookUpText(const std::string& key, std::initializer_list<std::string> values) {
  // Only the key is passed, so this is the overload above, with its loading of an empty table. For
  // an unknown key the pattern is empty, the loop does not run and the result is empty too,
  // whatever values were given.
  const std::string pattern = LookUpText(key);
  std::string text;
  // Goes through the pattern byte by byte. In UTF-8 this cannot split a letter by mistake, because
  // the bytes of "%" and of the digits do not occur inside a longer character.
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // Looks one character ahead, with '\0' standing for the end of the pattern. That is no digit,
    // so a "%" at the very end fails the test below and is copied like any other character.
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    // Makes '1' into 0 and '9' into 8, the positions in the list of values. A character below '1'
    // gives a negative difference, which turns into a very large number in the unsigned type; the
    // tests of the digit below rule it out, and nothing is read with it before they have passed.
    const std::size_t index = static_cast<std::size_t>(next - '1');
    // All parts have to hold before a value is read. With two values, "%3" gives the index 2,
    // which is not below 2, so it stays as it is. "%0" is no mark, and neither are the "%d" and
    // "%H" of "box_recoverTime", which pass through unchanged. There is no way to escape a mark:
    // in "%%1" the first "%" is copied and "%1" is then replaced.
    if (pattern[i] == '%' && next >= '1' && next <= '9' && index < values.size()) {
      // An initializer_list has no operator [], hence the step from begin(). The value goes into
      // the result and not into the pattern, so it is not searched for marks itself: a file name
      // holding "%2" appears just as it is.
      text += *(values.begin() + index);
      // Steps onto the digit, and the loop's own step then moves past it; without this the digit
      // would follow the value in the text. Only one digit belongs to a mark, so "%10" gives the
      // first value followed by "0".
      ++i;
    } else {
      // Copies one character and leaves the next to be looked at in its own right, which is how a
      // "%" directly before a mark does not hide that mark.
      text += pattern[i];
    }
  }
  return text;
}

}  // namespace colvaro
