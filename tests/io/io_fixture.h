// A small document on the recording toolkit, in a fresh temporary folder, for
// the file operations: answers to queue for the choosers and prompts, and
// helpers to fill layers and read files back.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/global_state.h"
#include "app/numbers.h"
#include "document/canvas.h"
#include "document/layers.h"
#include "document/workspace.h"
#include "io/export_job.h"
#include "io/save_job.h"
#include "platform/codecs/picture.h"
#include "platform/image.h"
#include "support/fake_toolkit.h"
#include "support/layer_places.h"
#include "support/shipped_language.h"
#include "ui/canvas_frames.h"
#include "ui/document_view.h"
#include "ui/file_jobs.h"

namespace colvaro::testing {

class IoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobalState();
    FreeAllImages();
    auto toolkit = std::make_unique<FakeToolkit>();
    fake = toolkit.get();
    InstallToolkit(std::move(toolkit));
    LoadShippedLanguage("fr");  // the boxes' texts are checked in French
    InstallCanvasScreen();      // as start-up does: the canvas's changes go to the canvas control
    InstallDocumentView();
    CurrentDocument().width = 40;
    CurrentDocument().height = 30;
    ResetCanvasSurface(40, 30);
    AddLayer();  // Layer1, image 501, active, transparent
    folder = std::filesystem::temp_directory_path() / ("colvaro_io_" + std::to_string(::getpid()) + "_" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    WaitForSave();
    WaitForExport();
    RemoveDocumentView();
    InstallToolkit(nullptr);
    FreeAllImages();
    std::filesystem::remove_all(folder);
  }

  std::string Path(const std::string& name) const { return (folder / name).string(); }
  // The next chooser or prompt answers `text`; `accepted` false is a cancel.
  void Answer(const std::string& text, bool accepted = true) { fake->answers.push_back({accepted, text, -1}); }

  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static Image Load(const std::string& path) {
    Image image;
    const DecodeResult r = LoadPicture(path, image);
    EXPECT_TRUE(r.ok) << path << ": " << r.error;
    return image;
  }
  static Image& Pixels(int place) {
    Image* image = LayerImage(place);
    EXPECT_NE(image, nullptr);
    return *image;
  }
  // Message boxes shown, as "title|text".
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const ModalRequest& r : fake->requests) {
      if (r.kind == ModalRequest::Kind::kMessage) out.push_back(r.title + "|" + r.text);
    }
    return out;
  }
  bool ShowedError(const std::string& path) const {
    for (const ModalRequest& r : fake->requests) {
      if (r.kind == ModalRequest::Kind::kMessage && r.title == LookUpText("box_error") &&
          r.icon == MessageIcon::kError && r.text.find(path) != std::string::npos) {
        return true;
      }
    }
    return false;
  }

  FakeToolkit* fake = nullptr;
  std::filesystem::path folder;
};

}  // namespace colvaro::testing
