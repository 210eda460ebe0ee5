#pragma once

// What the benchmark programs share: a temporary folder of their own, pictures written into it,
// a bare application root, and waiting for the GPU so a frame's time includes its drawing.

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "platform/app/Application.h"
#include "platform/display/BitmapData.h"
#include "platform/geom/Rectangle.h"
#include "platform/io/Files.h"
#include "platform/io/PictureDecoder.h"
#include "vorn/display/App.h"
#include "vorn/display/AppMode.h"

namespace benchsupport {

// A new folder name under the system's temporary folder, one per call.
inline std::filesystem::path uniqueTempFolder() {
  return std::filesystem::temp_directory_path() /
         ("velisse-bench-" + std::to_string(std::random_device{}()));
}

// A framed picture of one colour at `file`, its folders made.
inline void writePicture(const std::filesystem::path& file, int w, int h, std::uint32_t argb) {
  std::filesystem::create_directories(file.parent_path());
  platform::BitmapData picture(w, h, true, argb);
  picture.fillRect(platform::Rectangle{2, 2, double(w - 4), double(h - 4)}, argb ^ 0x00FFFFFF);
  platform::Application::writePng(picture, file.string());
}

// A picture of the application folder's assets, decoded on this thread.
inline std::shared_ptr<platform::BitmapData> decodeAsset(const std::string& relative) {
  auto bytes = platform::Files::read(platform::Files::Folder::Application, "assets/" + relative);
  auto picture = platform::PictureDecoder::decode(*bytes);
  return std::make_shared<platform::BitmapData>(picture->width, picture->height,
                                                std::move(picture->pixels));
}

// The GL call that waits for every queued draw, or null where no GL context answers.
inline void (*glFinishFunction())() {
  return reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
}

// An application root with no content of its own.
class Root : public vorn::display::App {
 public:
  explicit Root(std::uint32_t mode = vorn::display::AppMode::FULL_SCREEN |
                                     vorn::display::AppMode::MODE_NOSCALE)
      : App(mode) {}

 protected:
  void init() override {}
};

}  // namespace benchsupport
