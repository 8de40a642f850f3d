// Writes seed recordings for the recording fuzzer: a document's recording
// after a few steps and an undo, as the program writes it.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "document/document.h"
#include "document/recording.h"

// Paints three overlapping 20 x 12 blocks into a one-layer 64 x 48 document, one step each, and
// saves the recording after each step. It then undoes the last step and saves once more, which
// makes four files.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_recording_seeds <folder>\n";
    return 2;
  }
  std::filesystem::create_directories(argv[1]);
  colvaro::Document doc;
  doc.width = 64;
  doc.height = 48;
  colvaro::Layer layer;
  layer.id = doc.NewLayerId();
  colvaro::MakeImage(layer.pixels, doc.width, doc.height, 32);
  doc.layers.push_back(std::move(layer));
  doc.activeLayer = doc.layers.back().id;
  for (int i = 0; i < 3; ++i) {
    colvaro::BeginStep(doc);
    // Called before the pixels change, with the same rectangle the loops below fill: for i = 2 it
    // starts at (20, 10) and ends before (40, 22), inside the document.
    colvaro::BeforeLayerChange(doc, doc.activeLayer, {i * 10, i * 5, 20, 12});
    for (int y = i * 5; y < i * 5 + 12; ++y) {
      for (int x = i * 10; x < i * 10 + 20; ++x) doc.layers.back().pixels.Row(y)[x] = 0xFF102030u + 0x10101u * i;
    }
    colvaro::CommitStep(doc);
    std::ofstream(std::filesystem::path(argv[1]) / ("steps" + std::to_string(i) + ".bin"), std::ios::binary)
        << colvaro::RecordingFileBytes(doc);
  }
  colvaro::UndoStep(doc);
  std::ofstream(std::filesystem::path(argv[1]) / "undo.bin", std::ios::binary) << colvaro::RecordingFileBytes(doc);
  return 0;
}
