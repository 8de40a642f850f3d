// Start-up and shut-down.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/image.h"

namespace colvaro {

// The program: start-up in its fixed order, the main loop, shut-down. Returns
// the process exit code (always 0). The toolkit must be installed first.
// `documents`: the command line's file names; each is opened once the
// program is up (an .ora, or the .ora beside a .cvd).
int Main(const std::vector<std::string>& documents = {});

// The command line's documents opened in turn as Open opens them, the last
// one current; a file that fails says so in its own box. The empty document
// of the start goes when a file opened in its stead and nothing was done in it.
void OpenStartDocument(const std::vector<std::string>& documents);

// Start-up alone, up to the first layer (the steps before the main loop).
// False when the program must end at once (codecs, keyboard, main window); the
// settings are then not written again.
bool StartUp();

// Image 12: the white grid picture of the swatch tab.
void DrawGridPicture();

// Loads a picture under `image`; on failure tells the user and puts a black
// 24-bit width x height image under the number instead.
void LoadUiImage(ImageNumber image, const std::string& path, int width, int height);

// Closes the windows, frees the images and releases the toolkit (the do-nothing
// one is in place afterwards).
void ShutdownRuntime();

}  // namespace colvaro
